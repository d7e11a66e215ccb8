/*
 * Starts a program with fork and execvp, and follows it by polling waitpid without blocking.
 * ExitCode stores the status once the child is reaped; from then on Signal does nothing, as the
 * system may give the id to another process.
 */
#include "Process.h"

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

Process::Process (const juce::StringArray& arguments, const juce::File& output)
{
    std::vector<char*> pointers;

    for (const auto& argument : arguments)
        pointers.push_back (const_cast<char*> (argument.toRawUTF8()));

    pointers.push_back (nullptr);

    const auto path = output == juce::File() ? juce::String ("/dev/null") : output.getFullPathName();
    // The descriptor itself closes at exec, but the copies that dup2 makes stay open as the
    // child's output and error.
    const int sink = open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    id = fork();

    if (id == 0)
    {
        prctl (PR_SET_PDEATHSIG, SIGTERM);
        dup2 (sink, STDOUT_FILENO);
        dup2 (sink, STDERR_FILENO);
        execvp (pointers[0], pointers.data());
        // _exit skips the exit handlers and stream buffers that the child copied from the test.
        _exit (127);
    }

    close (sink);
}

Process::~Process()
{
    Signal (SIGTERM);

    if (! WaitForExit (10000))
    {
        Signal (SIGKILL);
        WaitForExit();
    }
}

void Process::Signal (int signalNumber) const
{
    if (id > 0 && ! exitCode)
        kill (id, signalNumber);
}

std::optional<int> Process::ExitCode()
{
    // An exit with 3 gives 3, and an end by SIGKILL, signal 9, gives 137.
    if (int status = 0; ! exitCode && id > 0 && waitpid (id, &status, WNOHANG) == id)
        exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);

    return exitCode;
}

std::optional<int> Process::WaitForExit (int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs && ! ExitCode(); waited += 2)
        juce::Thread::sleep (2);

    return ExitCode();
}

juce::String Process::Run (const juce::StringArray& arguments)
{
    const juce::TemporaryFile output;
    Process (arguments, output.getFile()).WaitForExit();
    return output.getFile().loadFileAsString();
}
