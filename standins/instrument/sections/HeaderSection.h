/*
 * Lays out the header and refreshes its moving parts on the tick. OnMidi merely raises an atomic
 * flag, and OnTick turns it into a blink, so the controls are not touched where MIDI arrives. The
 * same tick polls the synthesizer for its voices, which drives both the counter and the logo.
 */
#pragma once

#include "Box.h"
#include "Section.h"

#include <controls/ModuleDigitalCounter.h>
#include <controls/ModuleEllipse.h>
#include <controls/ModuleImage.h>
#include <controls/ModuleLED.h>

/** The name, a logo that turns while voices sound, their number, and a light for MIDI. */
class HeaderSection final : public Section
{
public:
    explicit HeaderSection (Context& context) : host (context.host), synth (context.synth)
    {
        host.ModuleImage_CreateImageGUIObject (&logo, false);
        host.ModuleImage_SetCurrentImage (logo.handle, "logo");
        logo.Place (Slot (10, 28, 28));

        host.ModuleEllipse_CreateEllipseGUIObject (&bezel);
        SetColour (host, &PSHost::ModuleEllipse_SetEllipseColor, bezel.handle, Palette::well);
        bezel.Place (Slot (672, 18, 18));

        host.ModuleLED_CreateLEDGUIObject (&light);
        host.ModuleComponent_SetSkin (light.handle, "led");
        // Centred in the bezel: 12 wide at 675 inside 18 wide at 672 leaves 3 on each side, and
        // Slot centres both vertically.
        light.Place (Slot (675, 12, 12));

        host.ModuleDigitalCounter_CreateDigitalCounterGUIObject (&voices, 2);
        host.ModuleComponent_SetSkin (voices.handle, "digits");
        voices.Place (Slot (768, 40, 26));
    }

    bool OnMidi (juce::MidiMessage&) override
    {
        midiArrived = true;
        return true;
    }

    void OnTick() override
    {
        const int numVoices = synth.GetNumSoundingVoices();

        // The counter keeps what it was given last; the same number again would change nothing.
        if (numVoices != shownVoices)
            host.ModuleComponent_UpdateGUIValue (voices.handle, shownVoices = numVoices, false);

        // The angle stays where it is when the last voice ends, and the next note turns the logo
        // on from there. The remainder keeps it under a full turn, so the float does not grow and
        // lose precision.
        if (numVoices > 0)
            host.ModuleImage_SetRotationAngleRadians (
                logo.handle,
                logoRadians = std::fmod (logoRadians + logoRadiansPerTick, juce::MathConstants<float>::twoPi));

        // Reading and clearing in one step loses no message that arrives in between; several since
        // the last tick make one blink.
        if (midiArrived.exchange (false))
            host.ModuleLED_SetMomentaryBlink (light.handle, 100);
    }

private:
    // Takes x from the header's left edge and centres the height on its middle line.
    static Grid::Area Slot (int x, int width, int height)
    {
        return { Grid::header.getX() + x, Grid::header.getCentreY() - height / 2, width, height };
    }

    /** Three radians a second while anything sounds. */
    static constexpr float logoRadiansPerTick = 3.0f * (float) tickMs / 1000.0f;

    static constexpr CaptionStyle legend { 13, false, Palette::dimText, juce::Justification::centredRight };

    // Has to stay ahead of the captions, the box and the controls, whose initializers use it,
    // because members are initialized in the order they are declared.
    PSHost& host;
    const Synth& synth;

    Caption title {
        host, "DEMO INSTRUMENT", Slot (46, 240, 24), { 18, true, Palette::text, juce::Justification::centredLeft }
    };
    Caption lightLegend { host, "MIDI", Slot (616, 50, 16), legend };
    Caption voicesLegend { host, "Voices", Slot (710, 50, 16), legend };
    Box voicesWell { host, Slot (766, 44, 30), Palette::well, 4 };

    DemoControl<ModuleImage> logo { host, {}, "Logo" };
    DemoControl<ModuleEllipse> bezel { host, {}, {} };
    DemoControl<ModuleLED> light { host, {}, "MIDI" };
    DemoControl<ModuleDigitalCounter> voices { host, {}, "Voices" };

    std::atomic<bool> midiArrived { false };
    float logoRadians = 0.0f;
    int shownVoices = -1; ///< What the counter was given last; nothing at first.
};
