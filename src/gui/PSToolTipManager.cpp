#include "gui/PSToolTipManager.h"

#include "controls/framework/PSComponent.h"
#include "gui/PSToolTip.h"
#include "settings/PSPrefs.h"

namespace
{
constexpr int cleanUpIntervalMs = 5000;
}

PSToolTipManager::PSToolTipManager (juce::Component& bubbleParent)
    : dwellDelayMs (PSPrefs::get()->tooltipDelayMils), owner (bubbleParent)
{
    startTimer (cleanUpTimer, cleanUpIntervalMs);
}

PSToolTipManager::~PSToolTipManager()
{
    RemoveAll();
}

void PSToolTipManager::RemoveAll()
{
    tips.clear();
}

void PSToolTipManager::Close()
{
    closing = true;
    stopTimer (cleanUpTimer);
    RemoveAll();
}

// The clean-up keeps its own rhythm through loads: were each load to start its interval again, loads closer together
// than that interval would keep every bubble ever opened.
void PSToolTipManager::Suspend()
{
    suspended = true;
}

void PSToolTipManager::Resume()
{
    suspended = false;
}

PSToolTip& PSToolTipManager::GetTipFor (PSComponent& control)
{
    for (const auto& tip : tips)
        if (tip->GetControl() == &control)
            return *tip;

    return *tips.emplace_back (std::make_unique<PSToolTip> (*this, control, owner));
}

void PSToolTipManager::DoTipFor (PSComponent* control, bool mouseDown, bool hover)
{
    if (! closing && ! suspended && ! editing && control != nullptr && control->GetComponent() != nullptr
        && control->WantsToShowToolTips() && ! control->useStandardTooltip)
        GetTipFor (*control).OnTipForExisting (mouseDown, hover);
}

void PSToolTipManager::EditTipFor (PSComponent* control)
{
    if (closing || control == nullptr || control->GetComponent() == nullptr)
        return;

    for (const auto& tip : tips)
        tip->SetMonitoring (false);

    GetTipFor (*control).EditTip();
}

void PSToolTipManager::OnPointerOver (PSComponent& control, bool pointerMayHaveMoved)
{
    // Each call leaves the pointer within reach of the start, so that one that has not moved is still there.
    if (hoverCandidate == &control && (! pointerMayHaveMoved || ! PSToolTip::HasPointerLeft (hoverStart)))
        return;

    hoverCandidate = &control;
    hoverStart = juce::Desktop::getMousePosition();
    startTimer (dwellTimer, dwellDelayMs);
}

void PSToolTipManager::timerCallback (int timerID)
{
    if (timerID == cleanUpTimer)
    {
        if (! suspended)
            std::erase_if (tips,
                           [] (const auto& tip) { return tip->GetControl() == nullptr || ! tip->IsMonitoring(); });
        return;
    }

    stopTimer (dwellTimer);

    if (auto* control = std::exchange (hoverCandidate, nullptr).get(); ! PSToolTip::HasPointerLeft (hoverStart))
        DoTipFor (control, false, true);
}
