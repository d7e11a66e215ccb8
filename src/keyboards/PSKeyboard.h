#pragma once

#include "app/PSMidiMessageListener.h"
#include "controls/framework/PanelControl.h"
#include "keyboards/MyKeyboardComponent.h"

/** The piano keyboard control.

    What the user plays goes to the MIDI sink, if there is one, and to the module. What the module sets is only shown,
    and reported back to it. Message thread, unless an operation says otherwise.
*/
class PSKeyboard final : public PanelControl<juce::Component>,
                         public juce::SettableTooltipClient,
                         public PanelKeyboardListener
{
public:
    PSKeyboard (PSCore* instance, MyMidiKeyboardComponent::Orientation orientation);

    void SetColors (juce::Colour white, juce::Colour black, juce::Colour separator, juce::Colour mouseOver,
                    juce::Colour keyDown, juce::Colour text, juce::Colour blackKeyText, juce::Colour buttonBackground,
                    juce::Colour arrow, juce::Colour shadow);

    /** Makes them valid notes, of which the second is the higher. */
    void SetKeyRange (int low, int high);
    int GetLowestKey() const { return keyRangeLow; }
    int GetHighestKey() const { return keyRangeHigh; }

    /** Any thread. The notes wait for the message thread, and in steady state nothing is allocated for them. */
    void SetVisualNoteOn (int channel, int note, float velocity) { Queue ({ true, channel, note, velocity }); }
    void SetVisualNoteOff (int channel, int note, float velocity) { Queue ({ false, channel, note, velocity }); }
    void ShowNotesOf (const juce::MidiBuffer& midi);

    /** Any thread. At once, and as if the user let go. A channel below 1 stands for all. */
    void SetAllNotesOff (int channel);

    void ShowRangeOverlay (int lowNote, int highNote, juce::Colour colour);
    void HideRangeOverlay();
    bool IsShowingRangeOverlay() const { return overlayShowing; }

    void handleNoteOn (MyMidiKeyboardState*, int channel, int note, float velocity) override;
    void handleNoteOff (MyMidiKeyboardState*, int channel, int note, float velocity) override;
    void handleAsyncUpdate() override;

    /** Shows one note, from the lowest at 0 to the highest at 1, in place of all others. */
    void SetComponentNormalized (double proportion, bool, bool, bool, bool) override;

    juce::String WantsSkinType() override { return "keyboard"; }
    void OnLoadSkin (SkinObj& loadedSkin) override { keyboardComponent.OnLoadSkin (loadedSkin); }
    void OnUnloadSkin() override { keyboardComponent.UnloadSkin(); }
    juce::String getTooltip() override { return GetTooltipText(); }
    void resized() override { keyboardComponent.setBounds (getLocalBounds()); }
    void paintOverChildren (juce::Graphics& g) override;

    MyMidiKeyboardState noteState;
    MyKeyboardComponent keyboardComponent;
    PSMidiMessageListener* midiSink = nullptr;

private:
    struct PendingNote
    {
        bool isOn;
        int channel;
        int note;
        float velocity;
    };

    struct Overlay
    {
        int lowNote = 0;
        int highNote = 0;
        juce::Colour colour;

        bool operator== (const Overlay&) const = default;
    };

    void Queue (const PendingNote& note);
    size_t CountPendingNotes() const;
    std::optional<PendingNote> TakePendingNote();
    std::optional<PendingNote> ApplyNextNote();
    void ApplyPendingNotes();
    void PassOn (const juce::MidiMessage& message, int code);
    void TellModule (int code, int note, int velocity = 0, int channel = 0);

    std::atomic<int> keyRangeLow { 0 };
    std::atomic<int> keyRangeHigh { Notes::highest };

    /** Innermost: nothing is called under it. The queue keeps its storage. */
    juce::CriticalSection queueLock;
    std::vector<PendingNote> pendingNotes;

    /** Under the note state's lock: the change that is being made is the module's own, and is not passed on. */
    bool isEcho = false;

    Overlay overlay;
    std::atomic<bool> overlayShowing { false };
};
