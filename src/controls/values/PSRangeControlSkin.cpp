/*
 * Fills the range control's drawing members from a skin at each load. OnLoadSkin runs the base
 * class first, loads the two handle pictures, then wraps the skin in a SkinProperties through
 * which the three Load methods read, so that they need not care which layout the skin has. Plain
 * colours, fonts and sizes are overwritten at each load, while optional properties keep their
 * present value when the skin lacks them.
 */
#include "controls/values/PSRangeControl.h"

#include "controls/framework/ModuleFont.h"

namespace
{
constexpr auto handleGroup = "handle";
constexpr auto backgroundGroup = "background";
constexpr auto trackGroup = "track";
constexpr auto textGroup = "text";

// Names must match exactly, case included. An unknown or empty name is centred both ways.
int JustificationNamed (const juce::String& name)
{
    using enum juce::Justification::Flags;

    for (const auto& [known, flags] : { std::pair ("centredLeft", centredLeft),
                                        { "centredRight", centredRight },
                                        { "topLeft", topLeft },
                                        { "topRight", topRight },
                                        { "topCentre", centredTop },
                                        { "bottomLeft", bottomLeft },
                                        { "bottomRight", bottomRight },
                                        { "bottomCentre", centredBottom } })
        if (name == known)
            return flags;

    return centred;
}

// An unknown name gives no value instead of a default, so that the caller can keep the placement
// it already has.
std::optional<int> PlacementNamed (const juce::String& name)
{
    using namespace RangeLabelPlacement;

    for (const auto& [known, placement] :
         { std::pair ("top", top), { "bottom", bottom }, { "inside", inside }, { "outside", outside } })
        if (name == known)
            return placement;

    return std::nullopt;
}
}

/** A versioned skin keeps each property in an item of its own name; an older one keeps them in four groups. */
class PSRangeControl::SkinProperties
{
public:
    explicit SkinProperties (const SkinObj& source)
        : isVersioned (source.GetSkinProperty ("skinVersion").toString().isNotEmpty()), skin (source)
    {
    }

    juce::var Get (const char* group, const char* property) const
    {
        // Reading trackSize of the group track asks a versioned skin for the item "trackSize" and
        // an older one for the item "track"; the property name is the same in both. In a versioned
        // skin the group passed in therefore has no effect.
        return skin.GetItemProp ("Props", isVersioned ? property : group, property);
    }

    // Only a void value counts as absent. A property that holds an empty string is present and
    // replaces what the member held.
    bool Has (const char* group, const char* property) const { return ! Get (group, property).isVoid(); }
    // Only the text 1 switches something on; the word "true" or a missing property counts as off.
    bool IsOne (const char* property) const { return Get (textGroup, property).toString() == "1"; }

    juce::Colour GetColour (const char* group, const char* property) const
    {
        // The text is read as hexadecimal ARGB, so the alpha digits matter: ff202020 is opaque,
        // while 202020 has alpha 0 and is invisible. A missing colour comes out as transparent
        // black.
        return juce::Colour::fromString (Get (group, property).toString());
    }

    juce::Font GetFont (const char* name, const char* height, const char* bold, const char* italic) const
    {
        constexpr float defaultHeight = 10.0f;
        // A missing, zero or negative height falls back to the default of 10.
        const float pixels = Get (textGroup, height);
        return MakeFont (Get (textGroup, name), pixels > 0.0f ? pixels : defaultHeight, IsOne (bold), IsOne (italic));
    }

    const bool isVersioned;

private:
    // Held by reference, so an instance must not outlive the skin it was made from. OnLoadSkin
    // keeps it as a local for that reason.
    const SkinObj& skin;
};

void PSRangeControl::OnLoadSkin (SkinObj& loadedSkin)
{
    PSComponent::OnLoadSkin (loadedSkin);
    leftHandleImages.Load (loadedSkin, "leftHandle");
    rightHandleImages.Load (loadedSkin, "rightHandle");

    const SkinProperties properties (loadedSkin);
    LoadTrackProperties (properties);
    LoadHandleProperties (properties);
    LoadTextProperties (properties);
}

// Only the pictures are dropped here. Colours, sizes and fonts stay as they are until the next
// load.
void PSRangeControl::OnUnloadSkin()
{
    leftHandleImages.Clear();
    rightHandleImages.Clear();
}

void PSRangeControl::LoadTrackProperties (const SkinProperties& properties)
{
    backgroundColour = properties.GetColour (backgroundGroup, "bgcolor");
    borderColour = properties.GetColour (backgroundGroup, "borderColor");
    borderSize = properties.Get (backgroundGroup, "borderSize");
    cornerSize = properties.Get (backgroundGroup, "cornerSize");

    trackColour = properties.GetColour (trackGroup, "trackColor");
    rangeColour = properties.GetColour (trackGroup, "rangeColor");
    trackOffset = properties.Get (trackGroup, "trackOffset");
    trackSize = properties.Get (trackGroup, "trackSize");
    // The bar of the chosen range is never thicker than the track: a range size of 10 on a track
    // of 6 becomes 6. This needs trackSize to have been read on the line before.
    rangeTrackSize = std::min ((int) properties.Get (trackGroup, "rangeSize"), trackSize);
    trackPadding = properties.Get (trackGroup, "trackPadding");

    // With an older skin the margin keeps whatever value it had, even one from a versioned skin
    // loaded earlier.
    if (properties.isVersioned)
        extraRightRangeMargin = properties.Get (trackGroup, "extraRangeRightMargin");
}

void PSRangeControl::LoadHandleProperties (const SkinProperties& properties)
{
    // The member's own type decides how the value is converted, so one helper serves numbers and
    // flags alike. An absent property leaves the member untouched.
    const auto takeIfPresent = [&] (auto& member, const char* property)
    {
        if (properties.Has (handleGroup, property))
            member = properties.Get (handleGroup, property);
    };

    // Zero, a negative number or a missing property keeps the present size.
    if (const int offset = properties.Get (handleGroup, "handleDrawOffset"); offset > 0)
        handleFluffSize = offset;

    takeIfPresent (handleVerticalOffset, "handleVerticalOffset");
    takeIfPresent (handleMultiplier, "handleMultiplier");
    takeIfPresent (hasLeftHandle, "hasLeftHandle");
    takeIfPresent (hasRightHandle, "hasRightHandle");

    // Checked after the optional read, so that a zero, negative or non-finite factor from a skin
    // ends up as 1, which leaves sizes unscaled.
    if (! std::isfinite (handleMultiplier) || handleMultiplier <= 0.0f)
        handleMultiplier = 1.0f;
}

void PSRangeControl::LoadTextProperties (const SkinProperties& properties)
{
    textColour = properties.GetColour (textGroup, "textColor");
    displayTextFont = properties.GetFont ("fontName", "fontHeight", "bold", "italic");
    rangeValueFont = properties.GetFont ("rangeFontName", "rangeFontHeight", "rangeBold", "rangeItalic");
    rangeLabelPadding = properties.Get (textGroup, "rangeLabelPadding");
    // An unknown or missing name keeps the present placement.
    rangeValueJustification =
        PlacementNamed (properties.Get (handleGroup, "rangeTextJust")).value_or (rangeValueJustification);

    // Absent and unknown differ here: without the property the present justification stays, but a
    // name that is not in the list sets it to centred.
    if (properties.Has (textGroup, "justification"))
        displayTextJustification = JustificationNamed (properties.Get (textGroup, "justification"));

    if (properties.Has (textGroup, "bShowRangeValues"))
        showRangeValues = properties.IsOne ("bShowRangeValues");

    // Older skins are written for this: the colour counts only when two groups both name it.
    if (properties.Has (handleGroup, "rangeTextColor"))
        rangeValueColour = properties.GetColour (textGroup, "rangeTextColor");
}
