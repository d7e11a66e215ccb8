/*
 * Switches the side panel between a lone MIDI page and two tabbed pages. BuildPages drops the old
 * layout first, so just one of tabs and midiTab is set afterwards, and the other methods test tabs
 * to tell the layouts apart. A tab change comes back as a message to changeListenerCallback, which
 * stores it and informs the pages; the lone page gets its OnShow at once.
 */
#include "mapping/TabbedPanel.h"

#include "mapping/ControllerMapTab.h"
#include "mapping/MPETab.h"
#include "mapping/MyTabbedComponent.h"
#include "settings/PSPrefs.h"
#include "toolbar/PSLookAndFeel.h"

TabbedPanel::TabbedPanel (PSCore& instance, bool mpeMode) : core (instance)
{
    setOpaque (true);
    BuildPages (mpeMode);
}

TabbedPanel::~TabbedPanel()
{
    DeletePages();
}

void TabbedPanel::DeletePages()
{
    // The framework's table asks its destroyed model for rows when a cell that has the focus goes with it.
    if (hasKeyboardFocus (true))
    {
        giveAwayKeyboardFocus();

        if (auto* parent = getParentComponent(); parent != nullptr && parent->isShowing())
            parent->grabKeyboardFocus();
    }

    tabs.reset();
    midiTab.reset();
}

void TabbedPanel::BuildPages (bool mpeMode)
{
    DeletePages();

    if (mpeMode)
    {
        tabs = std::make_unique<MyTabbedComponent>();
        tabs->setColour (juce::TabbedComponent::backgroundColourId, PSLookAndFeel::frameBackground);
        tabs->setOutline (0);
        // The tabs must be added in the order of PSTabPages, whose numbers serve as tab indices:
        // midi is 0 and mpe is 1. Each page belongs to the tabs and is deleted with them.
        tabs->addTab (juce::translate ("MIDI"), juce::Colours::lightgrey, new ControllerMapTab (core), true);
        tabs->addTab (juce::translate ("MPE"), juce::Colours::lightgrey, new MPETab (core), true);
        // Adding the first tab selects it. Clearing that makes a later choice of the MIDI page a
        // real change, which is then announced.
        tabs->setCurrentTabIndex (-1);
        tabs->addChangeListener (this);
        addAndMakeVisible (*tabs);
    }
    else
    {
        midiTab = std::make_unique<ControllerMapTab> (core);
        midiTab->OnShow();
        addAndMakeVisible (*midiTab);
    }

    // The panel's own size has not changed, so the new child would otherwise stay without bounds.
    resized();
}

void TabbedPanel::SelectPage (PSTabPages page)
{
    if (tabs != nullptr && page != PSTabPages::none)
        tabs->setCurrentTabIndex ((int) page);
}

bool TabbedPanel::IsPageInFront (PSTabPages page) const
{
    // Without MPE mode the MIDI page is alone, and there is no MPE page to be in front.
    return tabs == nullptr ? page == PSTabPages::midi : tabs->getCurrentTabIndex() == (int) page;
}

void TabbedPanel::UpdateMPE()
{
    if (auto* page =
            tabs != nullptr ? dynamic_cast<MPETab*> (tabs->getTabContentComponent ((int) PSTabPages::mpe)) : nullptr)
        page->Update();
}

void TabbedPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The message comes later than the change, so quick changes may merge into one: going from 0
    // to 1 and back can arrive once, with 0.
    const int current = tabs->getCurrentTabIndex();

    if (current < 0)
        return;

    PSPrefs::get()->lastTabShowing = current;

    for (int i = 0; i < tabs->getNumTabs(); ++i)
        if (auto* page = dynamic_cast<TabPanelEvents*> (tabs->getTabContentComponent (i)))
            i == current ? page->OnShow() : page->OnHide();
}

void TabbedPanel::paint (juce::Graphics& g)
{
    g.fillAll (PSLookAndFeel::frameBackground);
}

void TabbedPanel::resized()
{
    for (auto* child : getChildren())
        child->setBounds (getLocalBounds());
}
