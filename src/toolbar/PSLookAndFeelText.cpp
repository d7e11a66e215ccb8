/*
 * Draws the text-bearing widgets: labels, progress bars, text editor backgrounds and tooltips.
 * Label properties choose between a text layout with its own line spacing and the framework's
 * fitted text, and the background and outline are painted around either. Tooltips are measured and
 * painted through one shared layout function, so that the box and its text agree.
 */
#include "toolbar/PSLookAndFeel.h"

#include "controls/framework/PSComponent.h"

namespace
{
void DrawLabelText (juce::Graphics& g, juce::Label& label, juce::Colour colour)
{
    const auto& properties = label.getProperties();
    const bool mayCompress = properties["allowHorizontalCompression"].toString() == "1";
    const bool multiLine = properties["multiLine"].toString() == "on";
    const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());
    const auto font = label.getFont();

    // A missing "leading" converts to 0 and leads to the fitted text below. This branch returns
    // early, so "maxLines", the compression setting and the shear have no effect on text with line
    // spacing.
    if (const float leading = properties["leading"]; multiLine && leading != 0.0f)
    {
        juce::AttributedString text;
        text.append (label.getText(), font, colour);
        text.setJustification (label.getJustificationType());
        text.setLineSpacing (leading);
        text.draw (g, area.toFloat());
        return;
    }

    // Restores the graphics state on leaving, so that the shear does not also slant the outline
    // that drawLabel() paints next.
    const juce::Graphics::ScopedSaveState saved (g);
    g.setColour (colour);
    g.setFont (font);

    if (const auto* control = dynamic_cast<const PSComponent*> (&label))
        g.addTransform (control->shear);

    constexpr int noLineLimit = 9999;
    // The framework reads a minimum scale of 0 as its own default limit, whereas 1 forbids
    // squeezing the text at all.
    constexpr float defaultCompression = 0.0f;

    if (const int maxLines = properties["maxLines"]; multiLine)
        g.drawFittedText (label.getText(), area, label.getJustificationType(), maxLines != 0 ? maxLines : noLineLimit,
                          mayCompress ? defaultCompression : 1.0f);
    else
        g.drawFittedText (label.getText(), area, label.getJustificationType(),
                          std::max (1, (int) ((float) area.getHeight() / font.getHeight())),
                          mayCompress ? label.getMinimumHorizontalScale() : 1.0f);
}
}

void PSLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;

    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    // During editing the label's editor shows the text, and drawing it here too would double it.
    if (! label.isBeingEdited())
        DrawLabelText (g, label, label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));

    // The top border alone sets the thickness on all four sides; 0 means no outline.
    if (const int thickness = label.getBorderSize().getTop(); thickness > 0)
    {
        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
        g.drawRect (label.getLocalBounds(), thickness);
    }
}

void PSLookAndFeel::drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height, double progress,
                                     const juce::String& text)
{
    // An unset property gives 0, black text. The value has to lie in 0 to 255, since the cast
    // keeps the low byte.
    const auto grey = (juce::uint8) (int) bar.getProperties()["text-color-val"];

    g.fillAll (bar.findColour (juce::ProgressBar::backgroundColourId));
    g.setColour (bar.findColour (juce::ProgressBar::foregroundColourId));
    // At width 200 a progress of 0.5 fills 99 pixels. A progress of 0 would give -1, hence the
    // clamp, which also leaves the bar empty for a negative progress.
    g.fillRect (0, 0, std::max (0, (int) (width * progress) - 1), height);
    g.setColour (juce::Colour (grey, grey, grey));
    g.drawFittedText (text, 0, 0, width, height, juce::Justification::centred, 1);
}

void PSLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    const auto colour = editor.findColour (juce::TextEditor::backgroundColourId);

    // Each channel divided by 1.8.
    g.fillAll (editor.isEnabled() ? colour : colour.darker (0.8f));

    if (dynamic_cast<juce::AlertWindow*> (editor.getParentComponent()) != nullptr)
    {
        g.setColour (editor.findColour (juce::TextEditor::outlineColourId));
        g.drawHorizontalLine (height - 1, 0.0f, (float) width);
    }
}

juce::TextLayout PSLookAndFeel::layoutTooltipTextMine (const juce::String& text, juce::Colour colour)
{
    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::centred);
    attributed.append (text, juce::Font (17.0f), colour);

    juce::TextLayout layout;
    // Wraps at 400 pixels and evens out the line lengths, so that no short last word is left on
    // its own line.
    layout.createLayoutWithBalancedLineLengths (attributed, 400.0f);
    return layout;
}

juce::Rectangle<int> PSLookAndFeel::getTooltipBounds (const juce::String& text, juce::Point<int> screenPosition,
                                                      juce::Rectangle<int> parentArea)
{
    // The colour does not affect the measurements, so a default one will do. The 14 and 6 pixels
    // added are the margins around the text, split evenly when drawTooltip() centres it.
    const auto layout = layoutTooltipTextMine (text, {});
    const int width = (int) layout.getWidth() + 14, height = (int) layout.getHeight() + 6;
    // The tip opens towards the middle of the area. In an area 1000 wide, a tip 114 wide for a
    // pointer at x 900 starts at 900 - 126 = 774 and ends 12 pixels left of the pointer.
    const int x = screenPosition.x > parentArea.getCentreX() ? screenPosition.x - (width + 12) : screenPosition.x + 24;
    const int y = screenPosition.y > parentArea.getCentreY() ? screenPosition.y - (height + 6) : screenPosition.y + 6;

    return juce::Rectangle (x, y, width, height).constrainedWithin (parentArea);
}

void PSLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    constexpr float radius = 5.0f;
    const auto area = juce::Rectangle (width, height).toFloat();

    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle (area, radius);
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    // Half a pixel inwards keeps the whole one-pixel line inside the component.
    g.drawRoundedRectangle (area.reduced (0.5f), radius, 1.0f);
    layoutTooltipTextMine (text, findColour (juce::TooltipWindow::textColourId)).draw (g, area);
}
