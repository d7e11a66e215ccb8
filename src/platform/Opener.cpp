#include "platform/Opener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
std::function<bool (const juce::String&)> replacement;

bool Open (const juce::String& target)
{
    if (replacement)
        return replacement (target);

    std::string program = "xdg-open", argument = target.toStdString();
    char* arguments[] = { program.data(), argument.data(), nullptr };
    pid_t child = 0;

    if (posix_spawnp (&child, arguments[0], nullptr, nullptr, arguments, environ) != 0)
        return false;

    // The opener may live as long as the browser that it starts.
    std::thread ([child] { waitpid (child, nullptr, 0); }).detach();
    return true;
}
}

bool IsWebAddress (const juce::String& address)
{
    for (const auto character : address)
        if (character < ' ')
            return false;

    return (address.startsWithIgnoreCase ("http://") || address.startsWithIgnoreCase ("https://"))
           && address.fromFirstOccurrenceOf ("://", false, false).isNotEmpty();
}

bool OpenWebAddress (const juce::String& address)
{
    return IsWebAddress (address) && Open (address);
}

bool OpenFolder (const juce::File& folder)
{
    return folder.isDirectory() && Open (folder.getFullPathName());
}

void SetOpener (std::function<bool (const juce::String&)> opener)
{
    replacement = std::move (opener);
}
