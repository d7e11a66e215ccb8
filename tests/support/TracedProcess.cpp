/*
 * Runs a program under ptrace, with a seccomp filter that stops it before system calls that may
 * change a file, so that a test can kill it before a chosen change in the watched folder or hold a
 * thread there. The constructor starts a thread that forks the program and then handles its stops
 * in a loop, since Linux takes ptrace requests from the tracing thread alone. The other public
 * methods reach that loop through the process id, the exit code, a release flag and, under the
 * lock, the predicate and the descriptions. To hold a change, call HoldNext, wait until HeldBefore
 * is not empty, then call Release.
 */
#include "TracedProcess.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <set>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef __x86_64__
#error The system calls are read from the registers of x86-64.
#endif

namespace
{
struct Call
{
    long number;
    const char* name;
};

// Those that change a file through a descriptor, and those that change it by its name. Openings count only for
// writing; the path is the first argument, or the second after a folder's descriptor.
constexpr Call byDescriptor[] = { { SYS_write, "write" },         { SYS_pwrite64, "pwrite64" },
                                  { SYS_writev, "writev" },       { SYS_pwritev, "pwritev" },
                                  { SYS_pwritev2, "pwritev2" },   { SYS_fsync, "fsync" },
                                  { SYS_fdatasync, "fdatasync" }, { SYS_ftruncate, "ftruncate" },
                                  { SYS_fallocate, "fallocate" } };
// open is listed here, and openat below, so that ChangeOf can name them. Filter leaves both out of
// its plain checks, as they need a look at their flags.
constexpr Call byName[] = { { SYS_creat, "creat" },       { SYS_rename, "rename" }, { SYS_link, "link" },
                            { SYS_unlink, "unlink" },     { SYS_mkdir, "mkdir" },   { SYS_rmdir, "rmdir" },
                            { SYS_truncate, "truncate" }, { SYS_open, "open" } };
constexpr Call byNameInFolder[] = { { SYS_openat, "openat" },       { SYS_renameat, "renameat" },
                                    { SYS_renameat2, "renameat2" }, { SYS_linkat, "linkat" },
                                    { SYS_unlinkat, "unlinkat" },   { SYS_mkdirat, "mkdirat" } };
// One of these bits is enough. O_RDONLY is 0, so an opening with just O_RDONLY | O_CLOEXEC runs
// without a stop.
constexpr unsigned writingFlags = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC;

// The arguments are 64 bits wide and start at byte 16, so index 1 is at 24 and index 2 at 32. A
// 32-bit load there gets the low half on this little-endian machine, which holds all the flags.
constexpr unsigned ArgumentOffset (int index)
{
    return (unsigned) (offsetof (seccomp_data, args) + sizeof (seccomp_data::args[0]) * (size_t) index);
}

/** Stops at the calls above, and lets every other through. */
std::vector<sock_filter> Filter()
{
    // Call numbers mean something else on another architecture, so such calls are let through
    // before the number is loaded. The checks that follow expect the number in the accumulator.
    std::vector<sock_filter> program {
        BPF_STMT (BPF_LD | BPF_W | BPF_ABS, offsetof (seccomp_data, arch)),
        BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT (BPF_LD | BPF_W | BPF_ABS, offsetof (seccomp_data, nr)),
    };

    const auto stopAt = [&] (long number)
    {
        // The last two values are how many instructions to skip on a match and on a mismatch. A
        // match runs into the TRACE below; a mismatch skips it, with the number still loaded for
        // the next check.
        program.push_back (BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, (unsigned) number, 0, 1));
        program.push_back (BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_TRACE));
    };

    for (const auto& call : byDescriptor)
        stopAt (call.number);

    for (const auto& call : byName)
        if (call.number != SYS_open)
            stopAt (call.number);

    for (const auto& call : byNameInFolder)
        if (call.number != SYS_openat)
            stopAt (call.number);

    // The flags of an opening: the last two checks, as they load another word.
    for (const auto& [number, flagsArgument] : { std::pair (SYS_open, 1), std::pair (SYS_openat, 2) })
    {
        // A mismatch skips the four instructions below and keeps the number. A match overwrites it
        // with the flags, so both of its ways must end in a return and not reach the next check.
        program.push_back (BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, (unsigned) number, 0, 4));
        program.push_back (BPF_STMT (BPF_LD | BPF_W | BPF_ABS, ArgumentOffset (flagsArgument)));
        program.push_back (BPF_JUMP (BPF_JMP | BPF_JSET | BPF_K, writingFlags, 0, 1));
        program.push_back (BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_TRACE));
        program.push_back (BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    }

    program.push_back (BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    return program;
}

juce::String LinkTarget (const juce::String& link)
{
    char target[4096] {};
    const auto size = readlink (link.toRawUTF8(), target, sizeof (target) - 1);
    return size > 0 ? juce::String::fromUTF8 (target, (int) size) : juce::String();
}

/** A text that ends with a zero in the thread's memory. */
juce::String ReadText (int thread, unsigned long long address)
{
    const int memory = open (("/proc/" + juce::String (thread) + "/mem").toRawUTF8(), O_RDONLY | O_CLOEXEC);
    std::string text;
    char piece[256];

    // The length read so far is also the offset of the next piece. A path of 300 bytes takes two
    // reads: 256 bytes without a zero, then one from address + 256 that finds the zero at 44. An
    // unreadable address ends the loop with what was read.
    for (ssize_t size = 0; memory >= 0 && text.size() < 4096
                           && (size = pread (memory, piece, sizeof (piece), (off_t) (address + text.size()))) > 0;)
    {
        const auto end = std::find (piece, piece + size, '\0');
        text.append (piece, end);

        if (end != piece + size)
            break;
    }

    if (memory >= 0)
        close (memory);

    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

/** The path as the thread means it, from its folder's descriptor or its working folder when it is relative. */
juce::String Resolve (int thread, long long folder, const juce::String& path)
{
    if (path.startsWithChar ('/'))
        return path;

    const auto proc = "/proc/" + juce::String (thread);
    return LinkTarget (folder == AT_FDCWD ? proc + "/cwd" : proc + "/fd/" + juce::String (folder)) + "/" + path;
}
}

// The slash added to the watched folder keeps "/tmp/a" from matching "/tmp/ab".
TracedProcess::TracedProcess (const juce::StringArray& arguments, const juce::File& output,
                              const juce::File& watchedFolder, int killBeforeChange)
    : watched (watchedFolder.getFullPathName() + "/"), killAt (killBeforeChange)
{
    tracer = std::thread ([this, arguments, output] { Trace (arguments, output); });

    // Returns once the program runs or its start has failed, so Signal has an id to use from then
    // on. A negative exit code means no end is known.
    while (id == 0 && exitCode < 0)
        std::this_thread::yield();
}

TracedProcess::~TracedProcess()
{
    Signal (SIGKILL);
    tracer.join();
}

void TracedProcess::Signal (int signalNumber) const
{
    // After the end was collected, the system may give the id to another process.
    if (id > 0 && exitCode < 0)
        kill (id, signalNumber);
}

std::optional<int> TracedProcess::ExitCode() const
{
    return exitCode >= 0 ? std::optional (exitCode.load()) : std::nullopt;
}

std::optional<int> TracedProcess::WaitForExit (int timeoutMs) const
{
    for (int waited = 0; waited < timeoutMs && ! ExitCode(); waited += 2)
        std::this_thread::sleep_for (std::chrono::milliseconds (2));

    return ExitCode();
}

juce::String TracedProcess::KilledBefore() const
{
    const std::scoped_lock scope (lock);
    return killedBefore;
}

void TracedProcess::HoldNext (std::function<bool (const juce::String&)> fits)
{
    const std::scoped_lock scope (lock);
    // The predicate runs on the tracer's thread with the lock held, so it must not wait for a
    // thread that needs this object. It replaces one that has not matched yet.
    holdFits = std::move (fits);
}

juce::String TracedProcess::HeldBefore() const
{
    const std::scoped_lock scope (lock);
    return heldBefore;
}

void TracedProcess::Release()
{
    const std::scoped_lock scope (lock);

    // Without this check, a Release with nothing held would leave the flag set and let the next
    // held thread go at once.
    if (heldBefore.isNotEmpty())
    {
        heldBefore = {};
        releasing = true;
    }
}

std::optional<juce::String> TracedProcess::ChangeOf (int thread) const
{
    user_regs_struct registers {};

    if (ptrace (PTRACE_GETREGS, thread, nullptr, &registers) != 0)
        return std::nullopt;

    const auto number = (long) registers.orig_rax;
    // The fourth argument is in r10, not rcx, because the syscall instruction overwrites rcx.
    const auto arguments = { registers.rdi, registers.rsi, registers.rdx, registers.r10 };
    const auto argument = [&] (int index) { return *(arguments.begin() + index); };
    juce::StringArray paths;
    const char* name = nullptr;

    for (const auto& call : byDescriptor)
        if (call.number == number)
        {
            name = call.name;
            // Pipes and sockets give link targets such as "pipe:[123]", which the watched folder's
            // prefix rules out.
            paths.add (LinkTarget ("/proc/" + juce::String (thread) + "/fd/" + juce::String ((int) argument (0))));
        }

    for (const auto& call : byName)
        if (call.number == number)
        {
            name = call.name;
            paths.add (Resolve (thread, AT_FDCWD, ReadText (thread, argument (0))));

            if (number == SYS_rename || number == SYS_link)
                paths.add (Resolve (thread, AT_FDCWD, ReadText (thread, argument (1))));
        }

    for (const auto& call : byNameInFolder)
        if (call.number == number)
        {
            name = call.name;
            // The cast restores the sign: AT_FDCWD may stand in the register as 4294967196, which
            // becomes -100 as an int.
            paths.add (Resolve (thread, (int) argument (0), ReadText (thread, argument (1))));

            if (number == SYS_renameat || number == SYS_renameat2 || number == SYS_linkat)
                paths.add (Resolve (thread, (int) argument (2), ReadText (thread, argument (3))));
        }

    // Log writes are left out, so they don't shift the count that killAt is compared with.
    const auto isWatched = [this] (const juce::String& path)
    { return path.startsWith (watched) && ! path.contains ("/Logs/"); };

    if (name == nullptr || std::none_of (paths.begin(), paths.end(), isWatched))
        return std::nullopt;

    // With "/t/w/" watched, a rename of /t/w/a.tmp to /t/w/a reads "rename a.tmp -> a". A path
    // outside the folder becomes empty.
    for (auto& path : paths)
        path = path.fromFirstOccurrenceOf (watched, false, false);

    return juce::String (name) + " " + paths.joinIntoString (" -> ");
}

void TracedProcess::Trace (const juce::StringArray& arguments, const juce::File& output)
{
    std::vector<char*> pointers;

    for (const auto& argument : arguments)
        pointers.push_back (const_cast<char*> (argument.toRawUTF8()));

    pointers.push_back (nullptr);

    // The leak checker stops the program's threads with a tracer of its own, which a traced program cannot have.
    std::vector<std::string> variables;

    for (auto** variable = environ; *variable != nullptr; ++variable)
        if (! juce::String (*variable).startsWith ("ASAN_OPTIONS="))
            variables.emplace_back (*variable);

    variables.push_back ("ASAN_OPTIONS=" + juce::SystemStats::getEnvironmentVariable ("ASAN_OPTIONS", {}).toStdString()
                         + ":detect_leaks=0");
    std::vector<char*> environment;

    // A loop of its own, after the list is complete: a growing vector moves its strings and would
    // leave earlier pointers dangling.
    for (auto& variable : variables)
        environment.push_back (variable.data());

    environment.push_back (nullptr);

    // Built before the fork, because another thread may hold the allocator's lock at that moment
    // and the child could then wait for it without end.
    auto filter = Filter();
    const sock_fprog program { (unsigned short) filter.size(), filter.data() };
    const int sink = open (output.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const int child = fork();

    if (child == 0)
    {
        // A group of its own, so that waiting for it never takes another child of the test.
        setpgid (0, 0);
        prctl (PR_SET_PDEATHSIG, SIGKILL);
        dup2 (sink, STDOUT_FILENO);
        dup2 (sink, STDERR_FILENO);
        // Without a tracer the stop would last for ever.
        if (ptrace (PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit (126);

        // Hands control to the tracer, whose first waitpid returns here. The program goes on after
        // the options are set.
        raise (SIGSTOP);

        // Only now, when the tracer has asked to hear of the filter's stops: without a tracer they would fail.
        if (prctl (PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl (PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0)
            execvpe (pointers[0], pointers.data(), environment.data());

        _exit (127);
    }

    close (sink);

    if (child < 0)
    {
        exitCode = 127;
        return;
    }

    int status = 0;

    if (waitpid (child, &status, __WALL) != child || ! WIFSTOPPED (status))
    {
        exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 127;
        return;
    }

    // TRACESECCOMP turns the filter's answer into a stop; without it, the calls would fail with
    // ENOSYS. The clone and fork options attach new threads and processes too, and EXITKILL ends
    // them all with the tracer.
    ptrace (PTRACE_SETOPTIONS, child, nullptr,
            PTRACE_O_TRACESECCOMP | PTRACE_O_TRACECLONE | PTRACE_O_TRACEFORK | PTRACE_O_TRACEVFORK | PTRACE_O_TRACEEXEC
                | PTRACE_O_EXITKILL);
    ptrace (PTRACE_CONT, child, nullptr, nullptr);
    id = child;

    std::set<int> threads { child };
    bool killed = false;
    int held = 0;

    for (;;)
    {
        // A held thread is let go from here, as only the tracer may: while one is held, the others are looked for
        // without waiting.
        if (held != 0 && releasing.exchange (false))
            ptrace (PTRACE_CONT, std::exchange (held, 0), nullptr, nullptr);

        // The group is the one that the child made with setpgid. __WALL includes threads, which a
        // plain wait would pass over.
        const int thread = waitpid (-child, &status, __WALL | (held != 0 ? WNOHANG : 0));

        if (thread == 0)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
            continue;
        }

        if (thread < 0)
        {
            if (errno == EINTR)
                continue;

            exitCode = 255; // Its end was never seen.
            return;
        }

        if (WIFEXITED (status) || WIFSIGNALED (status))
        {
            if (thread == child)
            {
                // The shell's convention: an end by SIGKILL, signal 9, gives 137.
                exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
                return;
            }

            threads.erase (thread);
            continue;
        }

        const int signal = WSTOPSIG (status), event = status >> 16;
        int deliver = 0;

        if (signal == SIGTRAP && event == PTRACE_EVENT_SECCOMP)
        {
            // The count rises before it is compared and just for changes in the watched folder, so
            // killAt 1 means the first. After the kill, nothing more is counted.
            if (const auto change = killed ? std::nullopt : ChangeOf (thread); change && ++numChanges == killAt)
            {
                {
                    const std::scoped_lock scope (lock);
                    killedBefore = *change;
                }

                // The thread is still stopped before its call, so the change is not made. The loop
                // goes on until it has collected the program's end.
                kill (-child, SIGKILL);
                killed = true;
            }
            else if (change && held == 0)
            {
                const std::scoped_lock scope (lock);

                if (holdFits && holdFits (*change))
                {
                    holdFits = nullptr;
                    heldBefore = *change;
                    held = thread;
                    // Skips the PTRACE_CONT below, which keeps this thread stopped before its call
                    // while the others run on.
                    continue;
                }
            }
        }
        else if (signal == SIGTRAP && event != 0)
        {
            // A new thread or process, or a program's start: nothing to pass on.
        }
        else if (! (signal == SIGSTOP && threads.insert (thread).second))
        {
            deliver = signal; // A signal for the program. A new thread's first stop is the tracer's alone.
        }

        // Lets a stopped call run, or passes a signal on: without this, a SIGTERM sent through
        // Signal would not reach the program. Zero delivers nothing.
        ptrace (PTRACE_CONT, thread, nullptr, (void*) (intptr_t) deliver);
    }
}
