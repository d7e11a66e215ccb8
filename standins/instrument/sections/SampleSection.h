#pragma once

#include "Caption.h"
#include "Section.h"

#include <controls/ModuleSoundView.h>

/** A chime, which plays from where its waveform was clicked, and then rests at its start. */
class SampleSection final : public Section
{
public:
    explicit SampleSection (Context& context) : host (context.host), view (host)
    {
        host.ModuleSoundView_CreateSoundViewObject (&view, true, 1);
        SetColour (host, &PSHost::ModuleSoundView_SetBackColor, view.handle, Palette::well);
        SetColour (host, &PSHost::ModuleSoundView_SetUnplayedColor, view.handle, Palette::dimText);
        SetColour (host, &PSHost::ModuleSoundView_SetPlayedColor, view.handle, Palette::accent);
        SetColour (host, &PSHost::ModuleSoundView_SetPlayIndicatorColor, view.handle, Palette::secondAccent);
        host.ModuleSound_LoadFromResource (view.handle, "chime");
        view.Place (Grid::InsideOf (Grid::sample));
    }

    bool WantsAudio() const override { return true; }
    void Prepare (double sampleRate) override { host.ModuleSound_SetOutputSampleRate (view.handle, sampleRate); }

    void Process (ModuleFrame& frame) override
    {
        if (! view.isPlaying)
            return;

        float left = 0.0f, right = 0.0f;

        if (host.ModuleSound_ReadSamples (view.handle, 1, &left, &right) == 0)
            hasEnded = true;

        frame.output[0] += gain * left;
        frame.output[1] += gain * right;
    }

    void OnTick() override
    {
        if (hasEnded.exchange (false) && view.isPlaying)
        {
            host.ModuleSound_Stop (view.handle);
            host.ModuleSound_SeekTo (view.handle, 0);
        }
        else if (! view.isPlaying && host.ModuleSound_CurrentOffset (view.handle) > 0)
        {
            // The view tells nobody of a click: it only moves the read position away from the start, where it rests.
            host.ModuleSound_Play (view.handle, false);
        }
    }

private:
    static constexpr float gain = 0.4f;

    struct View final : DemoControl<ModuleSoundView>
    {
        explicit View (PSHost& owner) : DemoControl (owner, "Sample", "Sample") {}

        void OnEvent (int code, int, int, int, void*, double) override
        {
            isPlaying = code == ModuleEvents::soundStarted;
        }

        std::atomic<bool> isPlaying { false };
    };

    PSHost& host;
    View view;
    std::atomic<bool> hasEnded { false };
};
