/*
 * Renders widgets and compares single pixels with expected colours, and checks that both font
 * names resolve to the same typeface with a bold style of its own.
 */
#include "InstanceTest.h"

#include "toolbar/PSLookAndFeel.h"

namespace
{
class LookAndFeel : public InstanceTest
{
    void SetUp() override { Start(); }
};
}

TEST_F (LookAndFeel, BoldIsBoldInArialAndInTheDefaultFace)
{
    for (const auto& name : { juce::String ("Arial"), juce::Font::getDefaultSansSerifFontName() })
    {
        const juce::Font plain (name, 14.0f, juce::Font::plain);
        EXPECT_EQ (plain.getTypefacePtr()->getName(), "Liberation Sans");
        // Bold glyphs are wider, so equal widths would mean that the bold style had fallen back to
        // the plain one.
        EXPECT_GT (plain.boldened().getStringWidth ("filter cutoff"), plain.getStringWidth ("filter cutoff"));
    }
}

TEST_F (LookAndFeel, WidgetsFollowTheirStateAndProperties)
{
    juce::TextButton button;
    button.setSize (60, 24);
    EXPECT_EQ (PixelOf (button, 30, 12), PSLookAndFeel::paletteGrey);
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (PixelOf (button, 30, 12), PSLookAndFeel::paletteAccent);
    button.getProperties().set ("style", "round");
    EXPECT_TRUE (PixelOf (button, 30, 12).isTransparent());

    juce::ToggleButton toggle;
    toggle.setSize (31, 17);
    toggle.getProperties().set ("style", "custom_checkbox_slider");
    toggle.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (PixelOf (toggle, 8, 8), juce::Colour (0xffc747b2));

    double progress = 0.5;
    juce::ProgressBar bar (progress);
    juce::Image canvas (juce::Image::ARGB, 300, 1, true);
    juce::Graphics g (canvas);
    PSLookAndFeel::Init()->drawProgressBar (g, bar, 300, 1, progress, {});
    // The canvas is one pixel high, so the number of accent pixels is the length of the filled
    // part: 149 of 300 at a progress of 0.5.
    EXPECT_EQ (CountPixels (canvas, PSLookAndFeel::paletteAccent), 149);
}
