/*
 * Builds the page and connects it to the mapping manager, which serves as the table's model. The
 * constructor gives the manager a pointer to the table and listens for its changes; the destructor
 * takes both back. OnShow and OnHide run the timer behind the meters. The learn button just asks
 * the manager to switch, and its caption follows when the change message arrives.
 */
#include "mapping/ControllerMapTab.h"

#include "app/PSCore.h"
#include "mapping/ControlMappingManager.h"
#include "mapping/MappingPainting.h"
#include "settings/PSPrefs.h"
#include "toolbar/PSLookAndFeel.h"

namespace
{
// ComboBox keeps id 0 for no selection, so the items start at 1.
constexpr int globalItem = 1, presetItem = 2;
}

ControllerMapTab::ControllerMapTab (PSCore& core) : mappingManager (*core.mappingManager)
{
    learnButton.setBounds (5, 5, 104, 24);
    learnButton.setColour (juce::TextButton::buttonColourId, juce::Colours::grey);
    learnButton.setWantsKeyboardFocus (false);
    learnButton.onClick = [this] { mappingManager.ToggleLearnMode(); };

    mappingTypeLabel.setBounds (147, 5, 144, 24);
    mappingTypeLabel.setJustificationType (juce::Justification::centredRight);
    mappingTypeLabel.setColour (juce::Label::textColourId, juce::Colour (0xffd0d0d0));

    newPresetTypeBox.setBounds (296, 7, 89, 22);
    newPresetTypeBox.addItem ("Global", globalItem);
    newPresetTypeBox.addItem ("Preset", presetItem);
    // Silent, so that showing the preference does not write it back.
    newPresetTypeBox.setSelectedId (PSPrefs::get()->bNewMappingsAreGlobal ? globalItem : presetItem,
                                    juce::dontSendNotification);
    newPresetTypeBox.onChange = [this]
    { PSPrefs::get()->bNewMappingsAreGlobal = newPresetTypeBox.getSelectedId() == globalItem; };

    MappingPainting::SetUpTable (controllerTable, { { "Name", 130 },
                                                    { "Type", 44 },
                                                    { "Value", 45 },
                                                    { "Preset", 49 },
                                                    { "Min", 35 },
                                                    { "Max", 35 },
                                                    { "Curve", 44 } });
    controllerTable.setModel (&mappingManager);

    for (auto* child : std::initializer_list<juce::Component*> { &learnButton, &controllerTable, &mappingTypeLabel,
                                                                 &newPresetTypeBox })
        addAndMakeVisible (child);

    mappingManager.tableListBox = &controllerTable;
    mappingManager.addChangeListener (this);
    // Sets the first caption, since no change message is needed to build the page.
    OnLearnModeChanged();
}

ControllerMapTab::~ControllerMapTab()
{
    // Stops the timer and learning before the manager loses its pointer to the table.
    OnHide();
    mappingManager.removeChangeListener (this);
    mappingManager.tableListBox = nullptr;
}

void ControllerMapTab::OnShow()
{
    mappingManager.startTimer (MappingPainting::meterIntervalMs);
}

void ControllerMapTab::OnHide()
{
    mappingManager.stopTimer();
    // Learning does not go on while the page is hidden.
    mappingManager.SetLearnMode (false);
}

void ControllerMapTab::OnLearnModeChanged()
{
    learnButton.setButtonText (juce::translate (mappingManager.IsLearning() ? "Stop Learning" : "MIDI Learn"));
}

void ControllerMapTab::paint (juce::Graphics& g)
{
    g.fillAll (PSLookAndFeel::frameBackground);
}

void ControllerMapTab::resized()
{
    // A page of 400 by 300 gets a table of 394 by 252, leaving 13 pixels below it.
    controllerTable.setBounds (5, 35, getWidth() - 6, getHeight() - 48);
}
