#include "../standins/instrument/TraceDrawing.h"
#include "Instance.h"
#include "Target.h"
#include "Waiting.h"

#include "controls/display/PSCanvas.h"

#include <controls/ModuleCanvas.h>

#include <cmath>

MEASUREMENT (DrawingTheScopesTrace)
{
    // What the scope shows of a chord of eight notes, 196 values over 20 ms, in a picture of the scope's size; one
    // trace after another, as the sound moves on between ticks.
    constexpr int width = 178, height = 102, numValues = 196, numTraces = 16;
    std::vector<std::vector<float>> traces (numTraces, std::vector<float> (numValues));

    for (int trace = 0; trace < numTraces; ++trace)
        for (int i = 0; i < numValues; ++i)
            for (int note = 60; note < 68; ++note)
                traces[(size_t) trace][(size_t) i] += 0.05f
                                                      * (float) std::sin (juce::MathConstants<double>::twoPi
                                                                          * juce::MidiMessage::getMidiNoteInHertz (note)
                                                                          * (i * 0.02 / numValues + trace * 0.05));

    juce::Image picture (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
    const auto background = juce::Colour (0xff15151f), colour = juce::Colour (0xff3ad6c4);
    TraceDrawing drawing;

    // The fastest of many rounds, as a shared machine slows some of them down.
    const auto seconds = FastestOf (60,
                                    [&]
                                    {
                                        for (const auto& values : traces)
                                            drawing.Draw (picture, values, background, colour, 1.5f);
                                    });

    ReportAtMost ("Drawing the scope's trace of eight notes, as it does 20 times a second", 1e6 * seconds / numTraces,
                  45.0, "us");
}

namespace
{
/** Apart, so that a profile of the row can tell the tick from the picture that it asks for. */
[[gnu::noinline]] void TickTheDemo (Module& module)
{
    module.OnTimer (0);
}

[[gnu::noinline]] void TakeTheScopesPicture (PSCanvas& scope)
{
    // As the canvas's paint asks for it, once the tick has marked it for repainting.
    if (const auto object = scope.GetObject<ModuleCanvas>())
        object->GetImage (0, 0, scope.getWidth(), scope.getHeight());
}

/** The demo started, with a chord of eight notes held past its attack and its decay, to the sustain where a held
    chord spends its time; each tick comes after a tick's worth of sound, 50 ms, played on a thread of its own as the
    audio thread plays it. */
class WithAHeldChord
{
public:
    WithAHeldChord()
    {
        instance.StartDemo();
        DeliverMessages();

        for (auto* control : instance.panel().getChildren())
            if (auto* canvas = dynamic_cast<PSCanvas*> (control); canvas && canvas->GetDisplayName() == "Scope")
                scope = canvas;

        juce::MidiBuffer chord;

        for (int note = 60; note < 68; ++note)
            chord.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);

        instance.RunBlock (chord);

        // Called directly, so that a profile of the timed calls leaves out these first ticks, the attack and the
        // decay among them.
        for (int tick = 0; tick < 20; ++tick)
        {
            PlayATick();
            module().OnTimer (0);

            if (const auto object = scope->GetObject<ModuleCanvas>())
                object->GetImage (0, 0, scope->getWidth(), scope->getHeight());
        }

        DeliverMessages();
    }

    /** The medians, in microseconds, of the tick alone and of the tick with the scope's picture that it asks for.
        Before each tick, the work runs after the sound, outside the time. */
    std::pair<double, double> TimeTicks (int ticks, const std::function<void()>& beforeEach = {})
    {
        std::vector<double> alone, withPicture;

        for (int tick = 0; tick < ticks; ++tick)
        {
            PlayATick();

            if (beforeEach)
                beforeEach();

            const auto start = std::chrono::steady_clock::now();
            TickTheDemo (module());
            const auto ticked = std::chrono::steady_clock::now();
            TakeTheScopesPicture (*scope);
            const auto end = std::chrono::steady_clock::now();

            alone.push_back (std::chrono::duration<double> (ticked - start).count());
            withPicture.push_back (std::chrono::duration<double> (end - start).count());

            // What the tick left for later, as the meters' glides, in the turn of the message loop that follows it.
            DeliverMessages();
        }

        return { 1e6 * Median (alone), 1e6 * Median (withPicture) };
    }

private:
    /** The median, as a shared machine takes some ticks much longer. */
    static double Median (std::vector<double>& seconds)
    {
        const auto middle = seconds.begin() + (std::ptrdiff_t) seconds.size() / 2;
        std::nth_element (seconds.begin(), middle, seconds.end());
        return *middle;
    }

    void PlayATick()
    {
        OnOtherThread (
            [&]
            {
                for (int block = 0; block < 5; ++block)
                    instance.RunBlock();
            });
    }

    Module& module() { return *instance.core().GetStartedModule(); }

    const TemporaryFolders folders;
    Instance instance;
    PSCanvas* scope = nullptr;
};
}

MEASUREMENT (TickWithEightVoices)
{
    WithAHeldChord demo;
    const auto [alone, withPicture] = demo.TimeTicks (400);
    std::fprintf (stderr, "The demo's tick with 8 notes held: %.1f us alone, %.1f us with the scope's picture\n", alone,
                  withPicture);

    // Half of what a whole playing frame may take, the tick with the trace and the logo painted. The same build takes
    // from 15 to 55 us here as a shared machine's load comes and goes, so this catches a tick that costs several times
    // what it does; a profile of this row's two calls tells the finer differences.
    ReportAtMost ("The demo's tick with 8 notes held, with the scope's picture that it asks for", withPicture, 100.0,
                  "us");
}

MEASUREMENT (ColdTickWithEightVoices)
{
    // In the application a tick comes every 50 ms, after the audio, the painting, the display and everything else on
    // the machine have been through the caches, so that its code and data come from memory again.
    WithAHeldChord demo;
    const auto [alone, withPicture] = demo.TimeTicks (200, WriteOverTheCaches);
    std::fprintf (stderr, "The demo's cold tick with 8 notes held: %.1f us alone, %.1f us with the scope's picture\n",
                  alone, withPicture);

    // A cold tick costs several times a hot one, as each cache line and page that it touches is a wait for memory:
    // what counts here is how little of the host and the instrument a tick reaches, more than how many instructions
    // it runs.
    ReportAtMost ("The demo's tick with 8 notes held, cold, with the scope's picture that it asks for", withPicture,
                  200.0, "us");
}
