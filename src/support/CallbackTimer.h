#pragma once

#include <juce_events/juce_events.h>

/** A timer as a member, for classes that cannot or need not be one. */
class CallbackTimer final : public juce::Timer
{
public:
    explicit CallbackTimer (std::function<void()> onTick) : callback (std::move (onTick)) {}
    ~CallbackTimer() override { stopTimer(); }

private:
    void timerCallback() override { callback(); }

    std::function<void()> callback;
};
