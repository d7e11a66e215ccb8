/*
 * Turns a column's row numbers into indices of the whole list and hands each call to the shared
 * model or the owner, dropping rows outside the slice.
 */
#include "gui/widgets/LimitedListModel.h"

#include "gui/widgets/MultiColumnListBox.h"

void LimitedListModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (HasRow (row))
        owner.model->paintListBoxItem (firstIndex + row, g, width, height, selected);
}

void LimitedListModel::selectedRowsChanged (int row)
{
    // JUCE reports row -1 when a selection is emptied. That falls just before the slice and leaves
    // the highlight alone.
    if (HasRow (row))
        owner.Highlight (firstIndex + row);
}

void LimitedListModel::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    if (! HasRow (row))
        return;

    const int index = firstIndex + row;

    // A selection in another column is dropped before the model hears the click: in the slice 10
    // to 19, a selectedIndex of 5 becomes -1, while 12 stays.
    if (! Contains (owner.selectedIndex))
        owner.selectedIndex = -1;

    owner.model->listBoxItemClicked (index, event);
}

void LimitedListModel::listBoxItemDoubleClicked (int row, const juce::MouseEvent& event)
{
    if (HasRow (row))
        owner.model->listBoxItemDoubleClicked (firstIndex + row, event);
}

void LimitedListModel::deleteKeyPressed (int row)
{
    if (HasRow (row))
        owner.model->deleteKeyPressed (firstIndex + row);
}

void LimitedListModel::returnKeyPressed (int row)
{
    if (HasRow (row))
        owner.model->returnKeyPressed (firstIndex + row);
}

juce::String LimitedListModel::getTooltipForRow (int row)
{
    return HasRow (row) ? owner.model->getTooltipForRow (firstIndex + row) : juce::String();
}
