/*
 * Polls a condition while pumping the message loop for a millisecond at a time, and builds on that
 * to drain posted messages in several rounds.
 */
#include "Waiting.h"

#include <juce_events/juce_events.h>

#include <thread>

bool WaitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    return true;
}

void DeliverMessages()
{
    constexpr int longestChain = 4;

    for (int i = 0; i < longestChain; ++i)
    {
        // Shared ownership keeps the flag alive for a callback that runs only after a timed-out
        // wait.
        const auto delivered = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([delivered] { *delivered = true; });
        std::ignore = WaitUntil ([&] { return *delivered; });
    }
}

void OnOtherThread (const std::function<void()>& work)
{
    std::thread (work).join();
}
