#include "gui/ModifiedTooltipWindow.h"

#include "controls/framework/PSComponent.h"
#include "gui/GuiManager.h"
#include "settings/PSPrefs.h"

std::shared_ptr<ModifiedTooltipWindow> ModifiedTooltipWindow::GetShared()
{
    static std::weak_ptr<ModifiedTooltipWindow> shared;
    auto window = shared.lock();

    if (window == nullptr)
        shared = window = std::make_shared<ModifiedTooltipWindow>();

    return window;
}

juce::String ModifiedTooltipWindow::getTipFor (juce::Component& component)
{
    auto* control = dynamic_cast<PSComponent*> (&component);

    if (control == nullptr || control->GetGui() == nullptr || ! control->WantsToShowToolTips()
        || control->useStandardTooltip)
        return TooltipWindow::getTipFor (component);

    if (const auto& prefs = *PSPrefs::get(); prefs.bShowTooltipsOnMouseDown || prefs.bShowTooltipsWhenAdjustingAControl)
        control->GetGui()->tooltipManager.OnPointerOver (*control);

    return {};
}
