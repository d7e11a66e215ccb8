#pragma once

#include "support/FrameTimers.h"

/** A timer with the framework's own calls whose ticks come with the frames of the window that its component is in (see
    FrameTimers), at the same period on average. A control that steps on it is then painted in a frame that the window
    paints anyway more often than in one of its own, and its ticks wake the message thread no more. Message thread.
*/
class FrameBorneTimer
{
public:
    /** The component must outlive the timer, as a control's own base does. */
    explicit FrameBorneTimer (juce::Component& rider) { ticks.RideOn (&rider); }
    virtual ~FrameBorneTimer() = default;

    FrameBorneTimer (const FrameBorneTimer&) = delete;
    FrameBorneTimer& operator= (const FrameBorneTimer&) = delete;

    virtual void timerCallback() = 0;

    /** Starting a timer that runs starts it again from now. */
    void startTimer (int periodMs) { ticks.Start (0, periodMs); }
    void stopTimer() { ticks.Stop (0); }
    bool isTimerRunning() const { return ticks.IsRunning (0); }

private:
    FrameTimers ticks { [this] (int) { timerCallback(); } };
};
