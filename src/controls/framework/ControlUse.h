#pragma once

#include "support/Threads.h"

#include <atomic>

/** How many calls are working with a control right now. The panel deletes no control under them. */
struct ControlUseCounts
{
    std::atomic<int> onMessageThread { 0 };
    std::atomic<int> onOtherThreads { 0 };
};

/** A pointer to a control, or to its module-side object, that keeps the control alive. For local variables only. */
template <typename Target>
class ControlUse
{
public:
    ControlUse() = default;

    ControlUse (Target* used, ControlUseCounts& counts)
        : target (used), count (IsMessageThread() ? &counts.onMessageThread : &counts.onOtherThreads)
    {
        ++*count;
    }

    /** Takes over a use, as one of another view of the same control. */
    template <typename Other>
    ControlUse (Target* used, ControlUse<Other>&& other) : target (used), count (std::exchange (other.count, nullptr))
    {
    }

    ~ControlUse()
    {
        if (count != nullptr)
            --*count;
    }

    ControlUse (const ControlUse&) = delete;
    ControlUse& operator= (const ControlUse&) = delete;

    Target* get() const noexcept { return target; }
    Target* operator->() const noexcept { return target; }
    Target& operator*() const noexcept { return *target; }
    explicit operator bool() const noexcept { return target != nullptr; }

private:
    template <typename>
    friend class ControlUse;

    Target* target = nullptr;
    std::atomic<int>* count = nullptr;
};
