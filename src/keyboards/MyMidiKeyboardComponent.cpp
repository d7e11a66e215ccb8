/*
 * Lays out the keys, scrolls them and finds the note at a position. Geometry is worked out as a
 * distance along the keyboard and a depth from the backs of the keys, and ToArea alone turns that
 * into component coordinates for each orientation. Changes to size, range, orientation or scroll
 * position end in resized, which derives the scroll offset and the buttons afresh. Painting and
 * mouse handling then read the same spans, so they agree on where a key lies. A periodic check
 * releases lifted computer keys and repaints changed notes.
 */
#include "keyboards/MyMidiKeyboardComponent.h"

namespace
{
constexpr int checkIntervalMs = 50;
constexpr int whiteKeysPerOctave = 7;
constexpr std::string_view defaultKeys = "awsedftgyhujkolp;";

/** A key starts at a white key's left edge, less a part of a black key's width. */
struct KeyStart
{
    float whiteKeys, blackKeys;
};

constexpr std::array<KeyStart, Notes::perOctave> keyStarts { { { 0, 0 },
                                                               { 1, 0.6f },
                                                               { 1, 0 },
                                                               { 2, 0.4f },
                                                               { 2, 0 },
                                                               { 3, 0 },
                                                               { 4, 0.7f },
                                                               { 4, 0 },
                                                               { 5, 0.5f },
                                                               { 5, 0 },
                                                               { 6, 0.3f },
                                                               { 6, 0 } } };

/** Vertical keyboards face left or right; anything else is laid out horizontally. */
KeyboardOrientation Supported (KeyboardOrientation orientation)
{
    const bool isVertical = orientation == KeyboardOrientation::verticalFacingLeft
                            || orientation == KeyboardOrientation::verticalFacingRight;
    return isVertical ? orientation : KeyboardOrientation::horizontal;
}
}

// Passes clicks and painting on to the keyboard. Since the owner's drawing method is virtual, a
// derived keyboard can change the arrows without a button class of its own.
class MyMidiKeyboardComponent::UpDownButton final : public juce::Button
{
public:
    UpDownButton (MyMidiKeyboardComponent& keyboard, int direction) : Button ({}), owner (keyboard), delta (direction)
    {
    }

private:
    void clicked() override { owner.ScrollByOctave (delta); }

    void paintButton (juce::Graphics& g, bool over, bool down) override
    {
        owner.drawUpDownButton (g, getWidth(), getHeight(), over, down, delta > 0);
    }

    using Button::clicked;

    MyMidiKeyboardComponent& owner;
    const int delta;
};

MyMidiKeyboardComponent::MyMidiKeyboardComponent (MyMidiKeyboardState& state, Orientation initialOrientation)
    : keyboardState (state), orientation (Supported (initialOrientation)),
      scrollDownButton (std::make_unique<UpDownButton> (*this, -1)),
      scrollUpButton (std::make_unique<UpDownButton> (*this, 1)),
      checkTimer (checkIntervalMs, [this] { return CheckKeysAndNotes(); })
{
    // Added hidden; resized decides when each button shows.
    addChildComponent (*scrollDownButton);
    addChildComponent (*scrollUpButton);
    checkTimer.RideOn (this);

    // Zero is a valid note, so the zero-filled arrays would claim that each finger is on note 0.
    hoverNotes.fill (noNote);
    pressedNotes.fill (noNote);

    // The position in the text is the semitone offset: 'a' plays the base octave's C, 'w' the C
    // sharp, and the 17th key, ';', the E an octave higher at offset 16.
    for (int offset = 0; const char key : defaultKeys)
        setKeyPressForNote (juce::KeyPress (key), offset++);

    // Named with its class because a virtual call in a constructor can't reach a derived override.
    MyMidiKeyboardComponent::colourChanged();
    setWantsKeyboardFocus (true);
    // Comes last, as note callbacks write to the change flags and wake the timer.
    keyboardState.addListener (this);
}

MyMidiKeyboardComponent::~MyMidiKeyboardComponent()
{
    // Must come before the members go, since a callback uses the flags and the timer.
    keyboardState.removeListener (this);
}

bool MyMidiKeyboardComponent::CheckKeysAndNotes()
{
    const bool anyKeyHeld = ReleaseLiftedKeys();
    // The shared flag is cleared before the scan, and RepaintNoteLater sets it after the note's
    // own flag. If note 60 changes once the scan has passed it, the shared flag is set again and
    // the next check repaints it.
    const bool anyNoteChanged = noteStateChanged.exchange (false);

    if (anyNoteChanged)
        for (int note = 0; note < Notes::count; ++note)
            if (changedNotes[(size_t) note].exchange (false))
                repaintNote (note);

    return anyKeyHeld || anyNoteChanged;
}

void MyMidiKeyboardComponent::SetOrientation (Orientation newOrientation)
{
    ChangeLayout (orientation, Supported (newOrientation));
}

void MyMidiKeyboardComponent::SetKeySizes (KeySizes newSizes)
{
    // One infinite or NaN member makes the sum non-finite, so a single test covers all three. A
    // NaN would also never equal itself, and each call would lay out again.
    if (std::isfinite (newSizes.whiteKeyWidth + newSizes.blackKeyWidthRatio + newSizes.blackKeyLengthRatio))
        ChangeLayout (sizes, newSizes);
}

void MyMidiKeyboardComponent::SetAvailableRange (int low, int high)
{
    if (low == rangeLow && high == rangeHigh)
        return;

    rangeLow = low;
    rangeHigh = high;
    // Clamped before resized, which starts from this key: a range of 60 to 72 moves a first key of
    // 48 to 60.
    firstVisibleKey = juce::jlimit ((float) low, (float) high, firstVisibleKey);
    resized();
}

void MyMidiKeyboardComponent::SetFirstVisibleKey (float note)
{
    note = juce::jlimit ((float) rangeLow, (float) rangeHigh, note);

    // Listeners hear of whole keys only: 48.2 to 48.9 is silent, 48.9 to 49 is not. The message is
    // delivered asynchronously, so they see the value set below.
    if ((int) note != (int) firstVisibleKey)
        sendChangeMessage();

    ChangeLayout (firstVisibleKey, note);
}

void MyMidiKeyboardComponent::ScrollByOctave (int direction)
{
    const auto first = (int) firstVisibleKey;
    // Goes to the nearest C in that direction. From 50, down gives 49 / 12 = 4, note 48, and up
    // gives 5, note 60. From 48, the minus one makes down reach 36 instead of staying put.
    const int octave = direction < 0 ? (first - 1) / Notes::perOctave : first / Notes::perOctave + 1;
    SetFirstVisibleKey ((float) (octave * Notes::perOctave));
}

void MyMidiKeyboardComponent::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Facing left, low notes are at the top, so turning the wheel up must lower the first key; in
    // the other layouts it raises it.
    auto amount = orientation == Orientation::verticalFacingLeft ? wheel.deltaY : -wheel.deltaY;

    if (IsHorizontal() && wheel.deltaX != 0.0f)
        amount = wheel.deltaX;

    // The fraction is kept so that small wheel steps add up. A deltaY of 0.25 at width 16 moves a
    // horizontal keyboard from 48 to 52.
    SetFirstVisibleKey (firstVisibleKey - amount * sizes.whiteKeyWidth);
}

juce::Range<float> MyMidiKeyboardComponent::getKeyPosition (int note, float width) const
{
    const auto inOctave = keyStarts[(size_t) (note % Notes::perOctave)];
    const int octaveStart = note / Notes::perOctave * whiteKeysPerOctave;
    // At width 16 and black ratio 0.7, note 61 starts at 35 * 16 + (1 - 0.6 * 0.7) * 16 = 569.28
    // and ends 11.2 later, at 580.48, so it overlaps both neighbours.
    const auto start =
        (float) octaveStart * width + (inOctave.whiteKeys - inOctave.blackKeys * sizes.blackKeyWidthRatio) * width;

    return { start, start + (Notes::IsBlack (note) ? sizes.blackKeyWidthRatio * width : width) };
}

juce::Range<float> MyMidiKeyboardComponent::GetSpan (int note) const
{
    // Moves the range's first key to 0, then takes off the scrolling. While scrollOffset is 0, the
    // spans are plain distances from the start of the range.
    const auto origin = scrollOffset + getKeyPosition (rangeLow, sizes.whiteKeyWidth).getStart();
    return getKeyPosition (note, sizes.whiteKeyWidth) - origin;
}

juce::Rectangle<float> MyMidiKeyboardComponent::ToArea (juce::Range<float> along, juce::Range<float> depth) const
{
    // Facing left, the backs of the keys are at the right edge: in a width of 100, a depth of 0 to
    // 70 covers x 30 to 100. Facing right, the backs are at the left and low notes at the bottom.
    if (orientation == Orientation::verticalFacingLeft)
        return { (float) getWidth() - depth.getEnd(), along.getStart(), depth.getLength(), along.getLength() };

    if (orientation == Orientation::verticalFacingRight)
        return { depth.getStart(), (float) getHeight() - along.getEnd(), depth.getLength(), along.getLength() };

    return { along.getStart(), depth.getStart(), along.getLength(), depth.getLength() };
}

juce::Rectangle<float> MyMidiKeyboardComponent::GetKeyRectangle (int note) const
{
    return ToArea (GetSpan (note), { 0.0f, Notes::IsBlack (note) ? GetBlackKeyLength() : GetDepth() });
}

int MyMidiKeyboardComponent::remappedXYToNote (juce::Point<float> position, float& velocityShare) const
{
    // Black keys lie on top, so they are tried first and passed over when the position is deeper
    // than they reach.
    for (const bool black : { true, false })
    {
        const auto keyLength = black ? GetBlackKeyLength() : GetDepth();

        if (black && position.y >= keyLength)
            continue;

        for (int note = rangeLow; note <= rangeHigh; ++note)
        {
            if (Notes::IsBlack (note) == black && GetSpan (note).contains (position.x - scrollOffset))
            {
                // Measured against the key that was hit: depth 35 is a share of 0.5 on a black key
                // 70 long, but 0.35 on a white key 100 long.
                velocityShare = std::max (0.0f, position.y / keyLength);
                return note;
            }
        }
    }

    velocityShare = 0.0f;
    return noNote;
}

void MyMidiKeyboardComponent::PlaceScrollButtons()
{
    const auto length = (float) GetLength();
    // Half the length at most, so the two buttons can't overlap: a keyboard 20 long gets 10 each.
    const auto thickness = (float) juce::jlimit (0, GetLength() / 2, scrollButtonWidth);

    scrollDownButton->setBounds (ToArea ({ 0.0f, thickness }, { 0.0f, GetDepth() }).toNearestInt());
    scrollUpButton->setBounds (ToArea ({ length - thickness, length }, { 0.0f, GetDepth() }).toNearestInt());
}

void MyMidiKeyboardComponent::ScrollToFirstVisibleKey()
{
    // No further than it takes to show the last key.
    float unused = 0.0f;
    // Needs scrollOffset to be 0. With notes 0 to 127 at width 16 and default ratios, the keys end
    // at 1200; in a length of 400, position 800 hits black note 85, so 86 is the furthest first
    // key. It starts at 800, which puts the last key's end exactly at the edge.
    const int furthest = remappedXYToNote ({ GetSpan (rangeHigh).getEnd() - (float) GetLength(), 0.0f }, unused) + 1;

    if ((int) firstVisibleKey > furthest)
        firstVisibleKey = (float) juce::jlimit (rangeLow, rangeHigh, furthest);

    // Snaps to a whole key: 48.7 shows key 48 at the edge.
    scrollOffset = GetSpan ((int) firstVisibleKey).getStart();
}

void MyMidiKeyboardComponent::resized()
{
    // Without an area there is nothing to fit the keys to, so the chosen first key is kept until
    // there is one.
    if (getLocalBounds().isEmpty())
        return;

    const auto firstKeyBefore = (int) firstVisibleKey;
    // Must be reset first, as the spans measured below would otherwise include the old scrolling.
    scrollOffset = 0.0f;

    if (! showArrowButtons || GetSpan (rangeHigh).getEnd() <= (float) GetLength())
        firstVisibleKey = (float) rangeLow;
    else
        ScrollToFirstVisibleKey();

    if ((int) firstVisibleKey != firstKeyBefore)
        sendChangeMessage();

    PlaceScrollButtons();
    scrollDownButton->setVisible (showArrowButtons && firstVisibleKey > (float) rangeLow);
    scrollUpButton->setVisible (showArrowButtons && GetSpan (rangeHigh).getStart() > (float) GetLength());
    repaint();
}
