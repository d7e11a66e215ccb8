/*
 * Passes the velocity of each note-on through a curve that the player can bend, changing the
 * message in place. OnMidi looks the velocity up with ValueAt, which asks the host for points of
 * the drawn curve, so a bend takes effect from the next note without a table to rebuild.
 */
#pragma once

#include "DemoControl.h"
#include "Section.h"

#include <controls/ModuleCurve.h>

/** The curve from how hard a key is struck to how loud it sounds. */
class VelocitySection final : public Section
{
public:
    explicit VelocitySection (Context& context) : curve (context.host) {}

    bool OnMidi (juce::MidiMessage& message) override
    {
        // The floor is the smallest velocity MIDI can state, 1 of 127. A note-on with velocity 0
        // means note-off, so a curve that answers 0 would otherwise swallow the key.
        if (message.isNoteOn())
            message.setVelocity (std::max (curve.ValueAt (message.getFloatVelocity()), 1.0f / 127.0f));

        return true;
    }

private:
    struct Curve final : DemoControl<ModuleCurve>, ValueTextSource
    {
        explicit Curve (PSHost& owner) : DemoControl (owner, "Velocity", "Velocity")
        {
            host.ModuleCurve_CreateCurveGUIObject (this);
            host.ModuleCurve_SetControlPoint1EditType (handle, TCurveEditType::bendByY);
            host.ModuleCurve_SetStartValue (handle, 0.0f);
            host.ModuleCurve_SetEndValue (handle, 1.0f);
            host.ModuleCurve_SetCurveThickness (handle, 2.0f);
            host.ModuleCurve_SetBackgroundColor (handle, juce::Colour (Palette::well), TCurveMouseState::all);
            host.ModuleCurve_SetDottedLineColor (handle, juce::Colour (Palette::line), TCurveMouseState::all);
            host.ModuleCurve_SetCurveColor (handle, juce::Colour (Palette::text), TCurveMouseState::all);
            // Has to follow the call for all states, which would otherwise overwrite it.
            host.ModuleCurve_SetCurveColor (handle, juce::Colour (Palette::accent), TCurveMouseState::normal);
            Place (Grid::InsideOf (Grid::velocity));
        }

        /** The host answers points by the curve's parameter, so the one at x has to be searched for. */
        float ValueAt (float x) const
        {
            constexpr int halvings = 9; // the last step is 1/1024
            float t = 0.5f, step = 0.25f;

            // Bisects on the curve's parameter, which needs x to rise with t. On a straight line
            // with x = 0.8, t goes 0.5, 0.75, 0.875, 0.8125 and so on. It stays between 1/1024 and
            // 1023/1024, so the very ends are approached but not reached.
            for (int i = 0; i < halvings; ++i, step /= 2.0f)
                t += host.ModuleCurve_GetCurvePosition (handle, t).x < x ? step : -step;

            return host.ModuleCurve_GetCurvePosition (handle, t).y;
        }

        double OnValueTyped (double percent, const char*) override { return std::clamp (percent / 100.0, 0.0, 1.0); }

        std::string GetValueText() const override
        {
            // The host fills in both points, but only the first one's height is shown: 0.354 reads
            // "35 %".
            float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
            host.ModuleCurve_GetNormalizedControlPts (handle, x1, y1, x2, y2);
            return std::to_string (juce::roundToInt (100.0f * y1)) + " %";
        }
    };

    Curve curve;
};
