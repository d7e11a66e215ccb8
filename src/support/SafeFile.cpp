#include "support/SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

namespace
{
/** The names that the writers here give their work in progress; a Uuid's text is 32 hexadecimal digits. */
constexpr auto anyUuid = "????????????????????????????????";
const juce::StringArray workInProgress { juce::String (".") + anyUuid + ".tmp", juce::String (".*-") + anyUuid + ".old",
                                         ".private-??????" };

/** The folder that ReplaceFolder set this one aside from, or nothing for any other file. */
juce::File PlaceOfFolderSetAside (const juce::File& file)
{
    const auto name = file.getFileName();
    const auto suffixLength = 1 + (int) std::strlen (anyUuid) + 4; // "-", the Uuid, ".old"

    if (! file.isDirectory() || file.isSymbolicLink() || ! name.matchesWildcard (workInProgress[1], false)
        || name.length() <= 1 + suffixLength)
        return {};

    return file.getSiblingFile (name.substring (1, name.length() - suffixLength));
}

/** A wildcard with the text that a name must begin and end with to match it, which most names fail without a string
    being made of them. */
class NamePattern
{
public:
    explicit NamePattern (const juce::String& wildcard) : pattern (wildcard)
    {
        const auto text = wildcard.toStdString();
        const auto first = text.find_first_of ("*?"), last = text.find_last_of ("*?");
        head = text.substr (0, first);
        tail = last == std::string::npos ? std::string() : text.substr (last + 1);
    }

    bool Matches (std::string_view name) const
    {
        return name.size() >= head.size() + tail.size() && name.starts_with (head) && name.ends_with (tail)
               && juce::String::fromUTF8 (name.data(), (int) name.size()).matchesWildcard (pattern, false);
    }

private:
    juce::String pattern;
    std::string head, tail;
};

/** A folder that is no link, told by the folder's list where the disk gives the kind there. */
bool IsRealFolder (const dirent& entry, const std::string& path)
{
    struct stat status
    {
    };
    return entry.d_type == DT_DIR
           || (entry.d_type == DT_UNKNOWN && lstat (path.c_str(), &status) == 0 && S_ISDIR (status.st_mode));
}

juce::Result Failure (const juce::File& file, const juce::String& reason)
{
    return juce::Result::fail ("Could not write " + file.getFullPathName() + ": " + reason);
}

/** A rename is in the folder's own record, which the disk may keep in its cache long after the file's bytes. */
void SyncFolderOf (const juce::File& file)
{
    const int descriptor =
        open (file.getParentDirectory().getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (descriptor >= 0)
    {
        fsync (descriptor);
        close (descriptor);
    }
}

juce::Result Fill (const juce::File& file, const std::function<bool (juce::OutputStream&)>& write)
{
    juce::FileOutputStream stream (file);

    if (stream.failedToOpen())
        return stream.getStatus();

    const bool written = write (stream);
    stream.flush(); // On this system that waits for the disk, too.

    if (stream.getStatus().failed())
        return stream.getStatus();

    // A short write on a full disk sets no error in the stream.
    return written && file.getSize() >= stream.getPosition() ? juce::Result::ok()
                                                             : juce::Result::fail ("the data is incomplete");
}
}

juce::Result CreateFolders (const juce::File& folder)
{
    if (folder.isDirectory())
        return juce::Result::ok();

    const auto path = folder.getFullPathName().toStdString();

    for (auto end = path.find ('/', 1);; end = path.find ('/', end + 1))
    {
        const auto level = path.substr (0, end);

        if (mkdir (level.c_str(), 0777) != 0 && errno != EEXIST)
            return Failure (folder, std::strerror (errno));

        if (end == std::string::npos)
            break;
    }

    return folder.isDirectory() ? juce::Result::ok() : Failure (folder, "a file is in the way");
}

void SyncDiskOf (const juce::File& file)
{
    const int descriptor = open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);

    if (descriptor >= 0)
    {
        syncfs (descriptor);
        close (descriptor);
    }
}

juce::Result ReplaceFile (const juce::File& target, const std::function<bool (juce::OutputStream&)>& write,
                          FileAccess access, MissingFolder missing)
{
    if (target == juce::File())
        return Failure (target, "there is no path");

    if (missing == MissingFolder::fail && ! target.getParentDirectory().isDirectory())
        return Failure (target, "its folder is gone");

    if (const auto folder = CreateFolders (target.getParentDirectory()); folder.failed())
        return folder;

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

juce::Result ReplaceFile (const juce::File& target, const juce::MemoryBlock& bytes, FileAccess access,
                          MissingFolder missing)
{
    const auto write = [&] (juce::OutputStream& stream)
    { return bytes.isEmpty() || stream.write (bytes.getData(), bytes.getSize()); };

    return ReplaceFile (target, write, access, missing);
}

juce::Result RenameOver (const juce::File& source, const juce::File& target)
{
    if (std::rename (source.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return Failure (target, std::strerror (errno));

    SyncFolderOf (target);
    return juce::Result::ok();
}

juce::Result KeepCopy (const juce::File& file, const juce::File& copy)
{
    if (! file.existsAsFile())
        return Failure (copy, "there is no file to keep");

    // What had the second name is only a spare: a kill between the two calls loses it but leaves the file in its
    // place, and leaves no hidden name behind in a folder that no sweep may clean.
    if (unlink (copy.getFullPathName().toRawUTF8()) != 0 && errno != ENOENT)
        return Failure (copy, std::strerror (errno));

    if (link (file.getFullPathName().toRawUTF8(), copy.getFullPathName().toRawUTF8()) == 0)
    {
        SyncFolderOf (copy);
        return juce::Result::ok();
    }

    juce::FileInputStream source (file);
    const auto size = file.getSize();

    return ReplaceFile (copy, [&] (juce::OutputStream& stream)
                        { return source.openedOk() && stream.writeFromInputStream (source, -1) == size; });
}

juce::Result ReplaceFolder (const juce::File& folder, const juce::File& replacement)
{
    if (! replacement.isDirectory())
        return Failure (folder, "the replacement is no folder");

    if (! folder.exists())
    {
        if (const auto parent = CreateFolders (folder.getParentDirectory()); parent.failed())
            return parent;

        return RenameOver (replacement, folder);
    }

    const auto from = replacement.getFullPathName(), to = folder.getFullPathName();

    if (renameat2 (AT_FDCWD, from.toRawUTF8(), AT_FDCWD, to.toRawUTF8(), RENAME_EXCHANGE) == 0)
    {
        SyncFolderOf (folder);
        SyncFolderOf (replacement);
        replacement.deleteRecursively(); // Which now holds the old content.
        return juce::Result::ok();
    }

    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return Failure (folder, std::strerror (errno));

    // A disk that cannot exchange two names: for a moment the place is empty, and the old content waits beside it,
    // out of the way of whoever cleans up the replacement's folder.
    const auto aside = folder.getSiblingFile ("." + folder.getFileName() + "-" + juce::Uuid().toString() + ".old");

    if (auto result = RenameOver (folder, aside); result.failed())
        return result;

    if (auto result = RenameOver (replacement, folder); result.failed())
    {
        std::ignore = RenameOver (aside, folder);
        return result;
    }

    aside.deleteRecursively();
    return juce::Result::ok();
}

juce::File KeepAside (const juce::File& unreadable)
{
    if (! unreadable.existsAsFile() || unreadable.getSize() == 0)
        return {};

    const auto name =
        unreadable.getFileName() + " (unreadable " + juce::Time::getCurrentTime().formatted ("%Y-%m-%d %H.%M.%S") + ")";
    auto kept = unreadable.getSiblingFile (name);

    for (int copy = 2; kept.exists(); ++copy)
        kept = unreadable.getSiblingFile (name + " " + juce::String (copy));

    return RenameOver (unreadable, kept).wasOk() ? kept : juce::File();
}

int SweepUnfinishedWrites (const juce::File& folder, const juce::StringArray& otherPatterns)
{
    auto patterns = workInProgress;
    patterns.addArray (otherPatterns);

    std::vector<NamePattern> lookedFor (patterns.begin(), patterns.end());
    const auto isLeftover = [&] (std::string_view name)
    { return std::any_of (lookedFor.begin(), lookedFor.end(), [&] (const auto& p) { return p.Matches (name); }); };

    juce::Array<juce::File> leftovers;

    // The folder's own lists say which entries are folders, so the many thousands of presets below it cost no file
    // status each: this runs before the window shows. A leftover folder goes as a whole, so nothing in it is looked at.
    for (std::vector<std::string> pending { folder.getFullPathName().toStdString() }; ! pending.empty();)
    {
        const auto path = std::move (pending.back());
        pending.pop_back();
        auto* const listing = opendir (path.c_str());

        if (listing == nullptr)
            continue;

        while (const auto* entry = readdir (listing))
        {
            const std::string_view name (entry->d_name);

            if (name == "." || name == "..")
                continue;

            const bool isLeftoverName = isLeftover (name);

            if (! isLeftoverName && entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN)
                continue;

            auto child = path + "/" + entry->d_name;

            if (isLeftoverName)
                leftovers.add (juce::File (child));
            else if (IsRealFolder (*entry, child))
                pending.push_back (std::move (child));
        }

        closedir (listing);
    }

    int numDeleted = 0;

    for (const auto& file : leftovers)
    {
        // A folder set aside by a replacement that died before the new content took its place is the only copy of
        // what was there: it goes back, not away.
        if (const auto place = PlaceOfFolderSetAside (file); place != juce::File() && ! place.exists())
        {
            std::ignore = RenameOver (file, place);
            continue;
        }

        numDeleted +=
            (file.isDirectory() && ! file.isSymbolicLink() ? file.deleteRecursively() : file.deleteFile()) ? 1 : 0;
    }

    return numDeleted;
}
