/*
 * Holds what panel controls share: a handle and names that the panel indexes, a component, and a
 * way onto the message thread. Work on the component runs at once there, and from other threads
 * waits in the interface's update queue, where newer work of the same kind replaces it. Messages
 * to the module carry the control object, held by a ControlUse during the call. Core, interface,
 * panel and component may each be null, and the methods then do less or nothing.
 */
#include "controls/framework/PSComponent.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "gui/GuiManager.h"

#include <Module.h>

namespace
{
// Starts at 1, as 0 stands for no control.
std::atomic<Handle> nextHandle { 1 };
}

PSComponent::PSComponent (PSCore* instance, juce::Component* ownComponent) : core (instance), handle (nextHandle++)
{
    // A weak reference's shared part is made on first use, which must not be on the audio thread.
    masterReference.getSharedPointer (this);
    SetComponent (ownComponent);
}

PSComponent::~PSComponent()
{
    // Ends a mouse change that is still open while the control is still in the panel.
    NotifyHostOfParameterEndMouseChange();

    if (auto* panel = GetPanel())
        panel->RemovePSComponent (this);
}

void PSComponent::Destroy()
{
    UnloadSkin();
}

void PSComponent::Free()
{
    if (auto* panel = GetPanel())
        panel->FreePSComponent (this);
}

juce::String PSComponent::GetName() const
{
    // The copy is made before the lock is released, so the caller's string is its own.
    const juce::SpinLock::ScopedLockType scope (nameLock);
    return name;
}

juce::String PSComponent::GetDisplayName() const
{
    const juce::SpinLock::ScopedLockType scope (nameLock);
    return displayName;
}

void PSComponent::SetID (Handle newHandle, bool updateComponentID)
{
    // Raises the counter past the handle taken, so that no later control is given it: with next at
    // 5, handle 9 makes it 10, and handle 3 leaves it. A failed exchange reloads next, and the
    // test is made again.
    for (auto next = nextHandle.load(); next <= newHandle && ! nextHandle.compare_exchange_weak (next, newHandle + 1);)
        continue;

    // Passed as a function, so that the panel can make the change in the course of its reindexing.
    const auto change = [&] { handle = newHandle; };

    if (auto* panel = GetPanel())
        panel->Reindex (*this, change);
    else
        change();

    if (updateComponentID && component != nullptr)
        component->setComponentID (juce::String (newHandle));

    if (auto object = GetObject())
        object->SetHandle (newHandle);
}

void PSComponent::SetName (const juce::String& newName)
{
    const auto change = [&]
    {
        // Held for the assignment alone and not around Reindex: a spin lock is not re-entrant, and
        // GetName takes the same one.
        const juce::SpinLock::ScopedLockType scope (nameLock);
        name = newName;
    };

    if (auto* panel = GetPanel())
        panel->Reindex (*this, change);
    else
        change();

    if (component != nullptr)
        component->setName (newName);
}

void PSComponent::SetDisplayName (const juce::String& newName)
{
    const juce::SpinLock::ScopedLockType scope (nameLock);
    displayName = newName;
}

void PSComponent::SetComponent (juce::Component* newComponent)
{
    component = newComponent;

    if (component != nullptr)
    {
        component->setComponentID (juce::String (GetID()));
        // Made only to be dropped: it creates the component's shared part here, so that a later
        // weak reference on another thread finds it ready.
        [[maybe_unused]] const juce::WeakReference<juce::Component> madeOnThisThread (component);
    }
}

GuiManager* PSComponent::GetGui() const
{
    return core != nullptr ? core->gui.get() : nullptr;
}

PSContainer* PSComponent::GetPanel() const
{
    return core != nullptr ? core->GetPanel() : nullptr;
}

bool PSComponent::IsFileDialogOpen() const
{
    const auto* gui = GetGui();
    return gui != nullptr && gui->bNativeFileDialogOpen;
}

Module* PSComponent::GetModule() const
{
    if (auto* own = moduleOverride.load())
        return own;

    return core != nullptr ? core->GetModule() : nullptr;
}

int PSComponent::SendModuleMessage (int code, juce::int64 a, int b, int c, double value, void* data) const
{
    const auto object = GetObject();
    auto* receiver = GetModule();
    // An answer of 0 can also mean that there was no object or no receiver.
    return object && receiver != nullptr ? receiver->OnMessage (object.get(), code, a, b, c, value, data) : 0;
}

void PSComponent::SetPosition (int x, int y)
{
    if (component != nullptr)
        RunOnMessageThread (TSType::appearance,
                            [x, y] (PSComponent& control) { control.component->setTopLeftPosition (x, y); });
}

void PSComponent::SetSize (int width, int height)
{
    // Runs directly on the calling thread, unlike the setters around it. Negative sizes become 0.
    if (component != nullptr)
        component->setSize (std::max (width, 0), std::max (height, 0));
}

void PSComponent::SetVisible (bool visible)
{
    if (component != nullptr)
        RunOnMessageThread (TSType::appearance,
                            [visible] (PSComponent& control) { control.component->setVisible (visible); });
}

void PSComponent::SetEnabled (bool enabled)
{
    if (component != nullptr)
        RunOnMessageThread (TSType::appearance,
                            [enabled] (PSComponent& control) { control.component->setEnabled (enabled); });
}

void PSComponent::thread_safe_repaint (juce::Rectangle<int> area, bool forceDeferred)
{
    if (component == nullptr)
        return;

    // Off the message thread, or when deferral is forced, a repaint without a queue is dropped.
    if (IsMessageThread() && ! forceDeferred)
        TSRepainter::Repaint (*component, area);
    else if (auto* queue = GetUpdateQueue())
        queue->AddThreadSafeAction (TSRepainter (component, area));
}

ThreadSafeComponentManager* PSComponent::GetUpdateQueue() const
{
    auto* gui = GetGui();
    return gui != nullptr ? &gui->updateQueue : nullptr;
}

bool PSComponent::DeferOrSupersede (const TSUpdaterBase& action)
{
    if (auto* queue = GetUpdateQueue())
    {
        // Older work must not run after newer: if another thread queued x = 10 and this one now
        // sets 20, the control would otherwise jump back to 10.
        if (IsMessageThread())
            queue->CancelActionsLike (action);
        else
            queue->AddThreadSafeAction (action);
    }

    // True even without a queue, so that the caller still does the work itself on the message
    // thread.
    return IsMessageThread();
}

void PSComponent::handleAsyncUpdate()
{
    // Both are named because repaints are queued for the component and other actions for the
    // control.
    if (auto* queue = GetUpdateQueue())
        queue->RunActionsFor ({ this, component });
}

int PSComponent::GetMidiLearnBounds (juce::Rectangle<int>* area, juce::Path*)
{
    if (area != nullptr && component != nullptr)
        *area = component->getLocalBounds();

    return 0;
}

juce::var PSComponent::GetPresetProperty (const juce::ValueTree& tree, const juce::String& suffix) const
{
    const auto key = GetName();
    // An unnamed control gets a void value, which IsInPresetTree by default takes as absent.
    return key.isNotEmpty() ? tree[juce::Identifier (key + suffix)] : juce::var();
}

void PSComponent::SetPresetProperty (juce::ValueTree& tree, const juce::var& value, const juce::String& suffix) const
{
    if (const auto key = GetName(); key.isNotEmpty())
        tree.setProperty (key + suffix, value, nullptr);
}
