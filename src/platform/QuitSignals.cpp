#include "platform/QuitSignals.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <sys/eventfd.h>
#include <unistd.h>

namespace
{
int wakeUp = -1;

void Handle (void (*handler) (int))
{
    for (const int signalNumber : { SIGTERM, SIGINT, SIGHUP })
        std::signal (signalNumber, handler);
}
}

QuitSignals::QuitSignals (std::function<void()> onQuit)
{
    wakeUp = eventfd (0, EFD_CLOEXEC | EFD_NONBLOCK);

    juce::LinuxEventLoop::registerFdCallback (wakeUp,
                                              [onQuit] (int descriptor)
                                              {
                                                  if (eventfd_t count = 0; eventfd_read (descriptor, &count) == 0)
                                                      onQuit();
                                              });
    Handle ([] (int) { eventfd_write (wakeUp, 1); });
}

QuitSignals::~QuitSignals()
{
    // The process is on its way out by now, and a second signal must not cut its last saves short.
    Handle (SIG_IGN);
    juce::LinuxEventLoop::unregisterFdCallback (wakeUp);
    close (wakeUp);
}
