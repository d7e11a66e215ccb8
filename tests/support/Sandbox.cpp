#include "Sandbox.h"

#include "FakeInput.h"

#include <X11/Xlib.h>
#include <csignal>
#include <unistd.h>

Sandbox::Sandbox()
{
    std::signal (SIGPIPE, SIG_IGN);

    // The server picks a free display, and writes its number once it is ready.
    int ends[2] {};

    if (pipe (ends) != 0)
        std::abort();

    display = std::make_unique<Process> (juce::StringArray { "Xvfb", "-displayfd", juce::String (ends[1]), "-screen",
                                                             "0", "2400x1500x24", "-nolisten", "tcp", "-noreset" });
    close (ends[1]);

    std::string name = ":";

    for (char digit = 0; read (ends[0], &digit, 1) == 1 && digit != '\n';)
        name += digit;

    close (ends[0]);

    if (name == ":")
    {
        std::fputs ("Xvfb did not start.\n", stderr);
        std::abort();
    }

    setenv ("DISPLAY", name.c_str(), 1);
    setenv ("JACK_NO_START_SERVER", "1", 1);
    FakeInput::PrepareDisplay();

    // The framework passes over the display's errors only in an application, such as a focus asked for a window
    // that a minimise has just unmapped; without this, the default handler ends the test process on one.
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
    framework.emplace();
}

Sandbox::~Sandbox()
{
    framework.reset();
}
