#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look that the two mapping tables share, and the badges that they put on the panel's controls. */
namespace MappingPainting
{
inline constexpr int rowHeight = 36;
inline constexpr int meterIntervalMs = 20;
inline constexpr int badgeSize = 25;
inline const juce::Colour rowColour (0xff5a5a5a);

struct Column
{
    const char* title;
    int width;
};

/** The columns get the ids 1, 2 and so on. */
void SetUpTable (juce::TableListBox& table, std::initializer_list<Column> columns);

void PaintRow (juce::Graphics& g, int width, int height, juce::Colour fill, bool selected);
void PaintName (juce::Graphics& g, const juce::String& name, int width, int height);

/** A bar at the row's left edge, between two heights. */
void PaintMeter (juce::Graphics& g, juce::Range<int> bar, int height, juce::Colour colour, juce::Colour footColour);

void PaintBadge (juce::Graphics& g, juce::Rectangle<int> box, juce::Colour fill, const juce::String& text);

/** Shows the user which control a row is about. */
void FadeIn (juce::Component& component);
}
