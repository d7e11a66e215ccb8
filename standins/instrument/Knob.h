#pragma once

#include "Caption.h"
#include "Parameters.h"
#include "TypedValue.h"

#include <controls/ModuleKnob.h>

#include <optional>

struct KnobRange
{
    double min = 0.0;
    double max = 1.0;
    const char* format = "%.0f %%"; ///< For the value times displayFactor.
    double displayFactor = 1.0;
    std::optional<double> midpoint {};
    int steps = 0;
    int levelExponent = 0; ///< For a level, the power of the value that gives its gain; 0 when it takes no decibels.
};

inline constexpr KnobRange percentRange { .displayFactor = 100.0 };
inline constexpr KnobRange levelRange { .displayFactor = 100.0, .levelExponent = 1 };

/** The parameter value that typed text stands for, or empty when the text is no value of such a knob. A number
    without a unit is in the unit that the knob shows, so "2k" on a knob of hertz is 2000 Hz.
*/
inline std::optional<double> FromTypedText (const juce::String& text, const KnobRange& range)
{
    // The unit that the knob writes after its number, with its prefix.
    const auto format = juce::String (range.format);
    const auto shown = TypedValue::Read ("1"
                                         + format.fromFirstOccurrenceOf ("%", false, false)
                                               .fromFirstOccurrenceOf ("f", false, false)
                                               .replace ("%%", "%"));
    const auto typed = TypedValue::Read (text);

    if (! typed || ! shown)
        return {};

    if (typed->unit == TypedValue::decibels)
        return range.levelExponent > 0 ? std::optional (std::pow (10.0, typed->number / (20.0 * range.levelExponent)))
                                       : std::nullopt;

    if (typed->unit.isEmpty())
        return typed->number * typed->prefix / range.displayFactor;

    if (typed->unit != shown->unit)
        return {};

    return typed->number * typed->prefix / shown->prefix / range.displayFactor;
}

/** A captioned knob that sets one parameter, whose value at creation is its default. */
class Knob : public DemoControl<ModuleKnob>, public ValueTextSource
{
public:
    Knob (PSHost& owner, const juce::String& presetKey, const juce::String& shownName, Grid::Area area,
          Parameters::Value& target, const KnobRange& knobRange)
        : DemoControl (owner, presetKey, shownName), parameter (target), range (knobRange),
          caption (owner, shownName.toRawUTF8(), Caption::Below (area))
    {
        host.ModuleKnob_CreateKnobGUIObject (this, range.min, range.max, parameter);
        host.ModuleComponent_SetSkin (handle, "knob");
        host.ModuleKnob_SetRingSkin (handle, "ring");
        host.ModuleKnob_SetKnobParams (handle, 225.0f, 135.0f);
        host.ModuleKnob_SetKnobRange (handle, range.min, range.max, parameter, range.min < 0.0, range.steps);

        if (range.midpoint)
            host.ModuleKnob_SetMidpointValue (handle, *range.midpoint);

        Place (area);
    }

    void OnValueChanged (int, bool, bool, double value) override { parameter = setValue = value; }
    /** Text that is no value of this knob, such as "500 ms" on a knob of hertz, leaves it where it is. */
    double OnValueTyped (double number, const char* text) override
    {
        if (text == nullptr)
            return number / range.displayFactor;

        return FromTypedText (juce::String::fromUTF8 (text), range).value_or (setValue.load());
    }
    double GetValue() override { return parameter; }

    std::string GetValueText() const override
    {
        return juce::String::formatted (range.format, parameter * range.displayFactor).toStdString();
    }

    void OnMPEMappingChanged (int isMapped) override
    {
        const juce::SpinLock::ScopedLockType scope (expressionLock);
        expression = isMapped != 0 ? std::optional (mpe) : std::nullopt;
        parameter = setValue.load();
    }

    double GetMPEValue() override { return expressionLevel; }

    /** Audio thread. All voices share the parameter, so it follows whichever note moved last. */
    void Express (int dimension, double level)
    {
        const juce::SpinLock::ScopedTryLockType scope (expressionLock);

        if (! scope.isLocked() || ! expression || expression->dimension != dimension)
            return;

        juce::NormalisableRange travel (range.min, range.max);
        travel.setSkewForCentre (range.midpoint.value_or ((range.min + range.max) / 2.0));

        level = std::pow (level, expression->curve > 0.0f ? 1.0 / (1.0 + expression->curve) : 1.0 - expression->curve);
        expressionLevel = expression->polarity != 0 ? 2.0 * level - 1.0 : level;

        const auto proportion = expression->isAbsolute != 0
                                    ? std::lerp (expression->min, expression->max, level)
                                    : travel.convertTo0to1 (setValue) + expression->amount * expressionLevel;
        parameter = travel.convertFrom0to1 (juce::jlimit (0.0, 1.0, proportion));
    }

    Handle GetCaptionHandle() const { return caption.handle; }

private:
    Parameters::Value& parameter;
    const KnobRange range;
    Caption caption;

    Parameters::Value setValue { parameter.load() }; ///< Where the knob is; MPE moves the parameter from there.
    Parameters::Value expressionLevel { 0.0 };
    juce::SpinLock expressionLock;
    std::optional<ModuleMPEMapping> expression;
};
