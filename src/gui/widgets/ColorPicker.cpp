#include "gui/widgets/ColorPicker.h"

#include "controls/framework/SVNCache.h"

namespace
{
constexpr int paletteWidth = 351, paletteHeight = 125;
constexpr int swatchPitch = 14, numHues = 24, numShades = 7;
constexpr int buttonWidth = 77, buttonHeight = 19, buttonMargin = 5;

/** Each hue runs from pale to dark. The column after the hues is grey. */
juce::Colour SwatchColour (int column, int shade)
{
    if (column == numHues)
        return juce::Colour::greyLevel (1.0f - (float) shade / (numShades - 1));

    constexpr float palest = 0.86f, lightnessStep = 0.12f;
    return juce::Colour::fromHSL ((float) column / numHues, 1.0f, palest - lightnessStep * (float) shade, 1.0f);
}

/** Only the swatches are fully opaque, which is how a click tells them from the background. */
juce::Image DrawPalette()
{
    juce::Image palette (juce::Image::ARGB, paletteWidth, paletteHeight, false);
    palette.clear (palette.getBounds(), juce::Colour (0xfe1c1c1c));

    for (int column = 0; column <= numHues; ++column)
        for (int shade = 0; shade < numShades; ++shade)
            palette.clear ({ column * swatchPitch + 1, shade * swatchPitch + 1, swatchPitch - 1, swatchPitch - 1 },
                           SwatchColour (column, shade));

    return palette;
}
}

ColorPicker::ColorPicker()
{
    setImage (DrawPalette(),
              juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop | juce::RectanglePlacement::doNotResize);
    setSize (paletteWidth, paletteHeight);

    randomButton.setImages (SVNCache::getFromAsset ("gui/random-normal.svg").get(),
                            SVNCache::getFromAsset ("gui/random-over.svg").get(),
                            SVNCache::getFromAsset ("gui/random-down.svg").get());
    randomButton.setBounds (buttonMargin, paletteHeight - buttonMargin - buttonHeight, buttonWidth, buttonHeight);
    randomButton.onClick = [this]
    {
        bRandom = true;
        Close();
    };
    addAndMakeVisible (randomButton);
}

void ColorPicker::DoColorPicker (juce::Component* anchor, juce::Point<int> position)
{
    placement.Open (*anchor, position);
}

void ColorPicker::mouseDown (const juce::MouseEvent& event)
{
    const auto position = placement.PositionOf (event);

    if (placement.IsOpeningPress() || randomButton.getBounds().contains (position))
        return;

    // Outside the image every pixel is transparent.
    if (const auto pixel = getImage().getPixelAt (position.x, position.y); pixel.isOpaque())
    {
        colour = pixel;
        bRandom = false;
    }

    Close();
}

void ColorPicker::Close()
{
    // Left to itself, a menu misses a tap that is over before it next looks at the button.
    if (auto* item = findParentComponentOfClass<juce::PopupMenu::CustomComponent>(); item == nullptr)
        placement.Close();
    else if (item->isTriggeredAutomatically())
        item->triggerMenuItem();

    sendChangeMessage();
}
