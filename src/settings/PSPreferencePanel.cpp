#include "settings/PSPreferencePanel.h"

#include "app/PSCore.h"
#include "controls/framework/SVNCache.h"
#include "gui/GuiManager.h"
#include "gui/SafeDialog.h"
#include "settings/PSPrefs.h"
#include "settings/PrefPages.h"

namespace
{
constexpr int panelWidth = 500;
constexpr int panelHeight = 400;

struct PageInfo
{
    const char* title;
    const char* icon;
};

constexpr PageInfo builtInPages[] { { "General", "general" },
                                    { "Interface", "interface" },
                                    { "Account", "account" },
                                    { "Cables", "cables" },
                                    { "Audio/MIDI", "audio-midi" } };
}

PSPreferencePanel::PSPreferencePanel (PSCore& instance, int buttonSize) : core (instance)
{
    setButtonSize (buttonSize);
}

PSPreferencePanel::~PSPreferencePanel()
{
    if (dialog != nullptr && dialog->IsOpen())
        dialog->CloseDialog();
}

juce::StringArray PSPreferencePanel::GetPageTitles() const
{
    juce::StringArray titles;

    for (const auto& page : builtInPages)
    {
        const juce::String title (page.title);

        if ((title == "Cables" && ! PSPrefs::get()->identity.features.cables)
            || (title == "Audio/MIDI" && ! core.IsStandalone()))
            continue;

        titles.add (title);
    }

    return titles;
}

juce::String PSPreferencePanel::GetPageToOpen() const
{
    const auto& last = PSPrefs::get()->lastPrefPage;
    return GetPageTitles().contains (last) ? last : "General";
}

void PSPreferencePanel::AddPages()
{
    const auto titles = GetPageTitles();

    for (const auto& page : builtInPages)
    {
        if (! titles.contains (page.title))
            continue;

        const juce::String base = juce::String ("settings/") + page.icon;
        const auto normal = SVNCache::getFromAsset ((base + "-normal.svg").toStdString());
        const auto over = SVNCache::getFromAsset ((base + "-over.svg").toStdString());
        addSettingsPage (juce::translate (page.title), normal.get(), over.get(), over.get());
    }
}

void PSPreferencePanel::Show()
{
    if (! std::exchange (pagesAdded, true))
        AddPages();

    setSize (panelWidth, panelHeight);

    if (dialog == nullptr)
    {
        dialog = std::make_unique<SafeDialog> (true, false, false);
        dialog->listener = this;
        dialog->bScaleToFit = true;
    }
    else if (dialog->IsOpen())
    {
        dialog->CloseDialog();
    }

    dialog->ShowCentered (core.gui.get(), this, juce::translate ("Settings"), "Settings");
    setCurrentPage (GetPageToOpen());

    if (auto* page = dynamic_cast<PrefPage*> (GetCurrentPage()))
        page->UpdatePrefPage();
}

juce::Component* PSPreferencePanel::GetCurrentPage() const
{
    for (auto* child : getChildren())
        if (dynamic_cast<PrefPage*> (child) != nullptr)
            return child;

    return nullptr;
}

juce::Component* PSPreferencePanel::createComponentForPage (const juce::String& pageName)
{
    // Pages are made anew each time they are shown, so each shows the settings as they are then.
    if (pageName.isNotEmpty() && pageName != PSPrefs::get()->lastPrefPage)
    {
        PSPrefs::get()->lastPrefPage = pageName;
        PSPrefs::get()->NotifyChanged();
    }

    return CreatePrefPage (core, pageName).release();
}
