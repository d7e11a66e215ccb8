#pragma once

#include "controls/framework/DisplayControl.h"
#include "controls/framework/StateImage.h"
#include "controls/framework/WithModuleTooltip.h"

#include <controls/ModuleImage.h>

/** A still picture or an animation, from a skin, from resources or from memory. Theme and layer names match in any
 * case. */
class PSImage final : public WithModuleTooltip<DisplayControl>, public juce::Timer
{
public:
    /** The second is drawn when the first would have to be enlarged, and may be the null id. */
    struct ImagePair
    {
        juce::Uuid image = juce::Uuid::null();
        juce::Uuid hiRes = juce::Uuid::null();
    };

    using FrameCallback = int (*) (void*);

    PSImage (PSCore* instance, bool shouldAnimate);
    ~PSImage() override { stopTimer(); }

    //==================================================================================================================
    // Pictures

    /** A hidden control loads the images when it is shown. */
    void SetImage (const ImagePair& ids);
    void AddImage (const ImagePair& ids);
    void AddImageFromMemory (const void* data, size_t size);
    void Clear();

    /** What SetImage and AddImage were given, loaded or not. */
    std::vector<ImagePair> GetRememberedImages() const;

    /** Holds a use of the item for the module. Only what was lent can be taken back, so others' uses are safe. */
    const PanelResource* LendResource (const juce::Uuid& id);
    void TakeBackResource (const juce::Uuid& id);

    void SetImagesForTheme (const juce::String& theme, const ImagePair& ids);
    void AddImageForTheme (const juce::String& theme, const juce::Uuid& id);
    void SetImagesForContainerLayer (const juce::String& layer, const ImagePair& ids);

    void SetIsArtStrip (bool isStrip, int cellWidth, int cellHeight);
    void SetCustomArtStripLayout (int rows, int columns, int numCells);
    void SetRotationAngle (float radians);
    void SetRotationPoint (juce::Point<float> point);

    juce::String WantsSkinType() override { return isAnimation ? "animation" : "image"; }
    void OnLoadSkin (SkinObj& loadedSkin) override;
    void SetTheme (const juce::String& theme) override;
    void GetExtraResourcesUsed (juce::Array<PanelResource*>& resources) override;

    void paint (juce::Graphics& g) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

    //==================================================================================================================
    // Animation

    int GetNumberOfFrames() const;
    int GetCurrentFrame() const { return currentFrame; }
    void SetCurrentFrame (int frame);
    void SetGetFrameCallback (FrameCallback callback, void* context);

    /** Unless it is applied now, a period waits for the next tick. */
    void SetAnimationSpeed (int newPeriodMs, bool applyNow);
    void SetAnimationSpeed (int newPeriodMs, float framesPerTick, bool applyNow);
    void SetAnimateMode (AnimationMode newMode) { mode = newMode; }
    void Animate (bool shouldLoop);

    /** The period is for this run only. A negative frame is the one that the mode begins with. */
    void StartAnimation (AnimationMode newMode, bool shouldLoop, int runPeriodMs, int startFrame);
    void timerCallback() override;

private:
    struct Frame
    {
        StateImage picture;
        ResourceUse gif {}; ///< Held by a GIF's first frame. Other pictures hold their own resources.
    };

    using Frames = std::vector<Frame>;

    struct RememberedImage
    {
        ImagePair ids;
        bool isLoaded = false;
    };

    struct ArtStrip
    {
        bool isOn = false;
        int cellWidth = 0, cellHeight = 0;
        int rows = 0, columns = 0; ///< A grid when both are above 0.
        int numCells = 0;          ///< 0 for as many as fit side by side.
    };

    struct IgnoringCase
    {
        bool operator() (const juce::String& a, const juce::String& b) const { return a.compareIgnoreCase (b) < 0; }
    };

    template <typename Value>
    using ByName = std::map<juce::String, Value, IgnoringCase>;

    void OnVisibilityChanged() override;
    void RestoreSkin();
    void Load (RememberedImage& remembered);
    void AppendResource (Frames& to, const ImagePair& ids);
    void AppendGif (Frames& to, const void* data, size_t size);
    void DeleteFrames();
    void ChooseLayerPicture();

    void PaintFrame (juce::Graphics& g, const Frame& frame) const;
    void PaintCell (juce::Graphics& g, const StateImage& picture) const;

    void JumpTo (int frame);
    void Advance (int by);
    void EndCycle();
    void Step (int count);
    void Bounce (int last);

    const bool isAnimation;
    Frames frames;
    std::vector<RememberedImage> rememberedImages;
    bool showsSkinFrames = false; ///< False once other pictures have replaced the skin's.
    bool hasMemoryFrames = false; ///< Nothing could rebuild those, so the frames stay while the control is hidden.

    std::multimap<juce::Uuid, ResourceUse> lentResources;

    ByName<ImagePair> themeImagePairs;
    ByName<Frames> themeAnimationImages;
    ByName<Frames> layerImages; ///< At most one frame each.
    const Frames* currentTheme = nullptr;
    const Frames* currentLayer = nullptr;

    ArtStrip strip;
    float rotationRadians = 0.0f;
    std::optional<juce::Point<float>> pivot;

    int currentFrame = 0;
    float position = 0.0f;     ///< The frame before rounding, at fractional speeds.
    std::optional<float> step; ///< Frames for each tick, at fractional speeds.
    int direction = 1;
    AnimationMode mode = AnimationMode::forward;
    bool loop = false;
    int periodMs = 15;
    bool periodIsPending = false;
    FrameCallback frameCallback = nullptr;
    void* frameCallbackContext = nullptr;
};
