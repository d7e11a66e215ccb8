#include "settings/PSPreferencePanel.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "controls/display/GifDecoder.h"
#include "controls/framework/ResourceUse.h"
#include "controls/framework/SVNCache.h"
#include "effects/PSComponentContainer.h"
#include "gui/GuiManager.h"
#include "gui/SafeDialog.h"
#include "settings/PSPrefs.h"
#include "settings/PrefPages.h"
#include "settings/UtilityFunctions.h"
#include "support/SafeImage.h"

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

bool PSPreferencePanel::IsBuiltInTitle (const juce::String& title)
{
    return std::any_of (std::begin (builtInPages), std::end (builtInPages),
                        [&] (const PageInfo& page)
                        { return title == page.title || title == juce::translate (page.title); });
}

const ModulePage* PSPreferencePanel::FindModulePage (const juce::String& title) const
{
    const auto* panel = core.GetPanel();

    if (panel == nullptr || title.isEmpty())
        return nullptr;

    for (const auto& page : panel->GetSettingsPages())
        if (page.title == title)
            return dynamic_cast<PSComponentContainer*> (panel->GetPSComponent (page.container).get()) != nullptr
                       ? &page
                       : nullptr;

    return nullptr;
}

juce::StringArray PSPreferencePanel::GetPageTitles() const
{
    juce::StringArray titles;

    const auto addModulePages = [&] (bool first)
    {
        if (const auto* panel = core.GetPanel(); panel != nullptr && first == customPagesFirst)
            for (const auto& page : panel->GetSettingsPages())
                if (FindModulePage (page.title) != nullptr)
                    titles.add (page.title);
    };

    addModulePages (true);

    for (const auto& page : builtInPages)
    {
        const juce::String title (page.title);

        if ((title == "Cables" && ! PSPrefs::get()->identity.features.cables)
            || (title == "Audio/MIDI" && ! core.IsStandalone()))
            continue;

        // Pages are known by the titles their buttons show.
        titles.add (juce::translate (title));
    }

    addModulePages (false);
    return titles;
}

juce::String PSPreferencePanel::GetPageToOpen() const
{
    const auto& last = PSPrefs::get()->lastPrefPage;
    return GetPageTitles().contains (last) ? last : juce::translate ("General");
}

juce::DrawableButton* PSPreferencePanel::FindButton (const juce::String& title) const
{
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::DrawableButton*> (child); button != nullptr && button->getName() == title)
            return button;

    return nullptr;
}

void PSPreferencePanel::AddBuiltInPages()
{
    const auto titles = GetPageTitles();

    for (const auto& page : builtInPages)
    {
        const auto title = juce::translate (page.title);

        if (! titles.contains (title))
            continue;

        buttonOrder.add (title);

        if (FindButton (title) != nullptr)
            continue;

        const juce::String base = juce::String ("settings/") + page.icon;
        const auto normal = SVNCache::getFromAsset ((base + "-normal.svg").toStdString());
        const auto over = SVNCache::getFromAsset ((base + "-over.svg").toStdString());
        addSettingsPage (title, normal.get(), over.get(), over.get());
    }
}

void PSPreferencePanel::AddCustomPages()
{
    auto* panel = core.GetPanel();

    if (panel == nullptr)
        return;

    const auto loadIcon = [panel] (const juce::String& name) -> std::unique_ptr<juce::Drawable>
    {
        const ResourceUse resource (panel->GetRezID (name, "image"));

        if (! resource || name.isEmpty())
            return nullptr;

        // A module's pictures go through the readers that survive damaged files; only vector data is parsed.
        const auto* data = resource->data.getData();
        const auto size = resource->data.getSize();

        if (const auto image =
                GifDecoder::IsGif (data, size) ? GifDecoder::DecodeFirst (data, size) : DecodeImage (data, size);
            image.isValid())
            return std::make_unique<juce::DrawableImage> (image);

        return IsSVG (static_cast<const char*> (data), (int) size) ? SVNCache::Parse (data, (int) size) : nullptr;
    };

    for (const auto& page : panel->GetSettingsPages())
    {
        if (FindModulePage (page.title) == nullptr)
            continue;

        const auto normal = loadIcon (page.normalImage);
        const auto over = loadIcon (page.overImage);
        const auto down = loadIcon (page.downImage);
        buttonOrder.add (page.title);

        // A module loaded again may bring other icons under an old title.
        if (auto* button = FindButton (page.title))
            button->setImages (normal.get(), over.get(), down.get());
        else
            addSettingsPage (page.title, normal.get(), over.get(), down.get());
    }
}

void PSPreferencePanel::AddPages()
{
    const juce::ScopedValueSetter quietly (choosingQuietly, true);
    buttonOrder.clear();

    if (customPagesFirst)
        AddCustomPages();

    AddBuiltInPages();

    if (! customPagesFirst)
        AddCustomPages();

    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::DrawableButton*> (child))
            button->setVisible (buttonOrder.contains (button->getName()));

    resized();
}

void PSPreferencePanel::RemoveCustomPages()
{
    customPagesFirst = false;

    for (int i = buttonOrder.size(); --i >= 0;)
    {
        if (IsBuiltInTitle (buttonOrder[i]))
            continue;

        if (auto* button = FindButton (buttonOrder[i]))
            button->setVisible (false);

        buttonOrder.remove (i);
    }

    resized();

    if (pagesAdded && ! IsBuiltInTitle (currentTitle))
        ShowPageQuietly (GetPageToOpen());
}

void PSPreferencePanel::ShowPageQuietly (const juce::String& title)
{
    const juce::ScopedValueSetter quietly (choosingQuietly, true);
    setCurrentPage (title);
}

void PSPreferencePanel::resized()
{
    juce::PreferencesPanel::resized();

    // The framework places every button it has; the hidden ones leave no gap.
    int place = 0;

    for (const auto& title : buttonOrder)
        if (auto* button = FindButton (title))
            button->setBounds (place++ * getButtonSize(), 0, getButtonSize(), getButtonSize());
}

void PSPreferencePanel::Show()
{
    // The module's pages may have come or gone since the dialog was last shown.
    pagesAdded = true;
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
        if (dynamic_cast<PrefPage*> (child) != nullptr || dynamic_cast<ModulePageView*> (child) != nullptr)
            return child;

    return nullptr;
}

juce::Component* PSPreferencePanel::createComponentForPage (const juce::String& pageName)
{
    currentTitle = pageName;

    // Pages are made anew each time they are shown, so each shows the settings as they are then.
    if (! choosingQuietly && pageName.isNotEmpty() && pageName != PSPrefs::get()->lastPrefPage)
    {
        PSPrefs::get()->lastPrefPage = pageName;
        PSPrefs::get()->NotifyChanged();
    }

    if (const auto* page = FindModulePage (pageName))
        return new ModulePageView (core, page->container);

    return CreatePrefPage (core, pageName).release();
}
