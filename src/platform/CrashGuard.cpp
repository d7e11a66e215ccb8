#include "platform/CrashGuard.h"

#include <array>
#include <csetjmp>
#include <csignal>
#include <vector>

namespace
{
constexpr std::array crashSignals { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT };

thread_local sigjmp_buf* escape = nullptr;

void OnCrash (int signalNumber)
{
    if (escape != nullptr)
        siglongjmp (*escape, 1);

    // Another thread crashed, and nothing can take that one back.
    std::signal (signalNumber, SIG_DFL);
    std::raise (signalNumber);
}

bool RunCatching (const std::function<void()>& work)
{
    try
    {
        work();
        return true;
    }
    catch (...)
    {
        return false;
    }
}
}

bool RunGuarded (const std::function<void()>& work)
{
    // The handler needs a stack of its own to survive an overflow of the thread's.
    std::vector<char> handlerStack (256 * 1024);
    stack_t stack { handlerStack.data(), 0, handlerStack.size() }, previousStack {};
    sigaltstack (&stack, &previousStack);

    struct sigaction action = {};
    action.sa_handler = OnCrash;
    action.sa_flags = SA_ONSTACK | SA_NODEFER;
    std::array<struct sigaction, crashSignals.size()> previous {};

    for (size_t i = 0; i < crashSignals.size(); ++i)
        sigaction (crashSignals[i], &action, &previous[i]);

    sigjmp_buf jump;
    volatile bool survived = false;

    if (sigsetjmp (jump, 1) == 0)
    {
        escape = &jump;
        survived = RunCatching (work);
    }

    escape = nullptr;

    for (size_t i = 0; i < crashSignals.size(); ++i)
        sigaction (crashSignals[i], &previous[i], nullptr);

    sigaltstack (&previousStack, nullptr);
    return survived;
}
