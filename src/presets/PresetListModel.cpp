#include "presets/PresetListModel.h"

#include "gui/widgets/MultiColumnListBox.h"
#include "platform/Modifiers.h"
#include "presets/PresetDB.h"
#include "presets/PresetManager.h"

namespace
{
constexpr juce::uint32 hoverColour = 0xFFE4D3FF;
constexpr juce::uint32 starColour = 0xffffde17;
constexpr juce::uint32 starOnHighlightColour = 0xff191121;
constexpr int starSize = 9;
constexpr int starColumn = 10;

/** Five points, in a 15 by 15 box. */
juce::Path MakeStar()
{
    static constexpr float points[] = { 7.5f, 0.0f,   9.82f, 4.7f,   15.0f, 5.45f, 11.25f, 9.1f,  12.13f, 14.27f,
                                        7.5f, 11.83f, 2.87f, 14.27f, 3.75f, 9.1f,  0.0f,   5.45f, 5.18f,  4.7f };
    juce::Path star;
    star.startNewSubPath (points[0], points[1]);

    for (size_t i = 2; i < std::size (points); i += 2)
        star.lineTo (points[i], points[i + 1]);

    star.closeSubPath();
    return star;
}
}

int PresetListBoxModel::getNumRows()
{
    return manager.NumPresetsInCurrentCategory();
}

void PresetListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    TPresetStruct preset;
    manager.GetPresetInfo (row, preset);

    const auto textColour = list.findColour (juce::ListBox::textColourId);
    const bool highlighted = row == selectedRow || row == list.hoverIndex;

    if (row == selectedRow)
        g.fillAll (textColour);
    else if (row == list.hoverIndex)
        g.fillAll (juce::Colour (hoverColour));
    else
        g.fillAll (list.findColour (juce::ListBox::backgroundColourId));

    if (preset.presetID.isNotEmpty() && manager.presetDB.IsFavorite (preset.presetID))
    {
        static const auto star = MakeStar();
        const auto area =
            juce::Rectangle<float> (2.0f, (float) std::max (height / 2 - 4, 0) - 1.0f, starSize, starSize);
        g.setColour (juce::Colour (highlighted ? starOnHighlightColour : starColour));
        g.fillPath (star, star.getTransformToScaleToFit (area, true));
    }

    const int left = std::min (width, starColumn) + 4;
    g.setColour (highlighted ? juce::Colours::black : textColour);
    g.drawText (preset.displayName + (preset.editedFactoryPreset ? "*" : ""), left, 0,
                std::max (0, width - std::min (width, starColumn) - 8), height, juce::Justification::centredLeft, true);
}

void PresetListBoxModel::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    if (IsPopupClick (event.mods))
    {
        list.hoverIndex = row;
        list.repaint();

        TPresetStruct preset;
        manager.GetPresetInfo (row, preset);
        manager.ShowPresetContextMenu (event.getScreenPosition(), preset);
        return;
    }

    selectedRow = row;
    manager.LoadPreset (row);
}

void PresetListBoxModel::returnKeyPressed (int row)
{
    selectedRow = row;
    manager.LoadPreset (row);
}
