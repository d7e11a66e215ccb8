/*
 * Draws the static backdrop in its constructor: the panel, three plain boxes, then eight boxes
 * that AddTitledBox gives a caption and a thin rule. Nothing changes afterwards; the members just
 * keep the controls alive.
 */
#pragma once

#include "Box.h"
#include "Section.h"

#include <controls/ModuleLine.h>

#include <deque>

/** The boxes with their titles, behind everything else. */
class BackgroundSection final : public Section
{
public:
    explicit BackgroundSection (Context& context) : host (context.host)
    {
        boxes.emplace_back (host, Grid::panel, Palette::background, 0);

        for (const auto area : { Grid::header, Grid::rack, Grid::keyboard })
            boxes.emplace_back (host, area);

        AddTitledBox (Grid::oscillator, "OSCILLATOR");
        AddTitledBox (Grid::filter, "FILTER");
        AddTitledBox (Grid::lfo, "LFO");
        AddTitledBox (Grid::output, "OUTPUT");
        AddTitledBox (Grid::envelope, "ENVELOPE");
        AddTitledBox (Grid::velocity, "VELOCITY");
        AddTitledBox (Grid::sample, "SAMPLE");
        AddTitledBox (Grid::scope, "SCOPE");
    }

private:
    void AddTitledBox (Grid::Area area, const char* title)
    {
        /* The bar keeps the area's top and shrinks by 10 at the sides and 1 above and below: with
           a top of 100 and a title height of 20 it spans 101 to 119, and the rule runs at 119. */
        const auto bar = area.withHeight (Grid::titleHeight).reduced (10, 1);
        boxes.emplace_back (host, area);
        titles.emplace_back (host, title, bar,
                             CaptionStyle { 12, true, Palette::dimText, juce::Justification::centredLeft });
        host.ModuleLabel_SetKerning (titles.back().handle, 0.08f);

        /* The host gets the line's address, and a deque does not move its elements when it grows
           at the end. */
        const auto rule = host.ModuleLine_CreateLineGUIObject (&rules.emplace_back());
        host.ModuleLine_SetLineWidth (rule, 1.0f);
        host.ModuleLine_SetPosition (rule, bar.getX(), bar.getBottom(), bar.getRight(), bar.getBottom());
        SetColour (host, &PSHost::ModuleLine_SetLineColor, rule, Palette::line);
    }

    PSHost& host;
    std::deque<Box> boxes;
    std::deque<Caption> titles;
    std::deque<ModuleLine> rules;
};
