#pragma once

#include <functional>

/** Runs the message loop until the condition holds. False when it still does not after the time limit. */
[[nodiscard]] bool WaitUntil (const std::function<bool()>& condition, int timeoutMs = 20000);

/** Delivers every message posted so far, and those that they post in turn: asynchronous updates and broadcasts. */
void DeliverMessages();

/** Runs the work on another thread and waits for it, without running the message loop. */
void OnOtherThread (const std::function<void()>& work);
