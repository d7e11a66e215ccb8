#pragma once

#include "DemoControl.h"
#include "Section.h"

#include <controls/ModuleKeyboard.h>
#include <controls/ModuleRangeControl.h>

/** Five octaves of keys, which play the instrument and show what comes by MIDI. The range above them chooses the
    keys that sound. */
class KeyboardSection final : public Section
{
public:
    explicit KeyboardSection (Context& context)
        : host (context.host), play (context.play), woken (context.woken), keys (host, "Keys", "Keys")
    {
        const auto handle = host.ModuleKeyboard_CreateKeyboardGUIObject (&keys, (int) KeyboardOrientation::horizontal);

        host.ModuleComponent_SetSkin (handle, "keys");
        host.ModuleKeyboard_SetKeyRange (handle, lowestKey, highestKey);
        keys.Place (Grid::keyboard.withTrimmedTop (28).withTrimmedBottom (8).withSizeKeepingCentre (901, 64));

        for (int note = lowestKey; note <= highestKey; note += 12)
            host.ModuleKeyboard_SetNoteText (handle, note, ("C" + std::to_string (note / 12 - 1)).c_str());

        // Its track is as wide as the keys, with room on either side for the names of the first and the last.
        host.ModuleRangeControl_CreateRangeControlGUIObject (&zone);
        host.ModuleComponent_SetSkin (zone.handle, "keys");
        host.ModuleRangeControl_SetMinMaxRange (zone.handle, lowestKey, highestKey);
        host.ModuleRangeControl_CreateKeyboardValuesForRange (zone.handle, 0);
        zone.Place ({ Grid::keyboard.getX() + 1, Grid::keyboard.getY() + 5, Grid::keyboard.getWidth() - 2, 20 });
        host.ModuleRangeControl_BuildSnapMapFromKeyboard ((int) zone.handle, (int) handle);
    }

    int OnMessage (ModuleComponent* control, int code, std::int64_t note, int, int, double, void*) override
    {
        using namespace ModuleNotifications;

        if (control == &zone && code == rangeChanged)
        {
            int start = lowestKey, end = highestKey;
            host.ModuleRangeControl_GetCurrentRange (zone.handle, start, end);
            firstSounding = start;
            lastSounding = end;
        }
        else if (control == &keys && (code == keyboardNoteOn || code == keyboardNoteOff))
        {
            fifo.write (1).forEach (
                [&] (int index) {
                    played[(size_t) index] = { (int) note, code == keyboardNoteOn };
                });
            woken = true;
        }
        else if (code == reset)
            host.ModuleKeyboard_SetAllNotesOff (keys.handle, 0);

        return 0;
    }

    bool OnMidi (juce::MidiMessage& message) override
    {
        if (isPlayingOwnKeys)
            return IsSounding (message);

        if (message.isNoteOn())
            host.ModuleKeyboard_SetNoteOn (keys.handle, message.getChannel(), message.getNoteNumber(), 1.0f);
        else if (message.isNoteOff())
            host.ModuleKeyboard_SetNoteOff (keys.handle, message.getChannel(), message.getNoteNumber(), 0.0f);

        return IsSounding (message);
    }

    /** Audio thread, before the synthesizer renders a sample at which the instrument was woken: the keys played since
        sound on it, as a note that comes by MIDI does. */
    void PlayWaitingNotes()
    {
        if (fifo.getNumReady() == 0)
            return;

        const juce::ScopedValueSetter playing (isPlayingOwnKeys, true);

        fifo.read (fifo.getNumReady())
            .forEach (
                [this] (int index)
                {
                    const auto [note, isOn] = played[(size_t) index];
                    play (juce::MidiMessage::noteOn (1, note, isOn ? velocity : 0.0f));
                });
    }

private:
    /** A key outside the range still shows, but starts no note. */
    bool IsSounding (const juce::MidiMessage& message) const
    {
        return ! message.isNoteOn()
               || juce::isPositiveAndNotGreaterThan (message.getNoteNumber() - firstSounding,
                                                     lastSounding - firstSounding);
    }

    static constexpr int lowestKey = 36;
    static constexpr int highestKey = 96;
    static constexpr float velocity = 0.75f;

    PSHost& host;
    const std::function<void (juce::MidiMessage)>& play;
    std::atomic<bool>& woken;
    DemoControl<ModuleKeyboard> keys;
    DemoControl<ModuleRangeControl> zone { host, "KeyRange", "Key Range" };
    std::atomic<int> firstSounding { lowestKey }, lastSounding { highestKey };

    /** From the message thread to the audio thread: a note, and whether it starts. */
    std::array<std::pair<int, bool>, 512> played;
    juce::AbstractFifo fifo { (int) played.size() };

    bool isPlayingOwnKeys = false;
};
