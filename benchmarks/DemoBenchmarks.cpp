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
}

MEASUREMENT (TickWithEightVoices)
{
    const TemporaryFolders folders;
    Instance instance;
    instance.StartDemo();
    DeliverMessages();

    auto& module = *instance.core().GetStartedModule();
    PSCanvas* scope = nullptr;

    for (auto* control : instance.panel().getChildren())
        if (auto* canvas = dynamic_cast<PSCanvas*> (control); canvas && canvas->GetDisplayName() == "Scope")
            scope = canvas;

    juce::MidiBuffer chord;

    for (int note = 60; note < 68; ++note)
        chord.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);

    instance.RunBlock (chord);

    const auto playTick = [&]
    {
        // A tick's worth of sound on a thread of its own, as the audio thread is.
        OnOtherThread (
            [&]
            {
                for (int block = 0; block < 5; ++block)
                    instance.RunBlock();
            });
    };

    // A second of the chord first, past the attack and the decay, to the sustain where a held chord spends its time.
    for (int tick = 0; tick < 20; ++tick)
    {
        playTick();
        TickTheDemo (module);
        TakeTheScopesPicture (*scope);
    }

    DeliverMessages();

    // The median, as a shared machine takes some ticks much longer.
    constexpr int ticks = 400;
    std::vector<double> seconds;

    for (int tick = 0; tick < ticks; ++tick)
    {
        playTick();
        const auto start = std::chrono::steady_clock::now();
        TickTheDemo (module);
        TakeTheScopesPicture (*scope);
        seconds.push_back (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());

        // What the tick left for later, as the meters' glides, in the turn of the message loop that follows it.
        DeliverMessages();
    }

    // Half of what a whole playing frame may take, the tick with the trace and the logo painted. The same build takes
    // from 15 to 55 us here as a shared machine's load comes and goes, so this catches a tick that costs several times
    // what it does; a profile of this row's two calls tells the finer differences.
    std::nth_element (seconds.begin(), seconds.begin() + ticks / 2, seconds.end());
    ReportAtMost ("The demo's tick with 8 notes held, with the scope's picture that it asks for",
                  1e6 * seconds[ticks / 2], 100.0, "us");
}
