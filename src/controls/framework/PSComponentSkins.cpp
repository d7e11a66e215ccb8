#include "controls/framework/PSComponent.h"

#include "app/PSContainer.h"
#include "settings/PSPrefs.h"

void PSComponent::SetSkin (const juce::String& newSkinName)
{
    RunOnMessageThread (TSType::skin,
                        [newSkinName] (PSComponent& control)
                        {
                            const auto* panel = control.GetPanel();

                            if (panel == nullptr || (control.skinLoaded && control.skinName == newSkinName))
                                return;

                            const auto id = panel->GetRezID (newSkinName, control.WantsSkinType());

                            if (id.isNull() || ! control.LoadSkin (id))
                                return;

                            control.skinName = newSkinName;

                            if (control.firstSkinName.isEmpty())
                                control.firstSkinName = newSkinName;
                        });
}

bool PSComponent::LoadSkin (const juce::Uuid& id)
{
    RunOnMessageThread (TSType::skin,
                        [id] (PSComponent& control)
                        {
                            if (control.skinLoaded && control.skin.GetID() == id)
                                return;

                            control.skinLoaded = control.skin.LoadSkin (id);

                            if (control.skinLoaded)
                                control.OnLoadSkin (control.skin);
                            else
                                control.OnUnloadSkin();

                            if (control.component != nullptr)
                                control.component->repaint();
                        });

    return ! IsMessageThread() || skinLoaded;
}

void PSComponent::UnloadSkin()
{
    OnUnloadSkin();
    skin.UnloadSkin();
    skinLoaded = false;
}

void PSComponent::SetSkinForTheme (const juce::String& theme, const juce::String& themeSkinName)
{
    themeSkins[theme] = themeSkinName;

    if (const auto* panel = GetPanel(); panel != nullptr && panel->GetActiveTheme() == theme)
        SetTheme (theme);
}

void PSComponent::SetTheme (const juce::String& theme)
{
    if (themeSkins.empty())
        return;

    const auto found = themeSkins.find (theme);
    const auto wanted = found != themeSkins.end() ? found->second : firstSkinName;

    if (component != nullptr && ! component->isVisible() && ! skinLoaded)
        skinName = wanted;
    else
        SetSkin (wanted);
}

void PSComponent::GetResourcesUsed (juce::Array<PanelResource*>& resources)
{
    skin.GetResourcesUsed (resources);
    GetExtraResourcesUsed (resources);

    if (const auto* panel = GetPanel())
        for (const auto& entry : themeSkins)
            if (SkinObj themeSkin; themeSkin.LoadSkin (panel->GetRezID (entry.second, WantsSkinType())))
                themeSkin.GetResourcesUsed (resources);
}

bool PSComponent::ShouldUnloadWhenHidden() const
{
    return unloadSkinOnHide && PSPrefs::get()->bUnloadSkinsWhenControlsAreHidden;
}

void PSComponent::OnVisibilityChanged()
{
    if (! component->isVisible())
    {
        if (skinLoaded && ShouldUnloadWhenHidden())
            UnloadSkin();
    }
    else if (! skinLoaded && skinName.isNotEmpty())
    {
        SetSkin (skinName);
    }
}
