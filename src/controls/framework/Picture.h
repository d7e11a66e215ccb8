#pragma once

#include "controls/framework/ResourceUse.h"

#include <array>
#include <optional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

/** One decoded raster or vector picture. Those from one resource or asset are one object. Message thread.
    Each factory answers null for data that is no picture.
*/
class Picture
{
public:
    using Ptr = std::shared_ptr<const Picture>;

    /** Holds one use of the resource. */
    static Ptr FromResource (const juce::Uuid& id);

    /** For bytes that last as long as the program. */
    static Ptr FromPermanentData (const void* data, int size);
    static Ptr FromAsset (std::string_view path);

    /** Decodes a copy of its own. */
    static Ptr FromData (const void* data, int size);
    static Ptr FromImage (const juce::Image& image);

    bool IsVector() const noexcept { return drawable != nullptr; }

    /** The natural size, in pixels. */
    juce::Rectangle<float> GetBounds() const noexcept { return bounds; }

    PanelResource* GetResource() const noexcept { return resource.get(); }

    /** The transform starts from the natural size. */
    void Draw (juce::Graphics& g, const juce::AffineTransform& transform) const;

    /** The pixels at that size. The last few sizes asked for are kept, so that asking again costs nothing, also
        while controls of different sizes share the picture. */
    juce::Image Render (int width, int height) const;
    void DropRendering() const { renderings = {}; }

private:
    /** One fill of a shape of the vector art: the origins that the drawing's parts move the context to, in order,
        then the path. Only visible fills are kept. */
    struct Fill
    {
        std::vector<juce::Point<int>> origins;
        const juce::Path* path;
        juce::FillType fill;
    };

    static std::shared_ptr<Picture> Decode (const void* data, int size, bool addressIsStable);
    static Ptr Share (const void* data, int size, ResourceUse use);

    /** The fills of a drawing made only of groups and shapes, without transforms, clips, effects or
        transparency of their own; nothing for any other. */
    static std::optional<std::vector<Fill>> Flatten (const juce::Drawable& drawing);

    ResourceUse resource;
    std::shared_ptr<const juce::Drawable> drawable;
    std::optional<std::vector<Fill>> fills; ///< Of the drawable, when it can be drawn from them.
    juce::Image raster;
    juce::Rectangle<float> bounds;
    /** The most recently used first. */
    mutable std::array<juce::Image, 4> renderings;
};
