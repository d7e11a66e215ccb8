#include "support/OutsideFile.h"

#include "support/Log.h"
#include "support/Text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
class Descriptor
{
public:
    explicit Descriptor (int opened) : fd (opened) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }
    Descriptor (const Descriptor&) = delete;
    Descriptor& operator= (const Descriptor&) = delete;

    const int fd;
};
}

std::optional<juce::MemoryBlock> ReadOutsideFile (const juce::File& file, size_t mostBytes)
{
    // Without O_NONBLOCK opening a pipe waits for a writer, for ever.
    const Descriptor opened (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status
    {
    };

    if (opened.fd < 0 || ::fstat (opened.fd, &status) != 0 || ! S_ISREG (status.st_mode) || status.st_size < 0
        || (size_t) status.st_size > mostBytes)
        return std::nullopt;

    juce::MemoryBlock bytes ((size_t) status.st_size);
    size_t filled = 0;

    // The file may grow while it is read: what goes past the size it had, or past the limit, makes it no file to read.
    for (;;)
    {
        if (filled == bytes.getSize())
        {
            if (filled >= mostBytes)
            {
                char extra;
                const auto got = ::read (opened.fd, &extra, 1);
                return got == 0 ? std::optional (std::move (bytes)) : std::nullopt;
            }

            bytes.setSize (std::min (mostBytes, std::max (filled * 2, filled + 4096)));
        }

        const auto got = ::read (opened.fd, static_cast<char*> (bytes.getData()) + filled, bytes.getSize() - filled);

        if (got < 0 && errno == EINTR)
            continue;

        if (got < 0)
        {
            // Told, as the caller can only say that it is no file to read.
            const int error = errno;
            Log ("Could not read " + file.getFullPathName() + ": " + juce::String (std::strerror (error)));
            return std::nullopt;
        }

        if (got == 0)
            break;

        filled += (size_t) got;
    }

    bytes.setSize (filled);
    return bytes;
}

std::optional<juce::String> ReadOutsideText (const juce::File& file, size_t mostBytes)
{
    const auto bytes = ReadOutsideFile (file, mostBytes);

    if (! bytes)
        return std::nullopt;

    return FromUtf8 (static_cast<const char*> (bytes->getData()), bytes->getSize());
}

std::optional<size_t> RegularFileSize (const juce::File& file)
{
    struct stat status
    {
    };

    if (::stat (file.getFullPathName().toRawUTF8(), &status) != 0 || ! S_ISREG (status.st_mode) || status.st_size < 0)
        return std::nullopt;

    return (size_t) status.st_size;
}

struct OutsideFileStream::Opened
{
    Opened (int opened, juce::String name) : descriptor (opened), path (std::move (name)) {}
    const Descriptor descriptor;
    const juce::String path;
    mutable std::atomic<int> readError { 0 }; ///< The first error number of a failed read, or 0.
};

OutsideFileStream::OutsideFileStream (std::shared_ptr<const Opened> file, juce::int64 size)
    : opened (std::move (file)), length (size)
{
}

std::unique_ptr<OutsideFileStream> OutsideFileStream::Open (const juce::File& file)
{
    // As above: a pipe would make the open wait for a writer.
    const auto path = file.getFullPathName();
    auto made = std::make_shared<const Opened> (::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC), path);
    struct stat status
    {
    };

    if (made->descriptor.fd < 0 || ::fstat (made->descriptor.fd, &status) != 0 || ! S_ISREG (status.st_mode)
        || status.st_size < 0)
        return nullptr;

    return std::unique_ptr<OutsideFileStream> (new OutsideFileStream (std::move (made), (juce::int64) status.st_size));
}

std::unique_ptr<OutsideFileStream> OutsideFileStream::Duplicate() const
{
    return std::unique_ptr<OutsideFileStream> (new OutsideFileStream (opened, length));
}

int OutsideFileStream::read (void* destination, int maxBytes)
{
    const auto wanted = (size_t) std::clamp<juce::int64> (length - position, 0, std::max (0, maxBytes));
    size_t filled = 0;

    // At its own position, so that other streams of the file are not moved.
    while (filled < wanted)
    {
        const auto got = ::pread (opened->descriptor.fd, static_cast<char*> (destination) + filled, wanted - filled,
                                  (off_t) (position + (juce::int64) filled));

        if (got < 0 && errno == EINTR)
            continue;

        // Once is enough for the log: every later read of a failing disk would say the same.
        if (int none = 0; got < 0 && opened->readError.compare_exchange_strong (none, errno))
            Log ("Could not read " + opened->path + ": " + juce::String (std::strerror (opened->readError)));

        if (got <= 0)
            break;

        filled += (size_t) got;
    }

    position += (juce::int64) filled;
    return (int) filled;
}

juce::String OutsideFileStream::GetReadError() const
{
    const int error = opened->readError;
    return error != 0 ? juce::String (std::strerror (error)) : juce::String();
}

bool OutsideFileStream::setPosition (juce::int64 newPosition)
{
    position = std::clamp<juce::int64> (newPosition, 0, length);
    return true;
}
