#pragma once

#include "Caption.h"
#include "Parameters.h"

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
};

inline constexpr KnobRange percentRange { .displayFactor = 100.0 };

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
    double OnValueTyped (double number, const char*) override { return number / range.displayFactor; }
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
