/*
 * Paints the keys and collects the repaints they need. Note callbacks only set flags, which the
 * periodic check turns into repaints of single keys. A paint then goes through the keys touching
 * the dirty area, first white, then black, and hands each to a virtual drawing method with its
 * state and colours. Derived keyboards replace those methods and reuse the helpers for overlays,
 * texts and separators.
 */
#include "keyboards/MyMidiKeyboardComponent.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace
{
constexpr int allChannels = 0xffff;
constexpr float shadowDepth = 5.0f;
constexpr float highlightMargin = 1.0f / 8.0f; ///< Of a black key's width and length.

int NextWhiteNote (int note)
{
    // From white note 60 this skips 61 and gives 62; from 64 it gives 65, as no black key lies
    // between. Past the highest note the answer is -1, the same value as noNote.
    const int next = note + (Notes::IsBlack (note + 1) ? 2 : 1);
    return Notes::IsValid (next) ? next : -1;
}
}

void MyMidiKeyboardComponent::RepaintNoteLater (int note)
{
    // The note's flag is set before the shared one, so a check that sees the shared flag also
    // finds the note. No component method is called here, as this may run on another thread. The
    // note must be valid, since it is the index.
    changedNotes[(size_t) note] = true;
    noteStateChanged = true;
    checkTimer.Wake();
}

void MyMidiKeyboardComponent::repaintNote (int note)
{
    if (note >= rangeLow && note <= rangeHigh)
        repaint (GetKeyRectangle (note).getIntersection (getLocalBounds().toFloat()).getSmallestIntegerContainer());
}

void MyMidiKeyboardComponent::colourChanged()
{
    setOpaque (findColour (whiteNoteColourId).isOpaque());
    repaint();
}

void MyMidiKeyboardComponent::paint (juce::Graphics& g)
{
    paintBackground (g);
    // White keys come first, then the shadow over them, then the black keys, which cover both.
    PaintKeys (g, false);
    PaintEdges (g);
    PaintKeys (g, true);
}

void MyMidiKeyboardComponent::paintBackground (juce::Graphics& g)
{
    g.fillAll (findColour (whiteNoteColourId));
}

void MyMidiKeyboardComponent::PaintKeys (juce::Graphics& g, bool black)
{
    // A key's separator and its picture may reach a pixel beyond it.
    const auto dirtyArea = g.getClipBounds().expanded (2).toFloat();

    for (int note = rangeLow; note <= rangeHigh; ++note)
    {
        const auto area = GetKeyRectangle (note);

        if (Notes::IsBlack (note) != black || ! area.intersects (dirtyArea))
            continue;

        // A note counts as down whichever channel holds it, and as hovered if any mouse source is
        // over it.
        const bool isDown = keyboardState.isNoteOnForChannels (allChannels, note);
        const bool isOver = std::find (hoverNotes.begin(), hoverNotes.end(), note) != hoverNotes.end();

        if (black)
            drawBlackNote (note, g, area, isDown, isOver, findColour (blackNoteColourId));
        else
            drawWhiteNote (note, g, area, isDown, isOver, findColour (keySepLineColourId),
                           findColour (textLabelColourId), NextWhiteNote (note));
    }
}

void MyMidiKeyboardComponent::PaintEdges (juce::Graphics& g) const
{
    const juce::Range allKeys (0.0f, GetSpan (rangeHigh).getEnd());
    const auto shadow = findColour (keyShadowColourId);
    // An empty stretch along the keys leaves a single point, so the gradient runs purely in depth.
    // Facing left with a width of 100, depth 5 lies at x 95.
    const auto atDepth = [this] (float depth) { return ToArea ({}, { depth, depth }).getPosition(); };

    g.setGradientFill ({ shadow, atDepth (orientation == Orientation::verticalFacingLeft ? 1.0f : 0.0f),
                         shadow.withAlpha (0.0f), atDepth (shadowDepth), false });
    g.fillRect (ToArea (allKeys, { 0.0f, shadowDepth }));

    g.setColour (findColour (keySepLineColourId));
    g.fillRect (ToArea (allKeys, { GetDepth() - 1.0f, GetDepth() }));
}

juce::Colour MyMidiKeyboardComponent::WithOverlays (juce::Colour colour, bool isDown, bool isOver) const
{
    // The hover colour goes on after the pressed one, so a held key under the mouse shows both if
    // they are translucent.
    if (isDown)
        colour = colour.overlaidWith (findColour (keyDownOverColourId));

    return isOver ? colour.overlaidWith (findColour (mouseOverColourId)) : colour;
}

juce::String MyMidiKeyboardComponent::getWhiteNoteText (int note)
{
    // Only the Cs are named. With octaveForMiddleC at 3, note 60 reads C3 and note 72 C4.
    return note % Notes::perOctave == 0 ? juce::MidiMessage::getMidiNoteName (note, true, true, octaveForMiddleC) : "";
}

juce::Font MyMidiKeyboardComponent::GetNoteTextFont() const
{
    // Narrow keys shrink the text: width 10 gives height 9, while width 16 would give 14.4 and is
    // held at 12.
    return juce::Font (std::min (12.0f, sizes.whiteKeyWidth * 0.9f)).withHorizontalScale (0.8f);
}

void MyMidiKeyboardComponent::DrawWhiteNoteText (int note, juce::Graphics& g, juce::Rectangle<float> area,
                                                 juce::Colour colour)
{
    const auto text = getWhiteNoteText (note);

    if (text.isEmpty())
        return;

    g.setColour (colour);
    g.setFont (GetNoteTextFont());

    // The text sits at the front of the key, which is the bottom when horizontal, the left side
    // when facing left and the right side when facing right.
    if (IsHorizontal())
        g.drawText (text, area.withTrimmedLeft (1.0f).withTrimmedBottom (2.0f), juce::Justification::centredBottom,
                    false);
    else
        g.drawText (text, area.reduced (2.0f),
                    orientation == Orientation::verticalFacingLeft ? juce::Justification::centredLeft
                                                                   : juce::Justification::centredRight,
                    false);
}

void MyMidiKeyboardComponent::DrawSeparators (int note, juce::Graphics& g, juce::Colour colour) const
{
    const auto drawAt = [&] (float along) { g.fillRect (ToArea ({ along, along + 1.0f }, { 0.0f, GetDepth() })); };

    g.setColour (colour);
    drawAt (GetSpan (note).getStart());

    // A key draws the line at its start, which also closes the key before it. The last key has no
    // follower, so it adds the line at its own end, one pixel beyond its area.
    if (note == rangeHigh)
        drawAt (GetSpan (note).getEnd());
}

void MyMidiKeyboardComponent::drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                                             bool isOver, juce::Colour lineColour, juce::Colour textColour, int)
{
    // Starts from a transparent colour, so a key at rest adds nothing and shows the background
    // fill.
    g.setColour (WithOverlays (juce::Colours::transparentWhite, isDown, isOver));
    g.fillRect (area);
    DrawWhiteNoteText (note, g, area, textColour);
    DrawSeparators (note, g, lineColour);
}

void MyMidiKeyboardComponent::drawBlackNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                                             bool isOver, juce::Colour fillColour)
{
    const auto colour = WithOverlays (fillColour, isDown, isOver);
    g.setColour (colour);
    g.fillRect (area);

    // A pressed key stays flat, with an outline in the untinted fill colour and no raised
    // highlight.
    if (isDown)
    {
        g.setColour (fillColour);
        g.drawRect (area);
        return;
    }

    const auto span = GetSpan (note);
    g.setColour (colour.brighter());
    // The negative amount narrows the span. A key 11.2 wide loses 1.4 on each side, and a length
    // of 70 is lit up to 61.25, which leaves a darker rim at the sides and the front.
    g.fillRect (ToArea (span.expanded (-highlightMargin * span.getLength()),
                        { 0.0f, (1.0f - highlightMargin) * GetBlackKeyLength() }));
}

void MyMidiKeyboardComponent::drawUpDownButton (juce::Graphics& g, int width, int height, bool isOver, bool isDown,
                                                bool movesUp)
{
    // The triangle below points right, and turns run clockwise. Facing left, higher notes lie
    // further down, so a quarter turn points there; facing right they lie further up, hence three
    // quarters. Moving down adds half a turn: when horizontal, the arrow points left.
    const auto turnsToPointUp = IsHorizontal() ? 0.0f : orientation == Orientation::verticalFacingLeft ? 0.25f : 0.75f;
    const auto turns = turnsToPointUp + (movesUp ? 0.0f : 0.5f);

    juce::Path arrow;
    arrow.addTriangle (0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f);
    arrow.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::twoPi * turns, 0.5f, 0.5f));

    g.fillAll (findColour (upDownButtonBackColourId));
    g.setColour (findColour (upDownButtonArrowColourId).withAlpha (isDown ? 1.0f : isOver ? 0.6f : 0.4f));
    // The unit-sized arrow is scaled to the button less a one pixel border, keeping its
    // proportions.
    g.fillPath (arrow, arrow.getTransformToScaleToFit (juce::Rectangle (width, height).reduced (1).toFloat(), true));
}
