/*
 * Paints the keyboard in one of two ways, chosen by skinMode: with a picture for each key, or with
 * flat colours blended over the background. The base class decides which keys need drawing and
 * calls these overrides for the background, the white keys, the black keys and the scroll buttons.
 * Each key is built in layers, from picture or fill through the play overlay to the texts, so a
 * later step covers an earlier one. The flags, pictures and colours read here are set when a skin
 * is loaded.
 */
#include "keyboards/MyKeyboardComponent.h"

namespace
{
constexpr float whiteLabelMargin = 2.0f;
constexpr float blackLabelMargin = 5.0f;
constexpr float arrowShare = 0.6f; ///< Of its button's width.
constexpr float arrowBorderWidth = 2.0f;
constexpr auto quarterTurn = juce::MathConstants<float>::halfPi;
}

void MyKeyboardComponent::colourChanged()
{
    // An opaque component must cover each of its pixels, as nothing behind it is repainted. That
    // holds only when the background is filled and its colour has no transparency.
    setOpaque (! transparentBackground && findColour (whiteNoteColourId).isOpaque());
    repaint();
}

void MyKeyboardComponent::paintBackground (juce::Graphics& g)
{
    if (! skinMode)
        MyMidiKeyboardComponent::paintBackground (g);
    else if (! transparentBackground)
        g.fillAll (juce::Colours::black);
}

juce::String MyKeyboardComponent::getWhiteNoteText (int note)
{
    // Looked up with find, because operator[] would add an empty entry for each note asked about.
    // A note without an entry yields empty text, which the callers draw as nothing.
    const auto found = noteTexts.find (note);
    return found != noteTexts.end() ? found->second : juce::String();
}

juce::String MyKeyboardComponent::GetKeyLabel (int note) const
{
    const auto* key = showKeyPressMappingsOnKeys ? GetKeyPressOf (note) : nullptr;
    return key != nullptr ? key->getTextDescription() : juce::String();
}

void MyKeyboardComponent::DrawPicture (int note, juce::Graphics& g, juce::Rectangle<int> target, bool isDown,
                                       bool isOver) const
{
    const auto semitone = (size_t) (note % Notes::perOctave);
    // The top C has its own picture, used only when the range ends on a C. With rangeHigh 72, note
    // 72 takes topCImage while note 60, also semitone 0, takes keyImages[0].
    const auto& image = semitone == 0 && note == rangeHigh ? topCImage : keyImages[semitone];
    const bool turned = orientation == Orientation::verticalFacingRight;

    // Pushed wins over hover, so a held key looks the same with or without the mouse on it.
    image.Paint (g,
                 isDown   ? StateImage::pushed
                 : isOver ? StateImage::hover
                          : StateImage::normal,
                 turned, turned ? quarterTurn : 0.0f, &target);
}

void MyKeyboardComponent::DrawPlayOverlay (int note, juce::Graphics& g, juce::Rectangle<float> area) const
{
    if (IsSounding (note))
    {
        g.setColour (playOverlayColour);
        g.fillRect (area);
    }
}

void MyKeyboardComponent::DrawLabel (const juce::String& text, juce::Graphics& g, juce::Rectangle<float> area,
                                     juce::Colour colour) const
{
    if (text.isEmpty())
        return;

    g.setColour (colour);
    // A label font is optional; without one the labels share the size of the note names, which
    // follows the key width.
    g.setFont (labelFont ? *labelFont : GetNoteTextFont());
    g.drawFittedText (text, area.toNearestInt(), juce::Justification::centredBottom, 1);
}

void MyKeyboardComponent::drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                                         bool isOver, juce::Colour lineColour, juce::Colour textColour,
                                         int nextWhiteNote)
{
    if (skinMode)
    {
        auto target = area.toNearestInt();

        // Rounding must leave no gap before the next key.
        if (nextWhiteNote != noNote && nextWhiteNote <= rangeHigh
            && target.getRight() <= juce::roundToInt (GetKeyRectangle (nextWhiteNote).getX()))
            target.setWidth (target.getWidth() + 1);

        DrawPicture (note, g, target, isDown, isOver);
    }
    else
    {
        const auto colour = WithOverlays (juce::Colours::transparentWhite, isDown, isOver);
        // Sounding adds the key-down overlay a second time, so a translucent overlay shows more
        // strongly on a key that is both down and sounding.
        g.setColour (WithOverlays (colour, IsSounding (note), false));
        g.fillRect (area);
    }

    DrawPlayOverlay (note, g, area);
    DrawWhiteNoteText (note, g, area, textColour);
    DrawSeparators (note, g, lineColour);
    // The label takes the separator colour, or the text colour when the separators are fully
    // transparent and the label would vanish with them.
    DrawLabel (GetKeyLabel (note), g, area.withTrimmedBottom (whiteLabelMargin),
               lineColour.isTransparent() ? textColour : lineColour);
}

void MyKeyboardComponent::drawBlackNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                                         bool isOver, juce::Colour fillColour)
{
    if (skinMode)
        DrawPicture (note, g, area.toNearestInt(), isDown, isOver);
    else
        MyMidiKeyboardComponent::drawBlackNote (note, g, area, isDown, isOver,
                                                WithOverlays (fillColour, IsSounding (note), false));

    DrawPlayOverlay (note, g, area);
    DrawLabel (getWhiteNoteText (note), g, area, blackKeyTextColour);
    DrawLabel (GetKeyLabel (note), g, area.withTrimmedBottom (blackLabelMargin), blackKeyTextColour);
}

void MyKeyboardComponent::drawUpDownButton (juce::Graphics& g, int width, int height, bool isOver, bool isDown,
                                            bool movesUp)
{
    const auto side = arrowShare * (float) width;
    const auto box = juce::Rectangle (width, height).toFloat().withSizeKeepingCentre (side, side);
    // The base and the tip swap sides with the direction. A button 20 wide and 100 high gives a 12
    // pixel box from x 4 to 16: moving up puts the base at 4 and the tip at 16, moving down the
    // reverse.
    const auto base = movesUp ? box.getX() : box.getRight(), tip = movesUp ? box.getRight() : box.getX();

    juce::Path arrow;
    arrow.addTriangle (base, box.getY(), tip, box.getCentreY(), base, box.getBottom());

    if (! IsHorizontal())
        arrow.applyTransform (juce::AffineTransform::rotation (quarterTurn, box.getCentreX(), box.getCentreY()));

    g.fillAll (findColour (upDownButtonBackColourId));
    g.setColour (isDown ? arrowPushedColour : isOver ? arrowHoverColour : findColour (upDownButtonArrowColourId));
    g.fillPath (arrow);
    g.setColour (arrowBorderColour);
    g.strokePath (arrow, juce::PathStrokeType (arrowBorderWidth));
}
