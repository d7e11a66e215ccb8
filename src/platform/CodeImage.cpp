#include "platform/CodeImage.h"

#include "platform/LinkCheck.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
std::string PathOf (int descriptor)
{
    return "/proc/self/fd/" + std::to_string (descriptor);
}

/** The system's loader maps a cut-off image without complaint and then faults on it, with its own lock held. */
bool IsComplete (const char* code, size_t size)
{
    if (size < sizeof (Elf64_Ehdr) || std::memcmp (code, ELFMAG, SELFMAG) != 0)
        return false;

    const auto header = juce::readUnaligned<Elf64_Ehdr> (code);

    if (header.e_phoff > size || header.e_phnum > (size - header.e_phoff) / sizeof (Elf64_Phdr))
        return false;

    for (size_t i = 0; i < header.e_phnum; ++i)
    {
        const auto segment = juce::readUnaligned<Elf64_Phdr> (code + header.e_phoff + i * sizeof (Elf64_Phdr));

        if (segment.p_offset > size || segment.p_filesz > size - segment.p_offset)
            return false;
    }

    return true;
}

/** As above, for an in-memory file: only the pages of the headers are read. */
bool IsComplete (int descriptor)
{
    struct stat status;

    if (fstat (descriptor, &status) != 0 || (size_t) status.st_size < sizeof (Elf64_Ehdr))
        return false;

    const auto size = (size_t) status.st_size;
    auto* mapped = mmap (nullptr, size, PROT_READ, MAP_SHARED, descriptor, 0);

    if (mapped == MAP_FAILED)
        return false;

    const bool complete = IsComplete (static_cast<const char*> (mapped), size);
    munmap (mapped, size);
    return complete;
}

juce::Result CouldNotPutInMemory (int error)
{
    return juce::Result::fail ("its code could not be put in memory: " + juce::String (std::strerror (error)));
}

/** Copies the range of the file into the in-memory file in the kernel, so that however big the code is, none of it
    passes through this process's memory. */
juce::Result CopyRange (const juce::File& file, juce::Range<juce::int64> range, int target)
{
    const int source = open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NOCTTY);

    if (source < 0)
        return CouldNotPutInMemory (errno);

    auto offset = (off_t) range.getStart();
    auto left = (size_t) range.getLength();
    int error = 0;

    while (left > 0 && error == 0)
    {
        const auto sent = sendfile (target, source, &offset, std::min (left, size_t { 1 } << 30));

        if (sent > 0)
            left -= (size_t) sent;
        else
            error = sent < 0 ? errno : EIO; // Nothing sent: the file is shorter than the range now.
    }

    close (source);
    return error == 0 ? juce::Result::ok() : CouldNotPutInMemory (error);
}

juce::Result Damaged()
{
    return juce::Result::fail ("its code is damaged or made for another system");
}

constexpr auto longestLink = std::chrono::seconds (10);
constexpr auto linkPollInterval = std::chrono::milliseconds (2);
constexpr int longestComplaint = 1000;

juce::Result CouldNotCheck (int error)
{
    return juce::Result::fail ("its code could not be checked: " + juce::String (std::strerror (error)));
}

/** Keeps the start of what the checker says, and drains the rest so that it never waits on a full pipe. */
void ReadComplaint (int pipe, std::string& complaint)
{
    char buffer[4096];

    for (ssize_t got; (got = read (pipe, buffer, sizeof (buffer))) > 0;)
        complaint.append (buffer, (size_t) std::min<ssize_t> (got, longestComplaint - (ssize_t) complaint.size()));
}

/** Starts the checker on the descriptor's image, and answers its process and the end of a pipe from its output. */
juce::Result StartChecker (int descriptor, pid_t& checker, int& output)
{
    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                             .getSiblingFile (LinkCheck::programName)
                             .getFullPathName()
                             .toStdString();
    int ends[2];

    if (pipe2 (ends, O_CLOEXEC) != 0)
        return CouldNotCheck (errno);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2 (&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2 (&actions, descriptor, LinkCheck::imageDescriptor);
    // The image's code may run there, and must reach none of this process's files, sockets or sound device.
    posix_spawn_file_actions_addclosefrom_np (&actions, LinkCheck::imageDescriptor + 1);

    std::string name = program;
    char* arguments[] = { name.data(), nullptr };
    const int spawned = posix_spawn (&checker, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy (&actions);
    close (ends[1]);

    if (spawned != 0)
    {
        close (ends[0]);
        return CouldNotCheck (spawned);
    }

    output = ends[0];
    fcntl (output, F_SETFL, O_NONBLOCK);
    return juce::Result::ok();
}

/** The system's loader cannot be left halfway, so an image whose initialisers crash or hang must never reach this
    process's loader: it is linked first in a process of its own, which is given a bounded time. */
juce::Result LinkApart (int descriptor)
{
    pid_t checker = 0;
    int output = -1;

    if (auto started = StartChecker (descriptor, checker, output); started.failed())
        return started;

    const auto deadline = std::chrono::steady_clock::now() + longestLink;
    std::string complaint;
    int status = 0;
    pid_t ended = 0;

    while ((ended = waitpid (checker, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
    {
        ReadComplaint (output, complaint);
        std::this_thread::sleep_for (linkPollInterval);
    }

    const int waitError = ended < 0 ? errno : 0;

    if (ended == 0)
    {
        kill (checker, SIGKILL);
        waitpid (checker, &status, 0);
    }

    ReadComplaint (output, complaint);
    close (output);

    if (ended == 0)
        return juce::Result::fail ("its code took longer than " + juce::String ((int) longestLink.count())
                                   + " seconds to link");

    if (ended < 0)
        return CouldNotCheck (waitError);

    if (WIFEXITED (status) && WEXITSTATUS (status) == LinkCheck::linked)
        return juce::Result::ok();

    if (WIFEXITED (status) && WEXITSTATUS (status) == LinkCheck::refused)
        return juce::Result::fail ("its code could not be linked: " + juce::String::fromUTF8 (complaint.c_str()));

    return juce::Result::fail ("its code crashed while it was being linked");
}
}

CodeImage::~CodeImage()
{
    if (library != nullptr)
    {
        dlclose (library);

        // The loader knows a library by its path. If this one refused to unload, its descriptor must stay taken, or the
        // next image would get the same path and with it the old code.
        if (auto* stillLoaded = dlopen (PathOf (descriptor).c_str(), RTLD_NOW | RTLD_NOLOAD))
        {
            dlclose (stillLoaded);
            return;
        }
    }

    if (descriptor >= 0)
        close (descriptor);
}

juce::Result CodeImage::PutInMemory (const juce::MemoryBlock& code)
{
    if (! IsComplete (static_cast<const char*> (code.getData()), code.getSize()))
        return Damaged();

    descriptor = memfd_create ("Module", MFD_CLOEXEC);

    if (descriptor < 0 || write (descriptor, code.getData(), code.getSize()) != (ssize_t) code.getSize())
        return CouldNotPutInMemory (errno);

    return juce::Result::ok();
}

juce::Result CodeImage::Check (const juce::File& file, juce::Range<juce::int64> code)
{
    CodeImage image;
    image.descriptor = memfd_create ("Module", MFD_CLOEXEC);

    if (image.descriptor < 0)
        return CouldNotPutInMemory (errno);

    if (auto copied = CopyRange (file, code, image.descriptor); copied.failed())
        return copied;

    // The bytes that were copied are checked, whatever has happened to the file since it was read.
    if (! IsComplete (image.descriptor))
        return Damaged();

    return LinkApart (image.descriptor);
}

juce::Result CodeImage::Link (const juce::MemoryBlock& code)
{
    if (auto put = PutInMemory (code); put.failed())
        return put;

    if (auto apart = LinkApart (descriptor); apart.failed())
        return apart;

    library = dlopen (PathOf (descriptor).c_str(), RTLD_NOW | RTLD_LOCAL);

    return library != nullptr
               ? juce::Result::ok()
               : juce::Result::fail ("its code could not be linked: " + juce::String::fromUTF8 (dlerror()));
}

void* CodeImage::FindSymbol (const char* name) const
{
    return library != nullptr ? dlsym (library, name) : nullptr;
}
