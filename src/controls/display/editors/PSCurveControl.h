#pragma once

#include "controls/framework/PanelControl.h"

#include <controls/ModuleCurve.h>

/** A curve from a start value to an end value, which the user shapes by one or two control points.

    Change listeners hear of the user's edits and of preset loads, but not of the setters. Message thread; once the
    curve is set up, any thread may evaluate it.
*/
class PSCurveControl : public PanelControl<juce::Component>, public juce::ChangeBroadcaster
{
public:
    using Point = juce::Point<float>;

    /** A point that the audio thread may read while it is dragged. */
    class ControlPoint
    {
    public:
        Point load() const { return { x, y }; }
        operator Point() const { return load(); }

        ControlPoint& operator= (Point point)
        {
            x = point.x;
            y = point.y;
            return *this;
        }

    private:
        std::atomic<float> x { 0.5f }, y { 0.5f };
    };

    /** One colour for each mouse state. */
    class ColourSet
    {
    public:
        void Set (juce::Colour colour, TCurveMouseState state = TCurveMouseState::all);
        juce::Colour operator[] (TCurveMouseState state) const { return colours[(size_t) state]; }

    private:
        std::array<juce::Colour, 4> colours;
    };

    explicit PSCurveControl (PSCore* instance);

    /** Takes the bounds in either order, and brings all six curve values between them. */
    void SetRange (float a, float b);
    void SetEditable (bool canEdit);

    /** The curve at a parameter from 0 to 1: x runs from 0 to 1, and y is a curve value. */
    Point GetCurvePositionNormalized (float t) const;
    TCurveHitType GetHitType (Point position) const;

    /** Where the control points are drawn, as fractions of the area inside the margin, from its bottom left. */
    Point GetControlPoint1Fractions() const;
    Point GetControlPoint2Fractions() const;

    /** In the control's pixels. */
    Point GetDrawnControlPoint1() const { return ToPixels (GetControlPoint1Fractions()); }
    Point GetDrawnControlPoint2() const { return ToPixels (GetControlPoint2Fractions()); }
    Point GetDrawnStart() const;
    Point GetDrawnEnd() const;

    juce::String GetControlPoint1XPropertyName() const;
    juce::String GetControlPoint1YPropertyName() const;
    juce::String GetControlPoint2XPropertyName() const;
    juce::String GetControlPoint2YPropertyName() const;

    void SaveToPresetTree (juce::ValueTree& tree) override;
    void LoadFromPresetTree (const juce::ValueTree& tree) override;
    bool IsInPresetTree (const juce::ValueTree& tree) override;
    void SetDoublePropertyValue (double value, const juce::String& property, bool updateDisplay, bool) override;

    /** The value is the coordinate of the first control point that the edit type edits, and is never clamped. */
    double GetComponentValue() override;
    double GetComponentNormalizedValue() override { return GetComponentValue(); }
    using PSComponent::GetComponentNormalizedValue;
    void SetComponentValue (double value, bool updateDisplay, bool, bool, bool) override;
    void SetComponentNormalized (double value, bool updateDisplay, bool, bool, bool) override;

    juce::String WantsSkinType() override { return "curveControl"; }
    void OnLoadSkin (SkinObj&) override {}
    void GetResourcesUsed (juce::Array<PanelResource*>&) override {}
    bool WantsToShowToolTips() override { return true; }
    bool CanEditValueDirectly() override { return true; }
    bool CanRandomizeValue() override { return true; }
    bool NeedsMouseEvents() override { return editable; }

    /** After the release of a drag that changed the curve. */
    virtual void OnValueChangedViaDrag (TCurveHitType) {}

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;

    float rangeMin = 0.0f;
    float rangeMax = 1.0f;
    std::atomic<float> startValue { 0.5f };
    std::atomic<float> endValue { 0.5f };
    ControlPoint controlPoint1, controlPoint2;
    float resetValue = 0.5f; ///< What a double click writes into all four coordinates.

    TCurveType curveType = TCurveType::quadratic;
    TCurveEditType editType = TCurveEditType::free;
    bool editable = true;
    bool startPointEditable = false;
    bool endPointEditable = false;
    bool horizontal = true; ///< A vertical curve runs downward, with larger values further right.

    float curveThickness = 1.0f; ///< Also the margin.
    float borderSize = 0.0f;
    bool roundedCorners = true;
    float cornerRadius = 4.0f;
    int handleSize = 8;
    double straightLineThreshold = 0.01; ///< A first control point this near the centre makes the curve straight.

    ColourSet backgroundColours, borderColours, curveColours, dottedLineColours;

    static constexpr juce::uint32 defaultHandleColour = 0xffff3737;
    juce::Colour controlPoint1Colour { defaultHandleColour }, controlPoint2Colour { defaultHandleColour };
    juce::Colour startPointColour { defaultHandleColour }, endPointColour { defaultHandleColour };

protected:
    /** The grabbed control point as it was at the press. A grabbed start or end value is in x. */
    Point dragStart { 0.5f, 0.5f };
    TCurveHitType pressedPart = TCurveHitType::curveLine;

private:
    bool IsCubic() const { return curveType == TCurveType::cubic; }
    bool IsBentByItsLine() const { return ! IsCubic() && editType != TCurveEditType::free; }
    bool HasHandle (TCurveHitType part) const;
    bool HasHandles() const { return ! IsBentByItsLine() || startPointEditable || endPointEditable; }
    bool ShowsHandles() const;
    bool SnapsStraight() const;

    float Clamp (float value) const { return juce::jlimit (rangeMin, rangeMax, value); }
    float Mirror (float value) const { return rangeMin + rangeMax - value; }
    float Normalize (float value) const;
    Point GetEffectiveControlPoint1() const;
    Point Orient (Point point) const { return horizontal ? point : Point (point.y, Mirror (point.x)); }
    Point ToPixels (Point fractions) const;
    juce::Rectangle<int> GetHandleBox (TCurveHitType part) const;
    juce::Path MakeCurvePath() const;
    bool HitsCurveLine (Point position) const;

    Point GetGrabbedValues() const;
    bool DiffersInGrabbedPart (Point a, Point b) const;
    void MoveGrabbedPart (Point offset);
    void ResetControlPoints();
    void AnnounceFinishedEdit();
    juce::MouseCursor::StandardCursorType GetCursorFor (TCurveHitType part) const;

    void PaintHandles (juce::Graphics& g) const;

    TCurveMouseState mouseState = TCurveMouseState::normal;
    TCurveHitType hoveredPart = TCurveHitType::curveLine;
};
