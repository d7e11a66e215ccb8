/*
 * Turns the computer's keys into notes and actions. keyPressed claims the keys that belong here,
 * while keyStateChanged compares every watched key with its stored isDown and runs onDown or onUp
 * where the two differ. Since a release can be delivered elsewhere, ReleaseLostKeys polls for it
 * while keys are held. The note mapping rests on step and octave, which change together when a
 * step crosses an octave's edge.
 */
#include "keyboards/MTK.h"

#include "gui/GuiManager.h"

namespace
{
/** The black key at an index lies just below the white key at that index. */
constexpr std::string_view typingWhiteKeyAltRow = "asdfghjkl;";
constexpr std::string_view typingBlackKeyRow = "QWERTYUIOP{";
constexpr int mappedSemitones = 18;

// Indexed by digit: 0 turns modulation off, 5 gives 0.55 and 9 gives all of it.
constexpr std::array digitModulations { 0.0f, 0.11f, 0.22f, 0.33f, 0.44f, 0.55f, 0.66f, 0.77f, 0.88f, 1.0f };

juce::KeyPress Typed (char character)
{
    return { character, {}, (juce::juce_wchar) character };
}
}

void MTK::BuildWatchedKeys()
{
    using juce::KeyPress;

    const auto addBendKey = [this] (const KeyPress& key, float direction) {
        watchedKeys.push_back ({ key, [=, this] { GlideTo (direction); }, [this] { GlideTo (0.0f); } });
    };

    // While sustain is locked, neither pressing nor releasing Tab changes it.
    const auto setMomentarySustain = [this] (bool on)
    {
        if (! sustainLocked)
            SetSustain (on);
    };

    addBendKey (Typed ('-'), -1.0f);
    addBendKey (Typed ('+'), 1.0f);
    addBendKey (Typed ('_'), -1.0f);
    addBendKey (Typed ('='), 1.0f);
    addBendKey ({ KeyPress::numberPadSubtract, {}, '-' }, -1.0f);
    addBendKey ({ KeyPress::numberPadAdd, {}, '+' }, 1.0f);

    for (char digit = '0'; const auto modulation : digitModulations)
        watchedKeys.push_back ({ Typed (digit++), [=, this] { SendModulationMessage (modulation); } });

    watchedKeys.push_back ({ Typed ('z'), [this] { ChangeByOctave (-1); } });
    watchedKeys.push_back ({ Typed ('x'), [this] { ChangeByOctave (1); } });
    watchedKeys.push_back ({ Typed ('c'), [this] { ChangeByStep (-1); } });
    watchedKeys.push_back ({ Typed ('v'), [this] { ChangeByStep (1); } });
    watchedKeys.push_back (
        { KeyPress (KeyPress::tabKey), [=] { setMomentarySustain (true); }, [=] { setMomentarySustain (false); } });
    // Toggles sustain and stores the new state as the lock, so a second press both ends the notes
    // and gives Tab its effect back.
    watchedKeys.push_back ({ { KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0 },
                             [this] { SetSustain (sustainLocked = ! keys.IsSustaining()); } });
}

bool MTK::HearsKeys() const
{
    // A text field keeps the keys that go down to itself, but lets through those that come up.
    return ! IsSuspended() && gui.hasKeyboardFocus (true) && ! FocusIsInTextField();
}

bool MTK::FocusIsInTextField() const
{
    // A component keeps its class for life, and one that is gone no longer matches.
    if (auto* focused = getCurrentlyFocusedComponent(); focused == nullptr || focused != lastFocused.getComponent())
    {
        // A null focus is looked up anew each time, because the pointer to a deleted component
        // also reads as null and would match a stale answer.
        lastFocused = focused;
        lastFocusedIsTextField = dynamic_cast<juce::TextEditor*> (focused) != nullptr;
    }

    return lastFocusedIsTextField;
}

bool MTK::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    return HearsKeys()
           && (keys.keyPressed (key)
               || std::any_of (watchedKeys.begin(), watchedKeys.end(),
                               [&] (const WatchedKey& watched) { return watched.key == key; }));
}

bool MTK::keyStateChanged (bool isKeyDown, juce::Component*)
{
    if (! HearsKeys())
        return false;

    bool anyChanged = keys.keyStateChanged (isKeyDown);

    // Runs from the last entry to the first, so Shift+Tab settles sustainLocked before plain Tab
    // reads it in the same pass.
    for (auto watched = watchedKeys.rbegin(); watched != watchedKeys.rend(); ++watched)
        anyChanged |= SetWatchedKey (*watched, watched->key.isCurrentlyDown());

    if (isKeyDown)
        lostKeysTimer.Wake();

    return anyChanged;
}

bool MTK::SetWatchedKey (WatchedKey& watched, bool isDown)
{
    // Only a change counts, so the repeats of a held key don't run its action again.
    if (std::exchange (watched.isDown, isDown) == isDown)
        return false;

    if (const auto& action = isDown ? watched.onDown : watched.onUp)
        action();

    return true;
}

// The release of a key goes to wherever the focus is by then, which may be a menu or another application.
bool MTK::ReleaseLostKeys()
{
    const bool hearsKeys = HearsKeys();

    if (! hearsKeys)
        keys.ReleaseComputerKeys();

    // Compares key codes without modifiers: letting go of Shift while Tab stays down is no lost
    // release.
    for (auto& watched : watchedKeys)
        if (watched.isDown && ! (hearsKeys && juce::KeyPress::isKeyCurrentlyDown (watched.key.getKeyCode())))
            SetWatchedKey (watched, false);

    return keys.IsAnyComputerKeyDown()
           || std::any_of (watchedKeys.begin(), watchedKeys.end(), [] (const WatchedKey& key) { return key.isDown; });
}

void MTK::ReleaseEverything()
{
    keys.resetAnyKeysInUse();

    for (auto& watched : watchedKeys)
        SetWatchedKey (watched, false);

    // Comes after the watched keys, whose onUp may have started a glide to the centre. This stops
    // it and centres the bend at once.
    JumpTo (0.0f);
}

void MTK::SetUpKeyMapping (int newStep)
{
    step = newStep;
    keys.ClearKeyMappings();
    size_t whiteIndex = 0;

    // With step 0, C gets a, C sharp gets W (index 1, as a is used up) and D gets s. The 18
    // semitones then hold eleven white notes for ten keys, so the last F stays without one.
    for (int semitone = step; semitone < step + mappedSemitones; ++semitone)
    {
        if (Notes::IsBlack (semitone))
            keys.setKeyPressForNote (juce::KeyPress (typingBlackKeyRow[whiteIndex]), semitone);
        else if (whiteIndex < typingWhiteKeyAltRow.size())
            keys.setKeyPressForNote (juce::KeyPress (typingWhiteKeyAltRow[whiteIndex++]), semitone);
    }
}

void MTK::SetOctave (int newOctave)
{
    octave = newOctave;
    keys.SetKeyPressBaseOctave (octave);
    EnsureKeyboardKeysAreVisible();
    repaint();
}

void MTK::ChangeByOctave (int delta)
{
    SetOctave (juce::jlimit (0, highestOctave, octave + delta));
}

void MTK::ChangeByStep (int delta)
{
    const int lowestNote = octave * Notes::perOctave + step + delta;

    // Tested before dividing, since -1 / 12 rounds to octave 0. From octave 5 and step 11, one
    // step up gives note 72, which is octave 6 and step 0.
    if (lowestNote < 0 || lowestNote / Notes::perOctave > highestOctave)
        return;

    // The mapping goes first, because SetOctave scrolls to the notes that are mapped by then.
    SetUpKeyMapping (lowestNote % Notes::perOctave);
    SetOctave (lowestNote / Notes::perOctave);
}
