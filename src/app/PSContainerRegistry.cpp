/*
 * Keeps the panel's controls findable by handle and by name, and decides when a freed control may
 * be deleted. Both look-ups change together under the lock, and byHandle stays sorted so that it
 * can be searched by halves. Look-ups from other threads take a ControlUse under that lock;
 * freeing first unlists the control, so that no new use can begin, and then deletes it or leaves
 * it in the retired list until its uses have ended. The file also hands out controller ids,
 * counting the controls on each id so that the lowest free one can be found.
 */
#include "app/PSContainer.h"

#include "app/PSCore.h"
#include "app/PluginProcessor.h"
#include "controls/framework/AutoParameter.h"
#include "controls/framework/PSLayout.h"
#include "support/Text.h"

#include <thread>

namespace
{
// Finds the first entry whose handle is not below the one given, and needs the entries in handle
// order. Asking for the handle plus one gives the end of a run of equals: in 3, 5, 5, 8, handle 5
// gives index 1 and 6 gives index 3.
template <typename Entries>
auto PlaceOf (Entries& entries, Handle handle)
{
    return std::lower_bound (entries.begin(), entries.end(), handle,
                             [] (const auto& entry, Handle wanted) { return entry.handle < wanted; });
}

/** Another thread is out of a control within microseconds, unless it waits for a lock that the caller holds. */
void WaitForOtherThreads (const ControlUseCounts& uses)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (500);

    // Only the other threads are waited for. The caller is the message thread, whose own uses
    // cannot end while it stands here. The deadline breaks the deadlock that a lock held by the
    // caller would cause.
    while (uses.onOtherThreads > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
}

bool IsInUse (const ControlUseCounts& uses)
{
    return uses.onMessageThread > 0 || uses.onOtherThreads > 0;
}
}

void PSContainer::AddModuleControl (std::unique_ptr<PSComponent> control, ModuleComponent* object)
{
    if (object != nullptr)
    {
        // The object and the name are set before AddPSComponent, which files the control under the
        // name that it has then.
        control->SetObject (object);
        control->SetName (FromLatin1 (object->name, sizeof (object->name)));
        control->SetDisplayName (FromLatin1 (object->displayName, sizeof (object->displayName)));
        object->SetHandle (control->GetID());
    }

    // Fetched now, as the unique pointer gives the control up on the next line.
    auto* component = control->GetComponent();
    AddPSComponent (control.release());

    if (component != nullptr)
        addAndMakeVisible (component);
}

void PSContainer::AddPSComponent (PSComponent* control)
{
    if (control == nullptr)
        return;

    {
        const juce::ScopedLock scope (lock);
        ListLocked (*control);
    }

    // With true, the panel also hears the mouse events of the component's children, which
    // mouseMove and mouseWheelMove count on.
    if (auto* component = control->GetComponent())
        component->addMouseListener (this, true);

    UpdateControllerID (*control);
}

void PSContainer::RemovePSComponent (PSComponent* control)
{
    if (control == nullptr)
        return;

    {
        const juce::ScopedLock scope (lock);
        UnlistLocked (*control);
        // A control that awaits deletion is taken off that list too, or DeleteRetiredControls
        // would delete it later, although it is no longer the panel's.
        std::erase (retired, control);
    }

    Disconnect (*control);
}

void PSContainer::Disconnect (PSComponent& control)
{
    // Ends a change that the user is still making while the control has its controller id, which
    // the next line takes away.
    control.NotifyHostOfParameterEndMouseChange();
    SetControllerID (control, -1);

    if (auto* component = control.GetComponent())
        component->removeMouseListener (this);

    for (const auto& layout : layouts)
        layout->Remove (control);
}

void PSContainer::FreePSComponent (Handle handle)
{
    PSComponent* control = nullptr;
    {
        const juce::ScopedLock scope (lock);
        control = FindLocked (handle);

        if (control == nullptr)
            return;

        // UseAny and UseByName look controls up under the same lock, so from here on the uses can
        // only run out.
        UnlistLocked (*control);

        if (! IsMessageThread())
        {
            // Another thread may not delete a control, so it only detaches the module's object and
            // leaves the rest to the message loop.
            control->SetObject (nullptr);
            retired.push_back (control);
        }
    }

    if (! IsMessageThread())
    {
        triggerAsyncUpdate();
        return;
    }

    WaitForOtherThreads (control->uses);

    // Still in use means that a call further up this thread's stack is inside the control, or that
    // another thread has not left it within the 500 ms.
    if (IsInUse (control->uses))
        Retire (*control);
    else
        delete control;
}

void PSContainer::Retire (PSComponent& control)
{
    control.SetObject (nullptr);
    // Weak references turn null now instead of at the deletion, which may be much later.
    control.masterReference.clear();
    Disconnect (control);

    // Takes the control off the screen at once, although it lives on until its last use ends.
    if (auto* component = control.GetComponent(); component != nullptr && component->getParentComponent() != nullptr)
        component->getParentComponent()->removeChildComponent (component);

    {
        const juce::ScopedLock scope (lock);
        retired.push_back (&control);
    }

    triggerAsyncUpdate();
}

void PSContainer::DeleteRetiredControls()
{
    // One at a time, as deleting a control can delete others.
    const auto takeUnused = [this]() -> PSComponent*
    {
        const juce::ScopedLock scope (lock);

        for (auto* control : retired)
        {
            if (! IsInUse (control->uses))
            {
                // Returning right after the erase matters, as the erase invalidates the loop's
                // iterators.
                std::erase (retired, control);
                return control;
            }
        }

        // What remains is in use, so another round is asked for on the message loop.
        if (! retired.empty())
            triggerAsyncUpdate();

        return nullptr;
    };

    // The deletion runs after the lock has been released, and the list is searched afresh for each
    // control.
    while (auto* control = takeUnused())
        delete control;
}

void PSContainer::DeleteAllControls()
{
    const auto newestHandle = [this]
    {
        const juce::ScopedLock scope (lock);
        return byHandle.empty() ? 0 : byHandle.back().handle;
    };

    // Works from the newest handle down and asks again after each one, as deleting a control may
    // take others with it. Handle 0 means that none are left.
    while (const auto handle = newestHandle())
        FreePSComponent (handle);

    DeleteRetiredControls();
}

void PSContainer::ListLocked (PSComponent& control)
{
    // The place for the handle plus one is behind any entry with an equal handle, which keeps the
    // order.
    byHandle.insert (PlaceOf (byHandle, control.GetID() + 1), { control.GetID(), &control });

    auto& namesakes = byName[control.GetName()];
    // Searches from the back for the last namesake whose handle is not higher, and base() is the
    // place just after it. Adding 7 to 2, 5, 9 skips 9, stops at 5 and gives 2, 5, 7, 9. So the
    // front is the lowest handle, which the look-up by name returns.
    const auto later = std::find_if (namesakes.rbegin(), namesakes.rend(),
                                     [&] (auto* other) { return other->GetID() <= control.GetID(); });
    namesakes.insert (later.base(), &control);
}

bool PSContainer::UnlistLocked (PSComponent& control)
{
    const auto end = PlaceOf (byHandle, control.GetID() + 1);
    // Compares the control itself, since entries may share a handle.
    const auto entry = std::find_if (PlaceOf (byHandle, control.GetID()), end,
                                     [&] (const Entry& other) { return other.control == &control; });

    if (entry == end)
        return false;

    byHandle.erase (entry);

    // The control must still have the name that it was listed under, so a listed control's name or
    // handle may change only through Reindex.
    const auto namesakes = byName.find (control.GetName());
    std::erase (namesakes->second, &control);

    // Empty lists are removed, because FindLocked takes the front of any list that it finds.
    if (namesakes->second.empty())
        byName.erase (namesakes);

    return true;
}

void PSContainer::Reindex (PSComponent& control, const std::function<void()>& change)
{
    // Held over all three steps, so that other threads do not find the control missing or under
    // its old name halfway. A control that was not listed stays unlisted.
    const juce::ScopedLock scope (lock);
    const bool wasListed = UnlistLocked (control);
    change();

    if (wasListed)
        ListLocked (control);
}

PSComponent* PSContainer::FindLocked (Handle handle) const
{
    const auto entry = PlaceOf (byHandle, handle);
    return entry != byHandle.end() && entry->handle == handle ? entry->control : nullptr;
}

PSComponent* PSContainer::FindLocked (const juce::String& name) const
{
    const auto namesakes = byName.find (name);
    return namesakes != byName.end() ? namesakes->second.front() : nullptr;
}

juce::WeakReference<PSComponent> PSContainer::GetPSComponent (Handle handle) const
{
    const juce::ScopedLock scope (lock);
    return FindLocked (handle);
}

juce::WeakReference<PSComponent> PSContainer::GetPSComponentByName (const juce::String& name) const
{
    const juce::ScopedLock scope (lock);
    return FindLocked (name);
}

ControlUse<PSComponent> PSContainer::UseAny (Handle handle) const
{
    const juce::ScopedLock scope (lock);
    auto* control = FindLocked (handle);
    // The use is taken before the lock is released, so that a FreePSComponent that comes next sees
    // it in the counts.
    return control != nullptr ? ControlUse (control, control->uses) : ControlUse<PSComponent>();
}

ControlUse<PSComponent> PSContainer::UseByName (const juce::String& name) const
{
    const juce::ScopedLock scope (lock);
    auto* control = FindLocked (name);
    return control != nullptr ? ControlUse (control, control->uses) : ControlUse<PSComponent>();
}

std::vector<juce::WeakReference<PSComponent>> PSContainer::GetControls() const
{
    std::vector<juce::WeakReference<PSComponent>> controls;
    // Only an estimate, as the count may change before the lock is taken again; the vector grows
    // if need be.
    controls.reserve ((size_t) GetNumControls());

    const juce::ScopedLock scope (lock);

    for (const auto& entry : byHandle)
        controls.emplace_back (entry.control);

    return controls;
}

int PSContainer::GetNumControls() const
{
    const juce::ScopedLock scope (lock);
    return (int) byHandle.size();
}

void PSContainer::ForEachControl (const std::function<void (PSComponent&)>& function) const
{
    for (const auto& control : GetControls())
        if (control != nullptr)
            function (*ControlUse (control.get(), control->uses));
}

void PSContainer::RepaintAll()
{
    // Walked by handle, so that neither a copy is allocated nor the lock held while a control repaints.
    const auto nextAfter = [this] (Handle handle)
    {
        const juce::ScopedLock scope (lock);
        const auto entry = PlaceOf (byHandle, handle + 1);
        return entry != byHandle.end() ? entry->handle : 0;
    };

    // With handles 3, 5 and 8 this visits each in turn, and nextAfter (8) gives 0, which ends the
    // walk. A control that disappears in between is passed over.
    for (auto handle = nextAfter (0); handle != 0; handle = nextAfter (handle))
        if (auto control = UseAny (handle))
            control->thread_safe_repaint();
}

void PSContainer::SetControllerID (PSComponent& control, int id)
{
    // An id of -1 stands for none and is not counted.
    if (const int old = control.controllerID.exchange (id); old >= 0)
        --controllerIDUses[(size_t) old];

    if (id >= 0)
    {
        // Grows the list if needed but does not shrink it; new places start at 0.
        controllerIDUses.resize (std::max (controllerIDUses.size(), (size_t) id + 1));
        ++controllerIDUses[(size_t) id];
    }

    // Drops unused ids at the end, so that the size stays the highest id plus one. With counts 1,
    // 0, 1, giving up id 2 leaves only the first.
    while (! controllerIDUses.empty() && controllerIDUses.back() == 0)
        controllerIDUses.pop_back();
}

void PSContainer::UpdateControllerID (PSComponent& control)
{
    // Nothing to do when a learnable control has an id already, or one that is not learnable has
    // none.
    if (control.canBeMidiLearned == (control.GetControllerID() >= 0))
        return;

    // The old parameter lets go of the control before the id changes, as the id is what leads to
    // the parameter.
    if (auto* parameter = control.GetAutoParameter())
        parameter->SetComponent (nullptr);

    // Counts of 1, 0, 2 give id 1. With no gap, as in 1, 1, the search ends at the list's end and
    // gives the next new id, 2.
    const auto lowestFree = std::find (controllerIDUses.begin(), controllerIDUses.end(), 0) - controllerIDUses.begin();
    SetControllerID (control, control.canBeMidiLearned ? (int) lowestFree : -1);

    if (auto* parameter = core.processor.GetAutoParameter (control.GetControllerID()))
        parameter->SetComponent (&control);
}

int PSContainer::GetNumControlsWithControllerID() const
{
    // Adds up the uses, so two controls that share an id count as two.
    return std::accumulate (controllerIDUses.begin(), controllerIDUses.end(), 0);
}

void PSContainer::ReassignBuiltInParametersForComplexControls()
{
    ForEachControl (&PSComponent::ReassignControllerIDsForChildComponents);
}
