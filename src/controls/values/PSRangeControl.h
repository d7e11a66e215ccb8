#pragma once

#include "controls/framework/PanelControl.h"
#include "controls/framework/StateImage.h"
#include "controls/values/SnapMap.h"
#include "controls/values/ValueSpan.h"

#include <controls/ModuleRangeControl.h>

/** A horizontal track on which two handles choose a range of whole numbers. Sizes are in pixels.

    A drag only shows the new range, which is applied at the release.
*/
class PSRangeControl final : public PanelControl<juce::Component>
{
public:
    explicit PSRangeControl (PSCore* instance);

    ValueSpan GetLimits() const { return limits; }
    ValueSpan GetCurrentRange() const { return current; }

    /** Cuts the current range to the new limits without telling anybody. */
    void SetMinMaxRange (int min, int max);

    /** Keeps the range within the limits. A change is reported to the module, and recorded for undo. */
    void SetCurrentRange (int start, int end, bool = false);

    /** The same without the undo record. True when the range changed. */
    bool ApplyRange (ValueSpan range);

    /** Sets one of the public members, and repaints. */
    template <typename Value>
    void Show (Value& member, Value value)
    {
        member = std::move (value);
        repaint();
    }

    /** Any spot but the left handle stands for the right one. */
    juce::Rectangle<int> GetHandleRectangle (TRangeMouseSpot spot) const;
    TRangeMouseSpot GetMouseSpotForPosition (const juce::MouseEvent& event) const;

    /** Where the drag would put the handle, or the start of the bar. -1 when it holds neither. */
    int GetDraggingLogicalValue (const juce::MouseEvent& event) const;

    juce::Colour GetBackgroundColor() const { return backgroundColour; }
    juce::Colour GetBorderColor() const { return borderColour; }
    int GetBorderSize() const { return borderSize; }
    int GetCornerSize() const { return cornerSize; }
    int GetTrackSize() const { return trackSize; }
    int GetTrackOffset() const { return trackOffset; }
    int GetRangeTrackSize() const { return rangeTrackSize; }
    juce::Colour GetTrackColor() const { return trackColour; }
    juce::Colour GetRangeColor() const { return rangeColour; }
    juce::Colour GetTextColor() const { return textColour; }
    juce::Colour GetRangeValueColor() const { return rangeValueColour; }
    juce::Font GetRangeValueFont() const { return rangeValueFont; }
    juce::Font GetFont() const { return displayTextFont; }
    int GetDisplayTextJustification() const { return displayTextJustification; }
    bool ShowRangeValues() const { return showRangeValues; }
    int GetHandleFluffSize() const { return handleFluffSize; }
    juce::String GetRangeDisplayText() const { return displayText; }
    int GetHandleVerticalOffset() const { return handleVerticalOffset; }
    bool HasLeftHandle() const { return hasLeftHandle; }
    bool HasRightHandle() const { return hasRightHandle; }
    int GetRangeValueJustification() const { return rangeValueJustification; }
    int GetRangeLabelPadding() const { return rangeLabelPadding; }
    int GetTrackPadding() const { return trackPadding; }
    TRangeMouseSpot GetCurrentMouseLocation() const { return location; }

    juce::String WantsSkinType() override { return "range"; }
    void OnLoadSkin (SkinObj& loadedSkin) override;
    void OnUnloadSkin() override;

    void SaveToPresetTree (juce::ValueTree& tree) override;
    void LoadFromPresetTree (const juce::ValueTree& tree) override;

    juce::String GetTooltipText() override;
    bool WantsToShowToolTips() override { return true; }
    bool ForceUseHostTip() override { return true; }
    bool WantsToControlToolTipBubbleLocation() override { return true; }
    juce::Point<int> GetToolTipBubbleLocationRelativeToControl() override;
    bool NeedsMouseEvents() override { return true; }

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override { ForwardMouseDoubleClick (event); }

    SnapMap snapMap;              ///< Empty for a linear scale.
    bool pianoSnap = false;       ///< The map holds the left edges of a keyboard's keys, the first for the minimum.
    juce::StringArray valueTexts; ///< Shown instead of the numbers, the first for the minimum.

    int trackSize = 12;
    int rangeTrackSize = 10;
    int trackOffset = 5;
    int trackPadding = 0;
    int borderSize = 0;
    int cornerSize = 0;
    int extraRightRangeMargin = 0;
    juce::Colour backgroundColour = juce::Colours::black;
    juce::Colour borderColour = juce::Colours::black;
    juce::Colour trackColour = juce::Colours::grey;
    juce::Colour rangeColour = juce::Colours::red;
    bool drawRangeLighterOnMouseOver = true;
    bool allowDragByClickingOnRangeBar = true;

    bool hasLeftHandle = true;
    bool hasRightHandle = true;
    int handleFluffSize = 4; ///< How far a handle reaches past the edge that it marks.
    int handleVerticalOffset = 0;

    juce::String displayText;
    juce::Font displayTextFont { 12.0f, juce::Font::bold };
    juce::Colour textColour = juce::Colours::white;
    int displayTextJustification = juce::Justification::centredRight;

    bool showRangeValues = true;
    juce::Font rangeValueFont { 12.0f };
    juce::Colour rangeValueColour = juce::Colours::white;
    int rangeValueJustification = RangeLabelPlacement::outside;
    int rangeLabelPadding = 0;

protected:
    /** The skin stays loaded: loading it again would undo what the module has set since. */
    void OnVisibilityChanged() override {}

private:
    class SkinProperties;

    void LoadTrackProperties (const SkinProperties& properties);
    void LoadHandleProperties (const SkinProperties& properties);
    void LoadTextProperties (const SkinProperties& properties);

    int GetTrackWidth() const { return getWidth() - 2 * trackPadding; }
    juce::Rectangle<int> GetTrackRectangle() const;

    /** Neither clamps. The offset is from the left end of the track. */
    int ValueToX (juce::int64 value) const;
    juce::int64 OffsetToValue (int offset) const;

    int KeyToX (juce::int64 note) const;
    int LimitValue (juce::int64 value) const;
    ValueSpan LimitRange (ValueSpan range) const;
    juce::String GetValueText (int value) const;

    /** The current range, or during a drag the one that a release would set. */
    ValueSpan GetShownRange() const;

    void SetLocation (TRangeMouseSpot spot);
    void ReportHover (TRangeMouseSpot spot) const;
    void MoveNearerHandleTo (int x);

    void PaintHandles (juce::Graphics& g, juce::Rectangle<int> left, juce::Rectangle<int> right) const;
    void PaintLabel (juce::Graphics& g, int value, juce::Rectangle<int> handleArea, bool isStart) const;
    void PaintDisplayText (juce::Graphics& g, juce::Rectangle<int> area) const;
    void PaintOutline (juce::Graphics& g) const;

    ValueSpan limits { 0, 127 };
    ValueSpan current { 0, 127 };

    StateImage leftHandleImages { this }, rightHandleImages { this };
    float handleMultiplier = 0.5f;

    TRangeMouseSpot location = TRangeMouseSpot::none; ///< As the last hover left it: this is what a drag moves.
    bool dragging = false;
    int dragValue = 0;
};
