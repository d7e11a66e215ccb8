/*
 * Decides by a file lock on the folder whether this process is the first there. The holder of the
 * lock listens on a datagram socket in that folder. A later launch packs its working directory and
 * arguments into one message, which the first instance unpacks on its message loop and passes to
 * its callback.
 */
#include "platform/SingleInstance.h"

#include "support/Text.h"

#include <juce_events/juce_events.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
constexpr auto socketName = ".instance";
constexpr size_t maxMessageBytes = 64 * 1024;

/** A socket's path is limited to 108 bytes, so it is named through the open folder. */
sockaddr_un AddressIn (int folderDescriptor)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // With descriptor 7 this gives /proc/self/fd/7/.instance, so the length of the folder's own
    // path does not matter.
    std::snprintf (address.sun_path, sizeof (address.sun_path), "/proc/self/fd/%d/%s", folderDescriptor, socketName);
    return address;
}
}

SingleInstance::SingleInstance (const juce::File& folder, std::function<void (const Launch&)> onLaterLaunch)
    : callback (std::move (onLaterLaunch))
{
    folder.createDirectory();
    folderDescriptor = open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    // The lock goes with the process, however that ends. A folder that cannot be locked does not stop the music.
    if (flock (folderDescriptor, LOCK_EX | LOCK_NB) == 0)
    {
        locked = true;
        Listen();
    }
    else
        first = errno != EWOULDBLOCK;
}

SingleInstance::~SingleInstance()
{
    if (listener >= 0)
    {
        juce::LinuxEventLoop::unregisterFdCallback (listener);
        close (listener);
        // The name goes before the folder is closed, since closing gives up the lock and the next
        // holder may then bind its own socket there.
        unlinkat (folderDescriptor, socketName, 0);
    }

    if (folderDescriptor >= 0)
        close (folderDescriptor);
}

void SingleInstance::Listen()
{
    const auto address = AddressIn (folderDescriptor);
    // A process that was killed leaves its socket's file behind, and bind fails on an existing
    // name. The lock is held here, so no running holder loses its socket.
    unlinkat (folderDescriptor, socketName, 0);
    listener = socket (AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);

    // The socket's file takes the mode that the socket has when it is bound.
    if (listener >= 0 && fchmod (listener, 0600) == 0
        && bind (listener, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0)
    {
        fchmodat (folderDescriptor, socketName, 0600, 0);
        juce::LinuxEventLoop::registerFdCallback (listener, [this] (int) { Accept(); });
    }
}

void SingleInstance::Accept()
{
    std::vector<char> message (maxMessageBytes);
    // The last byte stays zero, so that strlen below ends inside the buffer.
    const auto size = recv (listener, message.data(), message.size() - 1, 0);
    juce::StringArray texts;

    // "/tmp" and "a.x" arrive as 9 bytes, with texts at 0 and 5. A failed read gives -1, so no
    // text is added and the path test below returns.
    for (ssize_t start = 0; start < size; start += (ssize_t) std::strlen (message.data() + start) + 1)
        texts.add (FromUtf8 (message.data() + start));

    if (! juce::File::isAbsolutePath (texts[0]))
        return;

    const juce::File workingDirectory (texts[0]);
    texts.remove (0);
    callback ({ workingDirectory, texts });
}

bool SingleInstance::HandOver (const Launch& launch) const
{
    juce::MemoryOutputStream message;
    message.writeString (launch.workingDirectory.getFullPathName());

    for (const auto& argument : launch.arguments)
        message.writeString (argument);

    const auto address = AddressIn (folderDescriptor);
    const int sender = socket (AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    bool sent = false;

    // The first instance may hold its lock and not be listening yet.
    for (int attempt = 0; attempt < 40 && ! sent; ++attempt)
    {
        // 40 attempts with 39 pauses of 50 ms block the caller for about two seconds at most.
        if (attempt > 0)
            juce::Thread::sleep (50);

        sent = sendto (sender, message.getData(), message.getDataSize(), 0,
                       reinterpret_cast<const sockaddr*> (&address), sizeof (address))
               >= 0;
    }

    close (sender);
    return sent;
}
