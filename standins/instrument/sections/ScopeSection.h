#pragma once

#include "Box.h"
#include "Section.h"

#include <controls/ModuleAnalogVUMeter.h>
#include <controls/ModuleCanvas.h>

/** The output as a trace, with a number for how much of it is shown, and as a needle. */
class ScopeSection final : public Section, private DemoControl<ModuleCanvas>
{
public:
    explicit ScopeSection (Context& context) : DemoControl (context.host, {}, "Scope")
    {
        host.ModuleCanvas_CreateImageGUIObject (this, 0, 0);
        host.ModuleCanvas_SetHighDensity (handle, true);
        Place (screen);

        host.ModuleLabel_SetIsNumberEditor (window.handle, true);
        host.ModuleLabel_SetNumberEditorRange (window.handle, 1, 40);
        host.ModuleLabel_SetNumberEditorUsesMouseWheel (window.handle, true);
        host.ModuleLabel_SetEditable (window.handle, false, true);
        host.ModuleLabel_SetNativeText (window.handle, "20");
        host.ModuleComponent_SetDoNotSaveInPresets (window.handle);

        host.ModuleAnalogVUMeter_CreateAnalogVUMeterGUIObject (&needle);
        host.ModuleComponent_SetSkin (needle.handle, "meter");
        needle.Place (dial);
    }

    bool WantsAudio() const override { return true; }
    void Prepare (double newSampleRate) override { sampleRate = newSampleRate; }

    void Process (ModuleFrame& frame) override
    {
        const auto next = numWritten.load (std::memory_order_relaxed);
        history[next % history.size()].store (frame.output[0], std::memory_order_relaxed);
        numWritten.store (next + 1, std::memory_order_relaxed);
    }

    void OnTick() override
    {
        const auto length = std::min ((size_t) (std::atoi (window.text) * sampleRate / 1000.0), history.size() / 2);
        auto start = numWritten - length;

        // From a rising zero crossing, so that a steady note stands still.
        for (size_t tries = 0; tries < length && ! (At (start - 1) <= 0.0f && At (start) > 0.0f); ++tries)
            --start;

        const auto before = trace;
        float peak = 0.0f;

        for (size_t i = 0; i < trace.size(); ++i)
            peak = std::max (peak, std::abs (trace[i] = At (start + i * length / trace.size())));

        host.ModuleComponent_UpdateGUIValue (needle.handle, std::min (std::sqrt (peak), 1.0f), false);

        if (trace != before)
            host.ModuleCanvas_Invalidate (handle);
    }

private:
    float At (size_t index) const { return history[index % history.size()].load (std::memory_order_relaxed); }

    const juce::Image* GetImage (int, int, int, int) override
    {
        const auto area = picture.getBounds().toFloat();
        juce::Path path;
        path.startNewSubPath (0.0f, area.getCentreY());

        for (size_t i = 0; i < trace.size(); ++i)
            path.lineTo (area.getWidth() * (float) i / (float) (trace.size() - 1),
                         area.getCentreY() - trace[i] * area.getHeight());

        juce::Graphics g (picture);
        g.fillAll (juce::Colour (Palette::well));
        g.setColour (juce::Colour (Palette::accent));
        g.strokePath (path, juce::PathStrokeType (3.0f, juce::PathStrokeType::beveled));
        return &picture;
    }

    const Grid::Area screen = Grid::scope.withTrimmedTop (Grid::titleHeight).reduced (10);
    const Grid::Area dial = Grid::KnobIn (Grid::output, 1).expanded (12, 0);
    const Grid::Area windowArea { Grid::scope.getRight() - 62, Grid::scope.getY() + 4, 30, 16 };

    Box windowWell { host, windowArea, Palette::well, 3 };
    Caption window { host, "1", windowArea, { .colour = Palette::accent } };
    Caption unit { host, "ms", windowArea.translated (28, 0), { .colour = Palette::dimText } };
    Caption dialCaption { host, "Level", Caption::Below (dial) };
    DemoControl<ModuleAnalogVUMeter> needle { host, {}, "Level" };

    std::atomic<double> sampleRate { 48000.0 };
    std::array<std::atomic<float>, 16384> history {};
    std::atomic<size_t> numWritten { 0 };
    std::array<float, 196> trace {};
    juce::Image picture { juce::Image::RGB, 2 * screen.getWidth(), 2 * screen.getHeight(), true,
                          juce::SoftwareImageType() };
};
