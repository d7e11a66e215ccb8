#pragma once

#include "support/FrameTimers.h"
#include "support/Threads.h"

#include <juce_events/juce_events.h>

#include <atomic>

/** A timer that keeps its period only while its ticks find work, and sleeps from the first tick that finds none until
    it is woken again, so that an idle application is not woken for nothing. Given a component to ride on, its ticks
    come with the frames of that component's window (see FrameTimers).

    The tick runs on the message thread and answers whether it found work.
*/
class WakingTimer final : private juce::AsyncUpdater
{
public:
    WakingTimer (int periodMs, std::function<bool()> onTick) : period (periodMs), tick (std::move (onTick)) {}

    ~WakingTimer() override
    {
        cancelPendingUpdate();
        timer.Stop (0);
    }

    /** Message thread. Null rides on nothing. The component must outlive the timer or be forgotten first. */
    void RideOn (juce::Component* component) { timer.RideOn (component); }

    /** Any thread, the audio thread too: it takes no lock there, and posts one message only when the timer was asleep.
        The first tick comes one period later.
    */
    void Wake() noexcept
    {
        if (awake.exchange (true))
            return;

        if (IsMessageThread())
            timer.Start (0, period);
        else
            triggerAsyncUpdate();
    }

    /** Message thread. Stops until the next Wake. */
    void Sleep()
    {
        awake = false;
        cancelPendingUpdate();
        timer.Stop (0);
    }

    bool IsAwake() const noexcept { return awake.load(); }

private:
    void handleAsyncUpdate() override
    {
        if (awake && ! timer.IsRunning (0))
            timer.Start (0, period);
    }

    void OnTick()
    {
        // Cleared before the work, so that a wake from another thread during it is never lost.
        awake = false;

        if (tick())
            awake = true;
        else if (! awake)
            timer.Stop (0);
    }

    const int period;
    std::function<bool()> tick;
    std::atomic<bool> awake { false };
    FrameTimers timer { [this] (int) { OnTick(); } };
};
