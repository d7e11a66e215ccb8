/*
 * Draws the preset browser's category rows and turns clicks and the Return key into actions on the
 * preset manager. The names, counts and current category are read from the manager at each call,
 * so the model keeps no copy that could go stale. Choosing a row sets the category and then tells
 * the change listeners. A right click opens a menu instead, whose commands only ask for
 * confirmation here.
 */
#include "presets/PresetCategories.h"

#include "app/PSCore.h"
#include "gui/GuiManager.h"
#include "platform/Modifiers.h"
#include "presets/PresetManager.h"

namespace
{
constexpr juce::uint32 hoverColour = 0xFFE4D3FF;

// The menu's answers start above 0, which JUCE reserves for a menu closed without a choice.
enum CategoryMenuItem
{
    deleteCategory = 1,
    restoreAll = 3
};
}

void CategoryListBox::SetHighlightedRow (int row)
{
    if (row == highlightedRow)
        return;

    // The exchange stores the new row and returns the old one: going from 2 to 5 repaints 2 here
    // and 5 below.
    repaintRow (std::exchange (highlightedRow, row));
    repaintRow (row);
}

int CategoryListBoxModel::getNumRows()
{
    return manager.categoryNames.size();
}

void CategoryListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    const auto name = manager.categoryNames[row];
    const auto textColour = listBox.findColour (juce::ListBox::textColourId);
    auto colour = textColour;

    // The manager's category decides this, not the list's own selection, whose flag is ignored. It
    // goes before the highlight, so the current row looks the same under the pointer.
    if (name.isNotEmpty() && name == manager.CurrentCategory (false))
    {
        g.fillAll (textColour);
        colour = juce::Colours::black;
    }
    else if (row == listBox.highlightedRow)
    {
        g.fillAll (juce::Colour (hoverColour));
        colour = juce::Colours::black;
    }

    auto text = name;

    if (manager.searchString.isNotEmpty())
    {
        // A category without an entry has no matches and is shown with 0, as in "Bass (0)".
        const auto count = manager.categoryCounts.find (name);
        text << " (" << (count != manager.categoryCounts.end() ? count->second : 0) << ")";
    }

    g.setColour (colour);
    // Leaves 4 pixels on either side: a width of 100 gives 92 for the text, and one below 8 gives
    // none.
    g.drawText (text, 4, 0, std::max (0, width - 8), height, juce::Justification::centredLeft, true);
}

void CategoryListBoxModel::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    if (IsPopupClick (event.mods))
        ShowMenu (row, event.getScreenPosition());
    else
        Choose (row);
}

void CategoryListBoxModel::returnKeyPressed (int row)
{
    Choose (row);
}

void CategoryListBoxModel::Choose (int row)
{
    manager.SetCategory (manager.categoryNames[row]);
    // Sent after the category is set, because listeners are called later from the message loop and
    // should find the new one.
    sendChangeMessage();
}

void CategoryListBoxModel::ShowMenu (int row, juce::Point<int> screenPosition)
{
    auto* gui = manager.core.gui.get();

    if (gui == nullptr)
        return;

    // Kept by name for the callback, since the row may stand for another category by the time an
    // item is chosen.
    const auto name = manager.categoryNames[row];
    listBox.SetHighlightedRow (row);
    manager.bMenuShowing = true;

    juce::PopupMenu menu;
    menu.addItem (deleteCategory, juce::translate ("Delete Category"), ! IsSpecialCategory (name));
    menu.addSeparator();
    menu.addItem (restoreAll, juce::translate ("Restore All Factory Presets"));

    // The callback holds a plain pointer to this model, which must therefore outlive the open
    // menu.
    gui->ShowMenuAt (menu, screenPosition,
                     [this, name] (int chosen)
                     {
                         if (chosen == deleteCategory)
                             manager.msgDialog.showYesNoBox (
                                 "del_category", SafeMsgDialog::warningIcon, "Delete \"" + name + "\" category?",
                                 "The \"" + name
                                     + "\" category will be deleted, including all presets.  This cannot be undone "
                                       "unless the presets are factory presets!  Are you sure you want to delete this "
                                       "category and its containing presets?",
                                 {}, {}, name);
                         else if (chosen == restoreAll)
                             manager.msgDialog.showYesNoBox (
                                 "restore_factory", SafeMsgDialog::questionIcon, "Restore factory presets?",
                                 "All factory presets will be restored. Are you sure you want to proceed?");

                         // Reached whichever item was chosen, and only after any confirmation has
                         // been requested.
                         manager.bMenuShowing = false;
                     });
}
