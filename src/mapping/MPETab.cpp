/*
 * Builds the page's widgets and ties them to the manager in both directions. A user's edit goes
 * from a widget's callback to the manager, undoably, while Update copies the manager's state back
 * without notifying, so that a refresh is not taken for an edit. The highlight follows the page:
 * OnShow restores the stored preference, and hiding the page turns the highlight off but leaves
 * the preference alone.
 */
#include "mapping/MPETab.h"

#include "app/PSCore.h"
#include "mapping/MappingPainting.h"
#include "settings/PSPrefs.h"
#include "toolbar/PSLookAndFeel.h"

MPETab::MPETab (PSCore& core) : manager (*core.mpeManager), tableModel (core, mpeTable)
{
    // The order here gives the columns the ids 1 to 6, which the model casts to TMPEColType, so
    // the two must change together.
    MappingPainting::SetUpTable (
        mpeTable,
        { { "Name", 105 }, { "Param", 75 }, { "Abs.", 35 }, { "Bipolar", 50 }, { "Amt/Range", 71 }, { "Curve", 40 } });
    mpeTable.setModel (&tableModel);

    bendRangeSlider.setRange (MPEManager::minPitchBendRange, MPEManager::maxPitchBendRange, 1.0);
    bendRangeSlider.setSliderStyle (juce::Slider::IncDecButtons);
    bendRangeSlider.setTextBoxStyle (juce::Slider::TextBoxLeft, false, 25, 20);
    bendRangeSlider.setBounds (192, 6, 72, 24);
    bendRangeSlider.onValueChange = [this]
    { manager.SetPitchBendRange ((int) bendRangeSlider.getValue(), true, true); };

    // The standard margins would leave no room for two digits.
    for (auto* child : bendRangeSlider.getChildren())
        if (auto* number = dynamic_cast<juce::Label*> (child))
            number->setBorderSize (juce::BorderSize (1));

    usePitchBendToggle.setButtonText (juce::translate ("Pitch Bend Range (+/-):"));
    usePitchBendToggle.setBounds (5, 5, 187, 24);
    usePitchBendToggle.onClick = [this]
    { manager.SetPitchUsePitchBend (usePitchBendToggle.getToggleState(), true, true); };

    showButton.setBounds (280, 6, 65, 24);
    showButton.onClick = [this]
    { ShowHighlight (PSPrefs::get()->bShowMPEHighlitedControls = ! manager.IsShowingMPEControls()); };

    for (auto* child :
         std::initializer_list<juce::Component*> { &mpeTable, &bendRangeSlider, &usePitchBendToggle, &showButton })
        addAndMakeVisible (child);

    Update();
}

MPETab::~MPETab()
{
    manager.ShowMPEControls (false);
    // The model is declared after the table and so is destroyed first; the table must not keep a
    // pointer to it.
    mpeTable.setModel (nullptr);
}

void MPETab::Update()
{
    const auto pitch = manager.GetPitchSettings();

    // This brings the cell editors up to date; the names are painted and need the repaint as well.
    mpeTable.updateContent();
    mpeTable.repaint();
    usePitchBendToggle.setToggleState (pitch.usesPitchBend, juce::dontSendNotification);
    bendRangeSlider.setEnabled (pitch.usesPitchBend);
    bendRangeSlider.setValue (pitch.pitchBendRange, juce::dontSendNotification);
    showButton.setButtonText (manager.IsShowingMPEControls() ? "Hide" : "Show");
}

void MPETab::OnShow()
{
    ShowHighlight (PSPrefs::get()->bShowMPEHighlitedControls);
}

void MPETab::ShowHighlight (bool show)
{
    manager.ShowMPEControls (show);
    Update();
}

void MPETab::paint (juce::Graphics& g)
{
    g.fillAll (PSLookAndFeel::frameBackground);
}

void MPETab::resized()
{
    mpeTable.setBounds (5, 35, getWidth() - 8, getHeight() - 48);
}
