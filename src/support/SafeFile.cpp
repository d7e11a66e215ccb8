#include "support/SafeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
juce::Result Failure (const juce::File& file, const juce::String& reason)
{
    return juce::Result::fail ("Could not write " + file.getFullPathName() + ": " + reason);
}

juce::Result Fill (const juce::File& file, const std::function<bool (juce::OutputStream&)>& write)
{
    juce::FileOutputStream stream (file);

    if (stream.failedToOpen())
        return stream.getStatus();

    const bool written = write (stream);
    stream.flush();

    if (stream.getStatus().failed())
        return stream.getStatus();

    // A short write on a full disk sets no error in the stream.
    return written && file.getSize() >= stream.getPosition() ? juce::Result::ok()
                                                             : juce::Result::fail ("the data is incomplete");
}
}

juce::Result ReplaceFile (const juce::File& target, const std::function<bool (juce::OutputStream&)>& write,
                          FileAccess access)
{
    if (target == juce::File())
        return Failure (target, "there is no path");

    if (const auto folder = target.getParentDirectory().createDirectory(); folder.failed())
        return Failure (target, folder.getErrorMessage());

    const auto temporary = target.getSiblingFile ("." + juce::Uuid().toString() + ".tmp");
    const int descriptor = open (temporary.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                 access == FileAccess::ownerOnly ? 0600 : 0666);

    if (descriptor < 0)
        return Failure (target, std::strerror (errno));

    close (descriptor);

    const auto filled = Fill (temporary, write);
    auto result = filled.wasOk() ? RenameOver (temporary, target) : Failure (target, filled.getErrorMessage());

    if (result.failed())
        temporary.deleteFile();

    return result;
}

juce::Result ReplaceFile (const juce::File& target, const juce::MemoryBlock& bytes, FileAccess access)
{
    const auto write = [&] (juce::OutputStream& stream)
    { return bytes.isEmpty() || stream.write (bytes.getData(), bytes.getSize()); };

    return ReplaceFile (target, write, access);
}

juce::Result RenameOver (const juce::File& source, const juce::File& target)
{
    if (std::rename (source.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return Failure (target, std::strerror (errno));

    return juce::Result::ok();
}
