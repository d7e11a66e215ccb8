/*
 * Holds the curve's values, turns them into fractions and pixels, evaluates the curve and
 * exchanges the control points with presets. Stored values pass through the range first
 * (Normalize), then through the orientation (Orient) and last through the margin (ToPixels), while
 * evaluation works on curve values and skips these steps. Property and preset writes don't clamp,
 * so the drawing path clamps when it reads. Preset keys and property names share the same
 * suffixes, which lets a loaded value find its coordinate.
 */
#include "controls/display/editors/PSCurveControl.h"

namespace
{
// These suffixes are both preset keys and the endings of property names. Changing one means that
// presets saved with the old one no longer restore that coordinate.
constexpr auto point1XSuffix = ".ctrl1.x";
constexpr auto point1YSuffix = ".ctrl1.y";
constexpr auto point2XSuffix = ".ctrl2.x";
constexpr auto point2YSuffix = ".ctrl2.y";
constexpr std::array presetSuffixes { point1XSuffix, point1YSuffix, point2XSuffix, point2YSuffix };
}

void PSCurveControl::ColourSet::Set (juce::Colour colour, TCurveMouseState state)
{
    // The state for all is tested first, and the size check keeps any other value outside the
    // array from being written.
    if (state == TCurveMouseState::all)
        colours.fill (colour);
    else if ((size_t) state < colours.size())
        colours[(size_t) state] = colour;
}

PSCurveControl::PSCurveControl (PSCore* instance) : PanelControl (instance)
{
    saveToPresetTree = true;
}

// The bounds are sorted and stored first because Clamp reads them and needs them in order.
// SetRange (2, 1) stores 1 to 2, and a start value of 0.5 then becomes 1.
void PSCurveControl::SetRange (float a, float b)
{
    rangeMin = std::min (a, b);
    rangeMax = std::max (a, b);
    startValue = Clamp (startValue);
    endValue = Clamp (endValue);

    for (auto* point : { &controlPoint1, &controlPoint2 })
        *point = Point (Clamp (point->load().x), Clamp (point->load().y));
}

void PSCurveControl::SetEditable (bool canEdit)
{
    editable = canEdit;
    setInterceptsMouseClicks (NeedsMouseEvents(), NeedsMouseEvents());
}

// With a range of 0 to 10, 2.5 gives 0.25. An empty range would divide by zero, so it yields the
// clamped value, which is the bound itself.
float PSCurveControl::Normalize (float value) const
{
    return rangeMax > rangeMin ? (Clamp (value) - rangeMin) / (rangeMax - rangeMin) : Clamp (value);
}

// When the curve is bent by its line, one coordinate is stored and the other mirrored from it on
// each read, so the point stays on the falling diagonal. With bendByY and a range of 0 to 1, a
// stored y of 0.8 gives the point (0.2, 0.8), whatever x holds.
PSCurveControl::Point PSCurveControl::GetEffectiveControlPoint1() const
{
    const auto stored = controlPoint1.load();
    return { editType == TCurveEditType::bendByY ? Mirror (stored.y) : stored.x,
             editType == TCurveEditType::bendByX ? Mirror (stored.x) : stored.y };
}

PSCurveControl::Point PSCurveControl::GetControlPoint1Fractions() const
{
    const auto point = GetEffectiveControlPoint1();
    return Orient ({ Normalize (point.x), Normalize (point.y) });
}

PSCurveControl::Point PSCurveControl::GetControlPoint2Fractions() const
{
    const auto point = controlPoint2.load();
    return Orient (IsCubic() ? Point (Normalize (point.x), Normalize (point.y))
                             : Point (Clamp (point.x), Clamp (point.y)));
}

// Keeps a margin of one curve thickness on each side and flips y, since pixels count downward. At
// a width of 102 and a thickness of 1, the fraction 0.25 lands at 1 + 0.25 * 100 = 26. A control
// smaller than its margins gets a free size of zero, not a negative one.
PSCurveControl::Point PSCurveControl::ToPixels (Point fractions) const
{
    const auto freeWidth = std::max ((float) getWidth() - 2.0f * curveThickness, 0.0f);
    const auto freeHeight = std::max ((float) getHeight() - 2.0f * curveThickness, 0.0f);
    return { curveThickness + fractions.x * freeWidth, curveThickness + (1.0f - fractions.y) * freeHeight };
}

// A horizontal curve starts at the left edge and a vertical one at the top, where the y fraction
// is 1.
PSCurveControl::Point PSCurveControl::GetDrawnStart() const
{
    return ToPixels (horizontal ? Point (0.0f, Normalize (startValue)) : Point (Normalize (startValue), 1.0f));
}

PSCurveControl::Point PSCurveControl::GetDrawnEnd() const
{
    return ToPixels (horizontal ? Point (1.0f, Normalize (endValue)) : Point (Normalize (endValue), 0.0f));
}

bool PSCurveControl::SnapsStraight() const
{
    const auto fractions = GetControlPoint1Fractions();
    return std::abs (fractions.x - 0.5) < straightLineThreshold && std::abs (fractions.y - 0.5) < straightLineThreshold;
}

PSCurveControl::Point PSCurveControl::GetCurvePositionNormalized (float t) const
{
    t = juce::jlimit (0.0f, 1.0f, t);
    const auto rest = 1.0f - t;
    const Point start (0.0f, startValue), end (1.0f, endValue);

    if (IsCubic())
        return start * (rest * rest * rest) + controlPoint1.load() * (3.0f * rest * rest * t)
               + controlPoint2.load() * (3.0f * rest * t * t) + end * (t * t * t);

    if (SnapsStraight())
        return start + (end - start) * t;

    return start * (rest * rest) + GetEffectiveControlPoint1() * (2.0f * rest * t) + end * (t * t);
}

double PSCurveControl::GetComponentValue()
{
    return editType == TCurveEditType::bendByX ? controlPoint1.load().x : controlPoint1.load().y;
}

// Replaces one coordinate and keeps the other: x with bendByX, otherwise y, even for a free
// control point. Change listeners are not told.
void PSCurveControl::SetComponentValue (double value, bool updateDisplay, bool, bool, bool)
{
    const auto point = controlPoint1.load();
    controlPoint1 = editType == TCurveEditType::bendByX ? point.withX ((float) value) : point.withY ((float) value);

    if (updateDisplay)
        repaint();
}

void PSCurveControl::SetComponentNormalized (double value, bool updateDisplay, bool, bool, bool)
{
    // The qualified name makes this call the version above even if a derived class overrides it.
    PSCurveControl::SetComponentValue (value, updateDisplay, false, false, false);
}

juce::String PSCurveControl::GetControlPoint1XPropertyName() const
{
    return GetName() + point1XSuffix;
}

juce::String PSCurveControl::GetControlPoint1YPropertyName() const
{
    return GetName() + point1YSuffix;
}

juce::String PSCurveControl::GetControlPoint2XPropertyName() const
{
    return GetName() + point2XSuffix;
}

juce::String PSCurveControl::GetControlPoint2YPropertyName() const
{
    return GetName() + point2YSuffix;
}

void PSCurveControl::SaveToPresetTree (juce::ValueTree& tree)
{
    SetPresetProperty (tree, (double) controlPoint1.load().x, point1XSuffix);
    SetPresetProperty (tree, (double) controlPoint1.load().y, point1YSuffix);
    SetPresetProperty (tree, (double) controlPoint2.load().x, point2XSuffix);
    SetPresetProperty (tree, (double) controlPoint2.load().y, point2YSuffix);
}

// A coordinate that is missing or not finite keeps its current value, so a partial preset loads
// what it has. Listeners get a message at the end even if nothing was loaded.
void PSCurveControl::LoadFromPresetTree (const juce::ValueTree& tree)
{
    for (const auto* suffix : presetSuffixes)
        if (const auto value = GetPresetProperty (tree, suffix); ! value.isVoid() && std::isfinite ((float) value))
            thread_safe_SetDoublePropertyValue (value, GetName() + suffix, true, true);

    sendChangeMessage();
}

// A single stored coordinate is enough for the curve to count as present.
bool PSCurveControl::IsInPresetTree (const juce::ValueTree& tree)
{
    return PSComponent::IsInPresetTree (tree)
           || std::any_of (presetSuffixes.begin(), presetSuffixes.end(),
                           [&] (const char* suffix) { return ! GetPresetProperty (tree, suffix).isVoid(); });
}

// An unknown property returns early, without a message or a repaint. Known ones are stored
// unclamped.
void PSCurveControl::SetDoublePropertyValue (double value, const juce::String& property, bool updateDisplay, bool)
{
    if (property == GetControlPoint1XPropertyName())
        controlPoint1 = controlPoint1.load().withX ((float) value);
    else if (property == GetControlPoint1YPropertyName())
        controlPoint1 = controlPoint1.load().withY ((float) value);
    else if (property == GetControlPoint2XPropertyName())
        controlPoint2 = controlPoint2.load().withX ((float) value);
    else if (property == GetControlPoint2YPropertyName())
        controlPoint2 = controlPoint2.load().withY ((float) value);
    else
        return;

    sendChangeMessage();

    if (updateDisplay)
        repaint();
}
