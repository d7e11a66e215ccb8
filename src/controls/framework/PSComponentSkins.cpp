#include "controls/framework/PSComponent.h"

#include "app/PSContainer.h"
#include "settings/PSPrefs.h"
#include "support/Log.h"

void PSComponent::SetSkin (const juce::String& newSkinName)
{
    RunOnMessageThread (
        TSType::skin,
        [newSkinName] (PSComponent& control)
        {
            const auto* panel = control.GetPanel();

            if (panel == nullptr || (control.skinLoaded && control.skinName == newSkinName))
                return;

            const auto id = panel->GetRezID (newSkinName, control.WantsSkinType());

            if (id.isNull())
            {
                Log ("Skin: " + control.DescribeForLog() + " has no skin, as the resources have no skin \""
                     + newSkinName + "\" of the type \"" + control.WantsSkinType() + "\"");
                return;
            }

            if (! control.LoadSkin (id))
            {
                Log ("Skin: " + control.DescribeForLog() + " has no skin, as \"" + newSkinName + "\" is not a skin");
                return;
            }

            control.ReportSkinProblems ("\"" + newSkinName + "\"");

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

juce::String PSComponent::DescribeForLog()
{
    const auto type = WantsSkinType();
    return (type.isNotEmpty() ? type : juce::String ("control")) + " \"" + GetName() + "\"";
}

void PSComponent::ReportSkinProblems (const juce::String& skinLabel)
{
    ReportSkinProblems (skin, reportedSkin, "the skin " + skinLabel);
}

void PSComponent::ReportSkinProblems (const SkinObj& shown, juce::Uuid& reported, const juce::String& skinLabel)
{
    if (std::exchange (reported, shown.GetID()) == shown.GetID())
        return;

    const auto prefix = "Skin: " + DescribeForLog() + " with " + skinLabel;

    for (const auto& section : shown.GetSectionsNotAskedFor())
        Log (prefix + " leaves out the section \"" + section + "\", which this control does not draw");

    for (const auto& item : shown.GetMissingPictures())
        Log (prefix + " draws nothing for \"" + item + "\": the picture that it names is not in the resources");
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
