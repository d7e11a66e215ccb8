#pragma once

#include "DemoControl.h"
#include "Section.h"

#include <controls/ModuleButton.h>
#include <controls/ModuleToggle.h>

#include <bitset>

/** In the header: Hold keeps the notes sounding after their keys are let go, and Panic silences every voice. */
class PerformanceSection final : public Section
{
public:
    explicit PerformanceSection (Context& context)
        : host (context.host), synth (context.synth), play (context.play), panic (host, context.woken)
    {
        host.ModuleToggle_CreateToggleGUIObject (&hold, false, 0);
        host.ModuleComponent_SetSkin (hold.handle, "latch");
        Label (hold.handle, "HOLD");
        host.ModuleToggle_SetToggledOverlayStateTextColor (hold.handle, 18, 14, 23, 255, 0);
        hold.Place (Slot (452));

        host.ModuleButton_CreateButtonGUIObject (&panic);
        host.ModuleComponent_SetSkin (panic.handle, "push");
        host.ModuleComponent_SetDoNotSaveInPresets (panic.handle);
        Label (panic.handle, "PANIC");
        host.ModuleButton_SetOverlayStateTextColor (panic.handle, juce::Colour (Palette::well), 2);
        panic.Place (Slot (528));
    }

    bool OnMidi (juce::MidiMessage& message) override
    {
        // A press that still waits was made before the event, which it must not silence.
        TakePanic();

        if (! message.isNoteOff() || ! hold.isOn)
            return true;

        held.set ((size_t) message.getNoteNumber());
        return false;
    }

    bool WantsAudio() const override { return true; }

    bool IsAtRest() const override { return ! panic.wasPressed.load (std::memory_order_relaxed) && held.none(); }

    /** Panic is not asked for here: a press wakes the instrument, which takes it at the sample that it wakes on. */
    void Process (ModuleFrame&) override
    {
        if (held.none() || hold.isOn)
            return;

        ReleaseHeld();
    }

    /** Audio thread: silences the voices if Panic has been pressed since last asked. */
    void TakePanic()
    {
        if (panic.wasPressed.load (std::memory_order_relaxed) && panic.wasPressed.exchange (false))
        {
            held.reset();
            synth.Silence();
        }
    }

private:
    /** Out of the way of the samples that have nothing to release, which are nearly all of them. */
    [[gnu::noinline]] void ReleaseHeld()
    {
        for (int note = 0; note < (int) held.size(); ++note)
            if (held.test ((size_t) note))
                play (juce::MidiMessage::noteOff (1, note));

        held.reset();
    }

    static Grid::Area Slot (int x) { return { Grid::header.getX() + x, Grid::header.getCentreY() - 11, 64, 22 }; }

    void Label (Handle handle, const char* text)
    {
        host.ModuleButton_SetOverlayText (handle, text);
        host.ModuleButton_SetOverlayTextFont (handle, "Arial", 11, true, false);
        host.ModuleButton_SetOverlayTextColor (handle, juce::Colour (Palette::text));
        host.ModuleButton_ShowOverlay (handle, true);
    }

    struct Hold final : DemoControl<ModuleToggle>
    {
        using DemoControl::DemoControl;

        void OnValueChanged (int, bool, bool, double value) override { isOn = value >= 0.5; }
        double GetValue() override { return isOn ? 1.0 : 0.0; }

        std::atomic<bool> isOn { false };
    };

    struct Panic final : DemoControl<ModuleButton>
    {
        Panic (PSHost& owner, std::atomic<bool>& wake) : DemoControl (owner, {}, "Panic"), woken (wake) {}

        void OnValueChanged (int, bool, bool, double value) override
        {
            if (value >= 0.5)
            {
                wasPressed = true;
                woken = true;
            }
        }

        std::atomic<bool> wasPressed { false };
        std::atomic<bool>& woken;
    };

    PSHost& host;
    Synth& synth;
    std::function<void (juce::MidiMessage)> play;

    Hold hold { host, "Hold", "Hold" };
    Panic panic;
    std::bitset<128> held; ///< Audio thread: the notes whose release waits for Hold to go off.
};
