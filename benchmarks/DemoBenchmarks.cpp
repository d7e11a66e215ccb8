#include "../standins/instrument/TraceDrawing.h"
#include "Target.h"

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
