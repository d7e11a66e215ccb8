/*
 * Plays one sound from a clickable waveform and mixes it into the output. The tick starts and
 * stops playback, the view's events record whether it runs, and the audio thread reads samples
 * while it does. The end is noticed in Process but handled in OnTick, by way of an atomic flag.
 */
#pragma once

#include "Caption.h"
#include "Section.h"

#include <controls/ModuleSlider.h>
#include <controls/ModuleSoundView.h>

/** A chime, which plays from where its waveform was clicked and then rests at its start, as loud as its fader says. */
class SampleSection final : public Section
{
public:
    explicit SampleSection (Context& context) : host (context.host), view (host, context.woken), fader (host)
    {
        host.ModuleSoundView_CreateSoundViewObject (&view, true, 1);
        SetColour (host, &PSHost::ModuleSoundView_SetBackColor, view.handle, Palette::well);
        SetColour (host, &PSHost::ModuleSoundView_SetUnplayedColor, view.handle, Palette::dimText);
        SetColour (host, &PSHost::ModuleSoundView_SetPlayedColor, view.handle, Palette::accent);
        SetColour (host, &PSHost::ModuleSoundView_SetPlayIndicatorColor, view.handle, Palette::secondAccent);
        host.ModuleSound_LoadFromResource (view.handle, "chime");
        // The 22 trimmed here leave room for the fader, 16 high, and a gap of 6.
        view.Place (Grid::InsideOf (Grid::sample).withTrimmedBottom (22));
    }

    bool WantsAudio() const override { return true; }
    void Prepare (double sampleRate) override { host.ModuleSound_SetOutputSampleRate (view.handle, sampleRate); }

    bool IsAtRest() const override { return ! view.isPlaying.load (std::memory_order_relaxed); }

    void Process (ModuleFrame& frame) override
    {
        if (! view.isPlaying)
            return;

        // Zeros, so that a read that delivers nothing adds silence.
        float left = 0.0f, right = 0.0f;

        if (host.ModuleSound_ReadSamples (view.handle, 1, &left, &right) == 0)
            hasEnded = true;

        const auto gain = (float) fader.level;
        // Added to what the frame already holds: at a level of 0.4, a sample of 0.5 adds 0.2.
        frame.output[0] += gain * left;
        frame.output[1] += gain * right;
    }

    void OnTick() override
    {
        // The flag is cleared even when nothing plays, so that one raised again just before the
        // stop cannot cut off the next playback.
        if (hasEnded.exchange (false) && view.isPlaying)
        {
            host.ModuleSound_Stop (view.handle);
            // Without the return to 0, the next tick would take the leftover position for a click
            // and play again.
            host.ModuleSound_SeekTo (view.handle, 0);
        }
        else if (! view.isPlaying && host.ModuleSound_CurrentOffset (view.handle) > 0)
        {
            // The view tells nobody of a click: it only moves the read position away from the start, where it rests.
            host.ModuleSound_Play (view.handle, false);
        }
    }

private:
    struct Fader final : DemoControl<ModuleSlider>
    {
        explicit Fader (PSHost& owner) : DemoControl (owner, "ChimeLevel", "Chime Level")
        {
            // Level already has its initial value here, as members are initialized before the
            // constructor's body, so the slider starts where the gain does.
            host.ModuleSlider_CreateSliderGUIObject (this, false, 0.0, 1.0, level, 0);
            host.ModuleComponent_SetSkin (handle, "fader");
            Place (Grid::InsideOf (Grid::sample).removeFromBottom (16));
        }

        void OnValueChanged (int, bool, bool, double value) override { level = value; }
        double GetValue() override { return level; }

        std::atomic<double> level { 0.4 };
    };

    struct View final : DemoControl<ModuleSoundView>
    {
        View (PSHost& owner, std::atomic<bool>& wake) : DemoControl (owner, "Sample", "Sample"), woken (wake) {}

        void OnEvent (int code, int, int, int, void*, double) override
        {
            // Any other event counts as not playing. The flag is set before the wake, so an audio
            // thread that sees the wake finds the section no longer at rest.
            isPlaying = code == ModuleEvents::soundStarted;

            if (isPlaying)
                woken = true;
        }

        std::atomic<bool> isPlaying { false };
        std::atomic<bool>& woken;
    };

    PSHost& host;
    View view;
    Fader fader;
    std::atomic<bool> hasEnded { false };
};
