#pragma once

#include <functional>

/** While it lives, a request from the system to terminate calls back on the message thread instead of killing. */
class QuitSignals
{
public:
    explicit QuitSignals (std::function<void()> onQuit);
    ~QuitSignals();

    QuitSignals (const QuitSignals&) = delete;
    QuitSignals& operator= (const QuitSignals&) = delete;
};
