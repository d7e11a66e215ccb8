#pragma once

#include "Box.h"
#include "Section.h"
#include "TraceDrawing.h"

#include <controls/ModuleAnalogVUMeter.h>
#include <controls/ModuleCanvas.h>
#include <controls/ModuleScrollbar.h>
#include <controls/ModuleVUMeter.h>

/** The output as a trace, with a number for how much of it is shown, a bar to look back in time with, and as a needle
    and a bar of lights. */
class ScopeSection final : public Section, private DemoControl<ModuleCanvas>
{
public:
    explicit ScopeSection (Context& context) : DemoControl (context.host, {}, "Scope")
    {
        // At the panel's own density: a finer picture would be drawn again at every tick only to be scaled down at
        // every paint.
        host.ModuleCanvas_CreateImageGUIObject (this, 0, 0);
        Place (screen);

        host.ModuleLabel_SetIsNumberEditor (window.handle, true);
        host.ModuleLabel_SetNumberEditorRange (window.handle, 1, 40);
        host.ModuleLabel_SetNumberEditorUsesMouseWheel (window.handle, true);
        host.ModuleLabel_SetEditable (window.handle, false, true);
        host.ModuleLabel_SetNativeText (window.handle, "20");
        host.ModuleComponent_SetDoNotSaveInPresets (window.handle);

        host.ModuleVUMeter_CreateVUMeterGUIObject (&lights);
        host.ModuleComponent_SetSkin (lights.handle, "bar");
        lights.Place ({ screen.getRight() + 6, screen.getY(), 12, screen.getHeight() });

        host.ModuleScrollbar_CreateScrollbarGUIObject (&past, false, false);
        host.ModuleScrollbar_SetRange (past.handle, 0, pastMs);
        SetColour (host, &PSHost::ModuleScrollbar_SetBackgroundColor, past.handle, Palette::well);
        SetColour (host, &PSHost::ModuleScrollbar_SetThumbColor, past.handle, Palette::line);
        host.ModuleScrollbar_SetThumbCornerSize (past.handle, 3.0);
        past.Place ({ screen.getX(), screen.getBottom() + 4, screen.getWidth(), 10 });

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

        // Where the sound ended, rather than a count of the samples since, which every sample would have to move.
        if (! (std::abs (frame.output[0]) < silence))
            soundEnd = next + 1;
    }

    /** Once the whole history is silence, more of it would change no trace by as much as a pixel's shade. */
    bool IsAtRest() const override { return numWritten.load (std::memory_order_relaxed) - soundEnd >= history.size(); }

    void OnTick() override
    {
        const int windowMs = window.ms;
        const auto length = std::min ((size_t) (windowMs * sampleRate / 1000.0), history.size() / 2);
        FitThumbTo (windowMs);

        // With no new samples and the same part of them asked for, the trace and the level would come out as they are.
        const auto looked = Look { numWritten.load(), sampleRate.load(), windowMs, past.start.load() };

        if (looked == lastLook)
            return;

        lastLook = looked;

        // What had been written when the tick looked, so that the level and the trace are taken from the same samples
        // however far the audio thread writes on meanwhile.
        const auto written = looked.written;

        const auto room = history.size() > 2 * length ? history.size() - 2 * length - 1 : 0;
        const auto behindMs = std::max (pastMs - windowMs - past.start.load(), 0);
        auto start = written - length - std::min ((size_t) (behindMs * sampleRate / 1000.0), room);

        // From a rising zero crossing, so that a steady note stands still.
        for (size_t tries = 0; tries < length && ! (At (start - 1) <= 0.0f && At (start) > 0.0f); ++tries)
            --start;

        // The trace may look back, but the lights and the needle show what sounds now: the same spread of samples,
        // from the present's part, in the same order.
        const auto& offsets = SpreadOver (length);
        const auto now = written - length;
        float level = 0.0f;
        bool changed = false;

        for (size_t i = 0; i < trace.size(); ++i)
        {
            level = std::max (level, std::abs (At (now + offsets[i])));
            const auto value = At (start + offsets[i]);
            changed = changed || value != trace[i];
            trace[i] = value;
        }

        // The meters glide to a new value on their own; the same value again would change nothing.
        if (const auto shown = std::min (std::sqrt (level), 1.0f); shown != shownLevel)
        {
            shownLevel = shown;

            for (const auto meter : { needle.handle, lights.handle })
                host.ModuleComponent_UpdateGUIValue (meter, shown, false);
        }

        if (changed)
        {
            pictureIsStale = true;
            host.ModuleCanvas_Invalidate (handle);
        }
    }

private:
    /** About -180 dB, where a delay's repeats count as silence too: waiting for them to end in exact zeros would keep
        the instrument awake for half a minute after a note. */
    static constexpr float silence = 1.0e-9f;

    /** How far the bar looks back. */
    static constexpr int pastMs = 300;

    static constexpr size_t numTraceValues = 196;

    /** The bar's thumb is as long as the trace. One that was at the present stays there. */
    void FitThumbTo (int windowMs)
    {
        if (windowMs == thumbMs)
            return;

        const bool isAtPresent = past.start + thumbMs >= pastMs;
        thumbMs = windowMs;
        host.ModuleScrollbar_SetThumbSize (past.handle, windowMs);

        if (isAtPresent)
        {
            host.ModuleScrollbar_ScrollTo (past.handle, pastMs);
            past.start = pastMs - windowMs;
        }
    }

    struct Past final : DemoControl<ModuleScrollbar>
    {
        using DemoControl::DemoControl;

        void OnEvent (int code, int position, int, int, void*, double) override
        {
            if (code == ModuleEvents::scrolled)
                start = position;
        }

        std::atomic<int> start { pastMs }; ///< Of the part that the trace shows, in milliseconds of the past.
    };

    /** The number of milliseconds that the trace shows, read when the host writes the text, the only time that it
        changes, rather than at every tick through the C library's parser, whose code and tables would come cold. */
    struct Window final : Caption
    {
        using Caption::Caption;

        void OnTextChanged (const char* newText) override { ms = std::atoi (newText); }

        int ms = 0; ///< As the text reads before the host writes one.
    };

    struct Look
    {
        size_t written = 0;
        double sampleRate = 0.0;
        int windowMs = -1, startMs = -1;

        bool operator== (const Look&) const = default;
    };

    float At (size_t index) const { return history[index % history.size()].load (std::memory_order_relaxed); }

    /** i * length / the trace's size for each value i of the trace, the offsets stepped on rather than divided for,
        as a division at every value would cost more than the rest of the tick's work on it; and worked out again only
        for another length, as the tick takes the level and the trace from the same offsets at every tick. */
    const std::array<size_t, numTraceValues>& SpreadOver (size_t length)
    {
        if (length == spreadLength)
            return spread;

        const auto count = trace.size(), step = length / count, extra = length % count;
        size_t offset = 0, rest = 0;

        for (size_t i = 0; i < count; ++i)
        {
            spread[i] = offset;
            offset += step;
            rest += extra;

            if (rest >= count)
            {
                rest -= count;
                ++offset;
            }
        }

        spreadLength = length;
        return spread;
    }

    /** Drawn again only when the trace has changed since, however often the host paints. */
    const juce::Image* GetImage (int, int, int, int) override
    {
        if (std::exchange (pictureIsStale, false))
            traceDrawing.Draw (picture, trace, juce::Colour (Palette::well), juce::Colour (Palette::accent), 1.5f);

        return &picture;
    }

    const Grid::Area screen =
        Grid::scope.withTrimmedTop (Grid::titleHeight).reduced (10).withTrimmedRight (18).withTrimmedBottom (14);
    const Grid::Area dial = Grid::KnobIn (Grid::output, 1).expanded (12, 0);
    const Grid::Area windowArea { Grid::scope.getRight() - 62, Grid::scope.getY() + 4, 30, 16 };

    Box windowWell { host, windowArea, Palette::well, 3 };
    Window window { host, "1", windowArea, { .colour = Palette::accent } };
    Caption unit { host, "ms", windowArea.translated (28, 0), { .colour = Palette::dimText } };
    Caption dialCaption { host, "Level", Caption::Below (dial) };
    DemoControl<ModuleAnalogVUMeter> needle { host, {}, "Level" };
    DemoControl<ModuleVUMeter> lights { host, {}, "Level" };
    Past past { host, {}, "Look Back" };
    int thumbMs = 0;
    float shownLevel = -1.0f; ///< What the meters were last given; none at first.
    Look lastLook;            ///< What the last tick drew the trace and the level from; nothing at first.

    std::atomic<double> sampleRate { 48000.0 };
    std::array<std::atomic<float>, 16384> history {};
    std::atomic<size_t> numWritten { 0 };
    size_t soundEnd = 0; ///< Audio thread: the number of samples written up to the last that was not silence.
    std::array<float, numTraceValues> trace {};
    std::array<size_t, numTraceValues> spread {}; ///< The offsets of the trace's values in its part of the history.
    size_t spreadLength = std::numeric_limits<size_t>::max(); ///< What the offsets were worked out for; none at first.
    bool pictureIsStale = true;
    TraceDrawing traceDrawing;
    juce::Image picture { juce::Image::RGB, screen.getWidth(), screen.getHeight(), true, juce::SoftwareImageType() };
};
