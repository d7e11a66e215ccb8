#include "support/OutsideFile.h"

#include "support/Text.h"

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
            return std::nullopt;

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
