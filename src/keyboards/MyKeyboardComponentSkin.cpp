/*
 * Reads the keyboard's look from a skin: first the pictures, then the key and button sizes, then
 * the colours. The pictures settle skinMode, which the painting code uses to choose between
 * pictures and flat colours. New sizes go through the base class setters, which lay the keys out
 * again, and most colours go into the component's colour table. A final colourChanged brings
 * opacity and display in line with all of it.
 */
#include "keyboards/MyKeyboardComponent.h"

#include "controls/framework/SkinObj.h"

namespace
{
// The position in this list is the semitone above C, and the same index picks the entry in
// keyImages, so the order must stay.
constexpr std::array keySections { "C",       "C-sharp", "D",       "D-sharp", "E",       "F",
                                   "F-sharp", "G",       "G-sharp", "A",       "A-sharp", "B" };
constexpr auto shapesSection = "Shapes";
constexpr auto sharedColoursSection = "ColorsUsedWithSkinOrColorMode";
constexpr auto plainColoursSection = "ColorsOnlyUsedInColorOnlyMode";

bool IsYes (const juce::var& flag)
{
    // Only the exact lower-case word counts; "Yes", "1" or an empty text is a no.
    return flag.toString() == "yes";
}
}

void MyKeyboardComponent::OnLoadSkin (const SkinObj& skin)
{
    // A skin without sections leaves the present look as it is.
    if (skin.GetNumSections() == 0)
        return;

    LoadPictures (skin);
    LoadShapes (skin);
    LoadColours (skin);
    // Setting a colour can already trigger colourChanged, but transparentBackground is read after
    // the last of them. This call settles the opacity with the final value and repaints for the
    // colours kept in plain members.
    colourChanged();
}

void MyKeyboardComponent::UnloadSkin()
{
    // Only the pictures and the mode go; sizes, colours and button settings from the skin stay in
    // force.
    for (auto& image : keyImages)
        image.Clear();

    topCImage.Clear();
    skinMode = false;
    repaint();
}

void MyKeyboardComponent::LoadPictures (const SkinObj& skin)
{
    skinMode = topCImage.Load (skin, "topC");

    for (size_t semitone = 0; semitone < keyImages.size(); ++semitone)
        if (! keyImages[semitone].Load (skin, keySections[semitone]) && ! Notes::IsBlack ((int) semitone))
            skinMode = false;
}

void MyKeyboardComponent::LoadShapes (const SkinObj& skin)
{
    const auto size = [&] (const char* item, const char* property, float present)
    {
        const float value = skin.GetItemProp (shapesSection, item, property);
        // Zero, negative and NaN values fail this test and keep the present size: a width of 16
        // stays 16 when the skin says 0.
        return value > 0.0f ? value : present;
    };

    const auto present = GetKeySizes();

    SetScrollButtonsVisible (IsYes (skin.GetItemProp (shapesSection, "showArrowButtons", "showab")));
    SetKeySizes ({ size ("whiteKeyWidth", "wkwidth", present.whiteKeyWidth),
                   size ("blackKeyWidthRatio", "bkwr", present.blackKeyWidthRatio),
                   size ("blackKeyLengthRatio", "bklr", present.blackKeyLengthRatio) });

    if (const int width = skin.GetItemProp (shapesSection, "scrollbuttonWidth", "sbw"); width > 0)
        SetScrollButtonWidth (width);
}

void MyKeyboardComponent::LoadColours (const SkinObj& skin)
{
    // Colours have no such fallback as the sizes: an empty text parses as 0, which is fully
    // transparent.
    const auto shared = [&] (const char* item, const char* property)
    { return juce::Colour::fromString (skin.GetItemProp (sharedColoursSection, item, property).toString()); };
    const auto plain = [&] (const char* item, const char* property)
    { return juce::Colour::fromString (skin.GetItemProp (plainColoursSection, item, property).toString()); };

    playOverlayColour = shared ("playOverlayColor", "playcolor");
    setColour (keySepLineColourId, shared ("keySepLineColor", "kslcolor"));
    setColour (textLabelColourId, shared ("textLabelColor", "tlcolor"));
    blackKeyTextColour = shared ("blackKeytextLabelColor", "bktlcolor");
    setColour (upDownButtonBackColourId, shared ("upDownButtonBackColor", "butbackcolor"));
    setColour (upDownButtonArrowColourId, shared ("upDownButtonArrowColor", "arrowcolor"));
    arrowHoverColour = shared ("upDownButtonArrowColorHover", "arrowcolorHover");
    arrowPushedColour = shared ("upDownButtonArrowColorPushed", "arrowcolorPushed");
    arrowBorderColour = shared ("upDownButtonArrowBorder", "arrowborder");

    setColour (whiteNoteColourId, plain ("whiteNotecolor", "wncolor"));
    setColour (blackNoteColourId, plain ("blackNotecolor", "bncolor"));
    setColour (mouseOverColourId, plain ("mouseOverColor", "mocolor"));
    setColour (keyDownOverColourId, plain ("KeyDownOverColor", "kdocolor"));

    transparentBackground = IsYes (skin.GetItemProp (sharedColoursSection, "transparentBackground", "transb"));
}
