/*
 * Stateless drawing and set-up helpers, each of which sets the colours it needs on the graphics
 * context. PaintRow fills the whole area, so it has to come before anything else in the row.
 */
#include "mapping/MappingPainting.h"

#include "toolbar/PSLookAndFeel.h"

void MappingPainting::SetUpTable (juce::TableListBox& table, std::initializer_list<Column> columns)
{
    // Raised before each use, since a table header does not accept 0 as a column id.
    int id = 0;

    for (const auto& column : columns)
        table.getHeader().addColumn (column.title, ++id, column.width);

    table.setColour (juce::ListBox::backgroundColourId, PSLookAndFeel::frameBackground);
    table.setRowHeight (rowHeight);
    table.setAutoSizeMenuOptionShown (false);
}

void MappingPainting::PaintRow (juce::Graphics& g, int width, int height, juce::Colour fill, bool selected)
{
    g.fillAll (fill);
    g.setColour (selected ? juce::Colour (0xffa188b9) : juce::Colours::darkgrey);
    g.drawRect (0, 0, width, height);
}

void MappingPainting::PaintName (juce::Graphics& g, const juce::String& name, int width, int height)
{
    g.setColour (juce::Colours::white);
    g.setFont (13.0f);
    g.drawText (name, 4, 0, width - 4, height, juce::Justification::centredLeft, true);
}

void MappingPainting::PaintMeter (juce::Graphics& g, juce::Range<int> bar, int height, juce::Colour colour,
                                  juce::Colour footColour)
{
    constexpr int thickness = 2;

    g.setColour (colour);
    // The foot is drawn second and covers the bar's end: in a row 36 high, a bar from 25 to 36
    // keeps its own colour down to 34 only.
    g.fillRect (0, bar.getStart(), thickness, bar.getLength());
    g.setColour (footColour);
    g.fillRect (0, height - thickness, thickness, thickness);
}

void MappingPainting::PaintBadge (juce::Graphics& g, juce::Rectangle<int> box, juce::Colour fill,
                                  const juce::String& text)
{
    g.setColour (fill);
    g.fillRect (box);
    g.setColour (juce::Colours::black);
    g.drawRect (box);
    g.drawFittedText (text, box, juce::Justification::centred, 3);
}

void MappingPainting::FadeIn (juce::Component& component)
{
    // Made transparent before it is shown, so that it does not flash at full strength. The bounds
    // stay the same, so only the opacity is animated, and a control that was hidden remains
    // visible afterwards.
    component.setAlpha (0.0f);
    component.setVisible (true);
    juce::Desktop::getInstance().getAnimator().animateComponent (&component, component.getBounds(), 1.0f, 250, false,
                                                                 1.0, 1.0);
}
