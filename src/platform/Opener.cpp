#include "platform/Opener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
std::function<bool (const juce::String&)> replacement;

/** Starts the program with these arguments, no shell between, and hands its exit status to the function, if any. */
bool Spawn (std::vector<std::string> arguments, std::function<void (bool succeeded)> afterwards = {})
{
    std::vector<char*> list;
    list.reserve (arguments.size() + 1);

    for (auto& argument : arguments)
        list.push_back (argument.data());

    list.push_back (nullptr);
    pid_t child = 0;

    if (posix_spawnp (&child, list[0], nullptr, nullptr, list.data(), environ) != 0)
        return false;

    // The opener may live as long as the browser that it starts.
    std::thread (
        [child, afterwards = std::move (afterwards)]
        {
            int status = 0;
            const bool exited = waitpid (child, &status, 0) == child;

            if (afterwards)
                afterwards (exited && WIFEXITED (status) && WEXITSTATUS (status) == 0);
        })
        .detach();

    return true;
}

bool Open (const juce::String& target)
{
    if (replacement)
        return replacement (target);

    return Spawn ({ "xdg-open", target.toStdString() });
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

bool RevealFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return false;

    if (replacement)
        return replacement (file.getFullPathName());

    // The desktop's file manager selects the file when it takes this request; without one, its folder opens. A comma
    // would split the list that the request carries.
    const auto address = juce::URL (file).toString (false).replace (",", "%2C");
    const auto folder = file.getParentDirectory().getFullPathName().toStdString();

    return Spawn ({ "dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.FileManager1",
                    "--type=method_call", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1.ShowItems",
                    "array:string:" + address.toStdString(), "string:" },
                  [folder] (bool shown)
                  {
                      if (! shown)
                          Spawn ({ "xdg-open", folder });
                  })
           || Spawn ({ "xdg-open", folder });
}

void SetOpener (std::function<bool (const juce::String&)> opener)
{
    replacement = std::move (opener);
}
