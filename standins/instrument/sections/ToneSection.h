/*
 * Builds the knobs that shape the sound and a picture switch for the LFO's wave, each tied to a
 * value in the context's shared parameters. The constructor does all the setting up, and OnMidi
 * then hands wheel, controller and pressure messages to the knobs as expression. The set of knobs
 * stays fixed after construction.
 */
#pragma once

#include "Knob.h"
#include "Section.h"

#include <controls/ModuleSwitch.h>

#include <deque>

/** The knobs of the oscillators, the filter, the LFO and the output. */
class ToneSection final : public Section
{
public:
    explicit ToneSection (Context& context) : wave (context.host, context.parameters.lfoWave)
    {
        auto& set = context.parameters;

        const auto add =
            [&] (const char* name, Grid::Area box, int column, Parameters::Value& parameter, const KnobRange& range)
        { knobs.emplace_back (context.host, name, name, Grid::KnobIn (box, column), parameter, range); };

        add ("Shape", Grid::oscillator, 0, set.shape, percentRange);
        add ("Detune", Grid::oscillator, 1, set.detune, { .max = 50.0, .format = "%.1f cents" });
        // Five steps from -2 to 2 give one stop for each whole octave: -2, -1, 0, 1 and 2.
        add ("Octave", Grid::oscillator, 2, set.octave, { .min = -2.0, .max = 2.0, .format = "%+.0f", .steps = 5 });
        add ("Sub", Grid::oscillator, 3, set.sub, levelRange);

        add ("Cutoff", Grid::filter, 0, set.cutoff,
             { .min = 30.0, .max = 18000.0, .format = "%.0f Hz", .midpoint = 1500.0 });
        add ("Resonance", Grid::filter, 1, set.resonance, percentRange);
        add ("Sweep", Grid::filter, 2, set.filterEnvelope, { .min = -5.0, .max = 5.0, .format = "%+.1f oct" });

        add ("Rate", Grid::lfo, 0, set.lfoRate, { .min = 0.05, .max = 20.0, .format = "%.2f Hz", .midpoint = 3.0 });
        add ("Depth", Grid::lfo, 1, set.lfoDepth, { .max = 3.0, .format = "%.2f oct" });

        // Its square is the gain, which keeps the lower half of its travel for quiet playing.
        add ("Volume", Grid::output, 0, set.volume, { .displayFactor = 100.0, .levelExponent = 2 });

        for (auto& knob : knobs)
            knob.isMPECapable = 1;
    }

    // Each source of expression has its own slot in a knob, 0 for the wheel, 1 for the controller
    // and 2 for pressure, and is scaled to 0 to 1. The message is left unchanged, and kinds that
    // no branch takes get the same answer.
    bool OnMidi (juce::MidiMessage& message) override
    {
        constexpr int timbreController = 74;

        for (auto& knob : knobs)
        {
            // The wheel's 14 bits end at 16383, so its rest position of 8192 comes out a hair
            // above 0.5.
            if (message.isPitchWheel())
                knob.Express (0, message.getPitchWheelValue() / 16383.0);
            else if (message.isControllerOfType (timbreController))
                knob.Express (1, message.getControllerValue() / 127.0);
            else if (message.isChannelPressure())
                knob.Express (2, message.getChannelPressureValue() / 127.0);
        }

        return true;
    }

private:
    /** Under the LFO's knobs: one picture for each of its waves. */
    struct Wave final : DemoControl<ModuleSwitch>
    {
        Wave (PSHost& owner, Parameters::Value& target) : DemoControl (owner, "LfoWave", "Wave"), parameter (target)
        {
            host.ModuleSwitch_CreateSwitchGUIObject (this, 0);
            host.ModuleComponent_SetSkin (handle, "wave");
            // Centred, as 39 is half of 78; a height of 20 from 30 above the bottom leaves a
            // margin of 10.
            Place ({ Grid::lfo.getCentreX() - 39, Grid::lfo.getBottom() - 30, 78, 20 });
        }

        void OnValueChanged (int, bool, bool, double value) override { parameter = value; }
        double GetValue() override { return parameter; }

        Parameters::Value& parameter;
    };

    // Growing a deque at its end leaves the knobs already built at their addresses, where a vector
    // would have to move them.
    std::deque<Knob> knobs;
    Wave wave;
};
