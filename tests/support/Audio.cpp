/*
 * Helpers for checking rendered audio and building MIDI input. PitchOf compares the signal with
 * delayed copies of itself and turns the best delay into a frequency.
 */
#include "Audio.h"

double PitchOf (const juce::AudioBuffer<float>& audio, double sampleRate)
{
    const int length = std::min (audio.getNumSamples(), (int) sampleRate / 4);
    const auto* samples = audio.getReadPointer (0, audio.getNumSamples() - length);
    // Lags are periods in samples: at 48000 Hz they run from 24 to 960, compared over a window of
    // 1920.
    const int shortest = (int) (sampleRate / 2000.0), longest = std::min ((int) (sampleRate / 50.0), length / 2);
    const int window = std::min (length - longest - 1, 2 * longest);

    // How much the signal differs from itself that many samples later.
    const auto difference = [&] (int lag)
    {
        // The tiny starting energy avoids dividing zero by zero: silence gives 0 at every lag,
        // never a dip, so the result is 0.0.
        double sum = 0.0, energy = 1.0e-20;

        for (int i = 0; i < window; ++i)
        {
            sum += juce::square (samples[i] - samples[i + lag]);
            energy += juce::square (samples[i]) + juce::square (samples[i + lag]);
        }

        return sum / energy;
    };

    double before = difference (shortest - 1), here = difference (shortest);

    for (int lag = shortest; lag < longest; ++lag)
    {
        const auto after = difference (lag + 1);

        // The first clear dip wins, because multiples of the period dip too. A parabola through
        // the three points refines it: 0.05, 0.01, 0.03 shift the lag by about 0.17.
        if (here < 0.1 && here < before && here <= after)
            return sampleRate / (lag + 0.5 * (before - after) / (before - 2.0 * here + after));

        before = std::exchange (here, after);
    }

    return 0.0;
}

int FirstSound (const juce::AudioBuffer<float>& audio)
{
    for (int i = 0; i < audio.getNumSamples(); ++i)
        if (audio.getSample (0, i) != 0.0f)
            return i;

    return -1;
}

juce::MidiBuffer MidiAt (int sample, const juce::MidiMessage& message)
{
    juce::MidiBuffer buffer;
    buffer.addEvent (message, sample);
    return buffer;
}

juce::MidiMessage NoteOn (int note, int channel)
{
    return juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100);
}
