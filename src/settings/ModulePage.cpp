#include "settings/ModulePage.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "effects/PSComponentContainer.h"
#include "gui/GuiManager.h"
#include "settings/PSPreferencePanel.h"
#include "support/Text.h"

#include <PSHost.h>

namespace
{
juce::Component* FindContainer (const PSCore& core, Handle handle)
{
    auto* panel = core.GetPanel();
    return panel != nullptr ? dynamic_cast<PSComponentContainer*> (panel->GetPSComponent (handle).get()) : nullptr;
}
}

ModulePageView::ModulePageView (PSCore& instance, Handle container)
{
    if (auto* found = FindContainer (instance, container))
    {
        content = found;
        home = found->getParentComponent();
        addAndMakeVisible (found);
    }
}

ModulePageView::~ModulePageView()
{
    // The panel still owns the container: it goes back there, out of sight, until the page opens again.
    if (auto* container = content.getComponent())
    {
        container->setVisible (false);

        if (auto* parent = home.getComponent())
            parent->addChildComponent (container);
        else
            removeChildComponent (container);
    }
}

void ModulePageView::resized()
{
    if (auto* container = content.getComponent())
        container->setBounds (getLocalBounds());
}

bool PSHost::PSModule_AddSettingsPage (const char* title, Handle container, const char* normalImage,
                                       const char* overImage, const char* downImage)
{
    auto* panel = core.GetPanel();
    auto* content = FindContainer (core, container);
    const auto name = FromLatin1 (title);

    if (content == nullptr || name.isEmpty() || PSPreferencePanel::IsBuiltInTitle (name))
        return false;

    // Its controls belong on the page, never on the panel.
    content->setVisible (false);
    return panel->AddSettingsPage (
        { name, container, FromLatin1 (normalImage), FromLatin1 (overImage), FromLatin1 (downImage) });
}

void PSHost::PSPrefs_CustomPagesGoBeforeBuiltIn (bool first)
{
    if (core.gui != nullptr && core.gui->prefsPanel != nullptr)
        core.gui->prefsPanel->customPagesFirst = first;
}
