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

    void OnValueChanged (int, bool, bool, double value) override { parameter = value; }
    double OnValueTyped (double number, const char*) override { return number / range.displayFactor; }
    double GetValue() override { return parameter; }

    std::string GetValueText() const override
    {
        return juce::String::formatted (range.format, parameter * range.displayFactor).toStdString();
    }

    Handle GetCaptionHandle() const { return caption.handle; }

private:
    Parameters::Value& parameter;
    const KnobRange range;
    Caption caption;
};
