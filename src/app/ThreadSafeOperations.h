#pragma once

#include "support/WakingTimer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <unordered_map>

class PSComponent;

enum class TSType
{
    appearance = 0, ///< Repaint, position, visibility and enablement.
    skin = 1,
    value = 2,
    normalizedValue = 3,
    labelText = 4,
    doubleProperty = 5,
    hostNotification = 8
};

/** Work on the interface that another thread leaves for the message thread. */
class TSUpdaterBase
{
public:
    virtual ~TSUpdaterBase() = default;

    virtual TSType Type() const = 0;
    virtual void DoAction() = 0;
    virtual std::unique_ptr<TSUpdaterBase> Copy() const = 0;

    /** What the action works on: only compared, never followed. */
    virtual const void* Target() const = 0;
    virtual bool IsTargetAlive() const = 0;

    /** True when one of the two makes the other needless, given the same target. */
    virtual bool IsSameKindAs (const TSUpdaterBase& other) const { return typeid (*this) == typeid (other); }

    /** Becomes a newer action of the same kind, without allocating. */
    virtual void TakeOver (const TSUpdaterBase& newer, bool stillWaiting) = 0;
};

/** Repaints an area of a component while it is showing. An empty area is all of it. */
class TSRepainter final : public TSUpdaterBase
{
public:
    TSRepainter (juce::Component* toRepaint, juce::Rectangle<int> dirtyArea)
        : target (toRepaint), component (toRepaint), area (dirtyArea)
    {
    }

    /** Message thread: what the action does, for a repaint that need not wait, which then needs no weak reference.
        Its shared count would be one more cache line for every repaint while notes sound, which comes cold at each
        tick. */
    static void Repaint (juce::Component& component, juce::Rectangle<int> area);

    TSType Type() const override { return TSType::appearance; }
    void DoAction() override;
    std::unique_ptr<TSUpdaterBase> Copy() const override { return std::make_unique<TSRepainter> (*this); }
    const void* Target() const override { return target; }
    bool IsTargetAlive() const override { return component != nullptr; }
    void TakeOver (const TSUpdaterBase& newer, bool stillWaiting) override;

private:
    static bool IsWhole (juce::Rectangle<int> dirtyArea)
    {
        return dirtyArea.getWidth() == 0 && dirtyArea.getHeight() == 0;
    }
    bool IsWhole() const { return IsWhole (area); }

    const void* target;
    juce::WeakReference<juce::Component> component;
    juce::Rectangle<int> area;
};

/** A function of a control. Each lambda has a type of its own, and so is a kind of its own. */
template <typename Work, typename Control = PSComponent>
class TSControlAction final : public TSUpdaterBase
{
public:
    TSControlAction (TSType actionType, Control* targetControl, const Work& function, const juce::String& about)
        : type (actionType), target (targetControl), control (targetControl), work (function), subject (about)
    {
    }

    TSType Type() const override { return type; }
    std::unique_ptr<TSUpdaterBase> Copy() const override { return std::make_unique<TSControlAction> (*this); }
    const void* Target() const override { return target; }
    bool IsTargetAlive() const override { return control != nullptr; }

    void DoAction() override
    {
        if (auto* alive = control.get())
            (*work) (*alive);
    }

    bool IsSameKindAs (const TSUpdaterBase& other) const override
    {
        return TSUpdaterBase::IsSameKindAs (other) && static_cast<const TSControlAction&> (other).subject == subject;
    }

    void TakeOver (const TSUpdaterBase& newer, bool) override
    {
        const auto& action = static_cast<const TSControlAction&> (newer);
        control = action.control;
        work.emplace (*action.work);
    }

private:
    TSType type;
    const void* target;
    juce::WeakReference<Control> control;
    std::optional<Work> work;
    juce::String subject;
};

/** Runs deferred actions on the message thread every 50 ms: the newest of each kind for each target, in order. Its
    timer sleeps while nothing waits.

    An action's storage is kept for the next of its kind, so a thread that keeps updating a control allocates once.
*/
class ThreadSafeComponentManager final
{
public:
    /** Any thread. The action is copied. */
    void AddThreadSafeAction (const TSUpdaterBase& action);

    void CancelActionsLike (const TSUpdaterBase& action);
    void CancelActions (const void* target, std::initializer_list<TSType> types);

    /** Message thread: runs what is waiting now, and answers whether anything was. */
    bool RunActions();

    /** Message thread. Its ticks come with the frames of this component's window, which must outlive the queue. */
    void RideOn (juce::Component* component) { timer.RideOn (component); }
    void RunActionsFor (std::initializer_list<const void*> targets);

private:
    struct Slot
    {
        std::unique_ptr<TSUpdaterBase> action;
        juce::uint64 ticket = 0; ///< The place in the order of arrival, or 0 when it is not waiting.
    };

    using Slots = std::vector<Slot>;

    void Queue (const TSUpdaterBase& action);
    template <typename Matches>
    void Cancel (const void* target, const Matches& matches);
    static void TakeWaiting (Slots& from, Slots& to);
    static void Run (Slots& taken);

    juce::CriticalSection lock;
    std::unordered_map<const void*, Slots> slotsByTarget;
    juce::uint64 lastTicket = 0;
    std::atomic<bool> anyWaiting { false };
    WakingTimer timer { 50, [this] { return RunActions(); } };
};
