#pragma once

#include <juce_core/juce_core.h>

/** When a control that moves in steps of a fixed period, such as a meter on its way to the last level, is due to take
    the next one. The module sends levels from its own timer, whose tick repaints the panel anyway: a level that comes
    a little before a step is due takes the step with it, so that the control is repainted in the frame of that tick
    instead of in one of its own. The control's timer takes the step at the due time only when no level came before.
    Either way the next step is due one period after the last was due, so that the steps keep their period on average
    and come at most a little early. Message thread.
*/
class StepSchedule
{
public:
    /** Longer than a module's usual tick of 33 ms, so that a module ticking at that rate has a level on the way
        before each step, and shorter than a step. */
    static constexpr double earlyMs = 35.0;

    explicit StepSchedule (int periodMilliseconds) noexcept : periodMs (periodMilliseconds) {}

    /** The first step is due one period from now. */
    void Start() noexcept { dueMs = NowMs() + periodMs; }

    /** For a level that comes now: whether it takes the next step with it. */
    bool IsDueSoon() const noexcept { return NowMs() >= dueMs - earlyMs; }

    /** Once a step is taken: the milliseconds from now until the next is due, at least 1. After a stall the next is
        due a whole period from now, as a timer's next tick would be. */
    int Next() noexcept
    {
        const auto now = NowMs();
        dueMs += periodMs;

        if (dueMs <= now)
            dueMs = now + periodMs;

        return std::max (1, (int) std::ceil (dueMs - now));
    }

private:
    static double NowMs() noexcept { return juce::Time::getMillisecondCounterHiRes(); }

    const int periodMs;
    double dueMs = 0.0;
};
