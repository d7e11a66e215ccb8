#pragma once

#include "gui/widgets/MultiColumnListBox.h"
#include "presets/PresetCategories.h"
#include "presets/PresetListModel.h"
#include "presets/PresetSearchHeader.h"

/** The drop-down browser: the search header and the categories at the left, the presets in columns at the right.

    It is on screen while it has a parent, and then hears every mouse event of the desktop, so that a click outside
    hides it. Message thread.
*/
class PresetDropList final : public juce::Component,
                             public juce::ChangeListener,
                             public juce::ActionListener,
                             public juce::ComponentListener,
                             public juce::ActionBroadcaster
{
public:
    explicit PresetDropList (PresetManager& owner);
    ~PresetDropList() override;

    void HideDropList (bool clearSearch);

    /** Both lists and the collections, after the manager's lists changed. */
    void RefreshAll();

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void actionListenerCallback (const juce::String& message) override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    PresetManager& manager;
    CategoryListBox categoryList { "Category List Box" };
    CategoryListBoxModel categoryModel { manager, categoryList };
    MultiColumnListBox presetList;
    PresetListBoxModel presetModel { manager, presetList };
    PresetSearchHeader searchHeader;

    int preferredWidth = 700;
    int preferredHeight = 600;

    /** Once set, selecting the current preset no longer scrolls the list to it. */
    bool keepScrollOnSelect = false;
    juce::String openedPresetID;

private:
    void StopListening();
};
