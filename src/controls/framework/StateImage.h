#pragma once

#include "controls/framework/Picture.h"

#include <array>

class SkinObj;

/** The pictures of a control for each of its states, at full quality (the first set) and at low quality (the second).
    Copies share the pictures. Message thread.
*/
class StateImage
{
public:
    enum ImageState
    {
        normal,
        hover,
        pushed,
        disabled,
        hitTest,
        mask
    };

    /** Null while the state has no picture. */
    using ImageDrawing = Picture::Ptr;

    /** Paint fills the owner when it is given no target. */
    explicit StateImage (juce::Component* ownerComponent = nullptr) : owner (ownerComponent) {}

    /** Empties the image, then loads the items "normal", "hover" and so on of a section. True when any loaded. */
    bool Load (const SkinObj& skin, const juce::String& section, bool = false);

    /** Loads the normal state of one set. Vector art always goes to the first. */
    bool LoadPanelResourceToState (const PanelResource* resource, bool firstSet, const juce::Uuid& id);

    /** Loads built-in artwork, named as for FindAsset. */
    bool LoadAsset (ImageState state, std::string_view path);

    /** Permanent data is decoded once for all its users; other data may go as soon as this returns. */
    static bool LoadImageFromCache (ImageDrawing& drawing, const void* data, int size, bool dataIsPermanent);

    ImageDrawing& GetDrawing (ImageState state, bool firstSet = true) { return sets[firstSet ? 0 : 1][state]; }

    void Clear();
    static void ClearState (ImageDrawing& drawing) { drawing.reset(); }

    /** Takes the other's pictures and options, and keeps its own owner. */
    void Copy (const StateImage& other);
    void ResetCachedImages() const;

    /** True when any state has a picture. */
    bool IsLoaded() const;
    bool HasState (ImageState state) const { return Best (state) != nullptr; }

    /** The natural size of the normal picture, or else of the first that is loaded. */
    juce::Rectangle<int> GetBounds() const;
    int GetWidth() const { return GetBounds().getWidth(); }
    int GetHeight() const { return GetBounds().getHeight(); }

    /** The id that LoadPanelResourceToState recorded for the first set, or the null id. */
    juce::Uuid GetResourceID() const { return resourceID; }
    void GetResourcesUsed (juce::Array<PanelResource*>& resources) const;

    /** Stretches the state's picture into the target or over the owner, scaled from there by the two factors.

        With rotate set it is turned clockwise about the pivot, which is in picture pixels, or about its centre.
        A state without a picture shows the normal one, darkened if the state is disabled.
    */
    void Paint (juce::Graphics& g, ImageState state, bool rotate = false, float radians = 0.0f,
                const juce::Rectangle<int>* target = nullptr, const juce::Point<float>* pivot = nullptr,
                float scaleX = 1.0f, float scaleY = 1.0f) const;

    void PaintInto (juce::Graphics& g, ImageState state, juce::Rectangle<int> target) const
    {
        Paint (g, state, false, 0.0f, &target);
    }

    /** True where the hit-test picture, stretched to width by height, is not fully transparent. */
    bool HitTestMatches (int x, int y, int width, int height) const;

    /** The mask picture at that size, or a null image. */
    juce::Image GenerateMaskImage (int width, int height) const;

    juce::Component* owner = nullptr;

    /** The disabled state is darkened in an ellipse instead of a rectangle. */
    bool ellipticalShading = false;

    /** Vector art is drawn from a raster copy at the current zoom, for pictures that are painted very often. */
    bool keepsRasterCopy = false;

private:
    static constexpr size_t numStates = 6;

    const Picture* Best (ImageState state) const;
    const Picture* Choose (ImageState state, juce::Rectangle<float> screenPixels) const;

    std::array<std::array<ImageDrawing, numStates>, 2> sets;
    juce::Uuid resourceID = juce::Uuid::null();
};
