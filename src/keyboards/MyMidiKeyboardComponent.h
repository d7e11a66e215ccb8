#pragma once

#include "keyboards/MyMidiKeyboardState.h"
#include "support/WakingTimer.h"

#include <controls/ModuleKeyboard.h>

#include <juce_gui_basics/juce_gui_basics.h>

/** A piano keyboard that shows a note state, and plays into it from the mouse and from mapped computer keys.

    Change listeners hear when it scrolls to another first key. Message thread, except for the two note callbacks.
*/
class MyMidiKeyboardComponent : public juce::Component,
                                public MyMidiKeyboardStateListener,
                                public juce::ChangeBroadcaster
{
public:
    using Orientation = KeyboardOrientation;

    enum ColourIds
    {
        whiteNoteColourId = 0x1005000,
        blackNoteColourId,
        keySepLineColourId,
        mouseOverColourId,
        keyDownOverColourId,
        textLabelColourId,
        keyShadowColourId,
        upDownButtonBackColourId = 0x1004000,
        upDownButtonArrowColourId
    };

    struct KeySizes
    {
        float whiteKeyWidth = 16.0f;      ///< Pixels.
        float blackKeyWidthRatio = 0.7f;  ///< Of a white key's width.
        float blackKeyLengthRatio = 0.7f; ///< Of the keyboard's depth.

        bool operator== (const KeySizes&) const = default;
    };

    MyMidiKeyboardComponent (MyMidiKeyboardState& state, Orientation initialOrientation);
    ~MyMidiKeyboardComponent() override;

    //==================================================================================================================
    // Layout

    /** An unknown orientation is horizontal. */
    void SetOrientation (Orientation newOrientation);
    bool IsHorizontal() const { return orientation == Orientation::horizontal; }

    void SetKeySizes (KeySizes newSizes);
    KeySizes GetKeySizes() const { return sizes; }

    /** The two notes are valid and in order. */
    void SetAvailableRange (int low, int high);
    void SetScrollButtonsVisible (bool visible) { ChangeLayout (showArrowButtons, visible); }
    void SetScrollButtonWidth (int pixels) { ChangeLayout (scrollButtonWidth, pixels); }
    void SetFirstVisibleKey (float note);

    /** Along the keyboard, from note 0. */
    virtual juce::Range<float> getKeyPosition (int note, float width) const;

    /** In the component, for a valid note. */
    juce::Rectangle<float> GetKeyRectangle (int note) const;

    /** Takes a distance along the scrolled keys and a depth. The share is 0 at the key's back and 1 at its front. */
    int remappedXYToNote (juce::Point<float> position, float& velocityShare) const;

    void resized() override;

    //==================================================================================================================
    // Playing

    void SetMidiChannel (int channel);
    void SetVelocity (float newVelocity, bool fromMousePosition);

    /** The key plays the note that lies so many semitones above the base octave's C. */
    void setKeyPressForNote (const juce::KeyPress& key, int offset);
    void removeKeyPressForNote (int offset);
    void ClearKeyMappings();
    void SetKeyPressBaseOctave (int octave);

    /** The notes of the lowest and the highest mapped key. */
    std::pair<int, int> GetMappedNotes() const;

    bool IsHeldByUser (int channel, int note) const;
    void ReleaseComputerKeys();
    bool IsAnyComputerKeyDown() const { return std::find (keysDown.begin(), keysDown.end(), true) != keysDown.end(); }

    /** Releases what the mouse holds as well. */
    void resetAnyKeysInUse();
    void updateNoteUnderMouse (juce::Point<float> position, bool isDown, int finger);

    void mouseEnter (const juce::MouseEvent& event) override { mouseMove (event); }
    void mouseExit (const juce::MouseEvent& event) override { mouseMove (event); }
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool) override;
    void focusLost (FocusChangeType) override { resetAnyKeysInUse(); }

    //==================================================================================================================
    // Painting

    void handleNoteOn (MyMidiKeyboardState*, int, int note, float) override { RepaintNoteLater (note); }
    void handleNoteOff (MyMidiKeyboardState*, int, int note, float) override { RepaintNoteLater (note); }
    /** Every 50 ms while a computer key is held or a note changed; answers whether either was so. */
    bool CheckKeysAndNotes();

    void repaintNote (int note);
    void paint (juce::Graphics& g) override;
    void colourChanged() override;

    std::atomic<int> octaveForMiddleC { 3 };

protected:
    static constexpr int noNote = -1;

    virtual void paintBackground (juce::Graphics& g);
    virtual void drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                                juce::Colour lineColour, juce::Colour textColour, int nextWhiteNote);
    virtual void drawBlackNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                                juce::Colour fillColour);
    virtual juce::String getWhiteNoteText (int note);
    virtual void drawUpDownButton (juce::Graphics& g, int width, int height, bool isOver, bool isDown, bool movesUp);

    /** False keeps the key from being played. */
    virtual bool mouseDownOnKey (int /* note */, const juce::MouseEvent&) { return true; }
    virtual bool mouseDraggedToKey (int /* note */, const juce::MouseEvent&) { return true; }
    virtual void mouseUpOnKey (int /* note */, const juce::MouseEvent&) {}

    /** Any thread. */
    void RepaintNoteLater (int note);

    juce::Colour WithOverlays (juce::Colour colour, bool isDown, bool isOver) const;
    juce::Font GetNoteTextFont() const;
    void DrawWhiteNoteText (int note, juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
    void DrawSeparators (int note, juce::Graphics& g, juce::Colour colour) const;

    /** Null when no computer key plays the note. */
    const juce::KeyPress* GetKeyPressOf (int note) const;

    MyMidiKeyboardState& keyboardState;
    Orientation orientation = Orientation::horizontal;
    int rangeLow = 0;
    int rangeHigh = Notes::highest;

private:
    class UpDownButton;

    struct KeyMapping
    {
        juce::KeyPress key;
        int offset;
    };

    static constexpr size_t maxFingers = 32;

    template <typename Value>
    void ChangeLayout (Value& setting, Value value)
    {
        if (std::exchange (setting, value) != value)
            resized();
    }

    float GetDepth() const { return (float) (IsHorizontal() ? getHeight() : getWidth()); }
    int GetLength() const { return IsHorizontal() ? getWidth() : getHeight(); }
    float GetBlackKeyLength() const { return sizes.blackKeyLengthRatio * GetDepth(); }
    juce::Range<float> GetSpan (int note) const;

    /** The area that lies so far along the keyboard and so far from the backs of the keys. */
    juce::Rectangle<float> ToArea (juce::Range<float> along, juce::Range<float> depth) const;
    void PlaceScrollButtons();
    void ScrollToFirstVisibleKey();
    void ScrollByOctave (int direction);

    int NoteAt (juce::Point<float> position, float& velocityShare);
    int NoteAt (juce::Point<float> position);
    int NoteOf (const KeyMapping& mapping) const;
    bool IsPressedByMouse (int note) const;
    bool SetComputerKey (int note, bool isDown);
    /** Answers whether a computer key is still held. */
    bool ReleaseLiftedKeys();

    void PaintKeys (juce::Graphics& g, bool black);
    void PaintEdges (juce::Graphics& g) const;

    KeySizes sizes;
    float firstVisibleKey = 48.0f; ///< Fractional while the wheel scrolls.
    float scrollOffset = 0.0f;     ///< Pixels from the first key of the range to the first visible one.
    bool showArrowButtons = true;
    int scrollButtonWidth = 12;
    const std::unique_ptr<UpDownButton> scrollDownButton, scrollUpButton;

    int midiChannel = 1;
    float velocity = 1.0f;
    bool velocityFromMousePosition = true;
    std::array<int, maxFingers> hoverNotes {}, pressedNotes {}; ///< By mouse input source.

    std::vector<KeyMapping> mappedKeys;
    int keyPressBaseOctave = 6;
    std::array<bool, Notes::count> keysDown {}; ///< Held by computer keys.

    std::array<std::atomic<bool>, Notes::count> changedNotes {};
    std::atomic<bool> noteStateChanged { false };
    WakingTimer checkTimer;
};
