/*
 * Gives tests throwaway folders, files, archives and failing disks. TemporaryFolders and FullDisk
 * change state of the whole process, two environment variables and the file size limit, and put it
 * back in their destructors, so nested instances must end in reverse order. WriteZip leaves the
 * format to JUCE's builder, while WriteZipOfMany writes the zip records itself and
 * WriteZipWithHugeDirectory patches its result. Those records rely on JUCE streams writing
 * integers in little-endian order, as zip needs.
 */
#include "TestFiles.h"

#include "platform/Folders.h"
#include "support/FileWriter.h"

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

// The random name keeps test programs that run at the same time apart. The user and machine
// folders are not created here, just named in the variables.
TemporaryFolders::TemporaryFolders()
    : root (
        juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("nb-vex-" + juce::Uuid().toString()))
{
    root.createDirectory();

    for (const auto& [variable, name] : { std::pair (userRootVariable, "user"), { machineRootVariable, "machine" } })
    {
        previousVariables.set (variable, juce::SystemStats::getEnvironmentVariable (variable, {}));
        setenv (variable, root.getChildFile (name).getFullPathName().toRawUTF8(), 1);
    }
}

TemporaryFolders::~TemporaryFolders()
{
    for (const auto& variable : previousVariables.getAllKeys())
        setenv (variable.toRawUTF8(), previousVariables[variable].toRawUTF8(), 1);

    root.deleteRecursively();
}

FullDisk::FullDisk (int bytesLeft)
{
    // A write past the limit raises SIGXFSZ, which would end the process. Once the signal is
    // ignored, the write fails with EFBIG instead. It stays ignored after the destructor.
    std::signal (SIGXFSZ, SIG_IGN);
    getrlimit (RLIMIT_FSIZE, &previous);
    // The hard limit is kept, because an unprivileged process could not raise it again when the
    // destructor restores the old limits.
    const rlimit limit { (rlim_t) bytesLeft, previous.rlim_max };
    setrlimit (RLIMIT_FSIZE, &limit);
}

FullDisk::~FullDisk()
{
    setrlimit (RLIMIT_FSIZE, &previous);
}

HeldWriter::HeldWriter (const juce::File& nowhere)
{
    // A plain future cannot be copied; share() gives one that a copyable lambda can hold. LetGo
    // may be called once, as a second set_value throws.
    FileWriter::Replace (
        nowhere, {}, FileAccess::shared, this,
        [this, released = release.get_future().share()] (const juce::String&)
        {
            holding = true;
            released.wait();
        },
        {}, MissingFolder::fail);
}

juce::MemoryBlock BytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

juce::File WriteFile (const juce::File& file, const juce::MemoryBlock& bytes)
{
    // appendData adds to what is there, so the old file goes first. create() leaves an empty file
    // when there are no bytes to append.
    file.deleteFile();
    file.create();

    if (! bytes.isEmpty())
        file.appendData (bytes.getData(), bytes.getSize());

    return file;
}

juce::File WriteFile (const juce::File& file, const char* text)
{
    return WriteFile (file, Bytes (juce::String::fromUTF8 (text)));
}

int ModeOf (const juce::File& file)
{
    struct stat status = {};
    stat (file.getFullPathName().toRawUTF8(), &status);
    return (int) (status.st_mode & 0777);
}

juce::File BuiltFile (const juce::String& name)
{
    return juce::File ("/proc/self/exe").getLinkedTarget().getSiblingFile (name);
}

juce::File SourceFile (const juce::String& path)
{
    // Compiled with a path that may be relative to the build folder, where the test program is.
    const juce::String self (__FILE__);
    const auto file = juce::File::isAbsolutePath (self) ? juce::File (self)
                                                        : BuiltFile ("nb-vex").getParentDirectory().getChildFile (self);
    // Three steps up from tests/support/TestFiles.cpp lead through support and tests to the
    // project's root, so moving this source file to another depth would break the answer.
    return file.getParentDirectory().getParentDirectory().getParentDirectory().getChildFile (path);
}

juce::String LogText()
{
    juce::String text;

    for (const auto& file : GetUserDataRoot().findChildFiles (juce::File::findFiles, true, "Log*.txt"))
        text += file.loadFileAsString();

    return text;
}

juce::File CorpusFile (const juce::String& name)
{
    return juce::File (NBVEX_CORPUS).getChildFile (name);
}

juce::File WriteZip (const juce::File& file, const std::vector<ZipItem>& items)
{
    // Must outlive writeToStream, because the builder reads the links from the disk there and not
    // in addFile.
    const TemporaryFolders scratch;
    juce::ZipFile::Builder builder;

    for (const auto& item : items)
    {
        if (item.isSymbolicLink)
        {
            const auto link = scratch / juce::Uuid().toString();
            juce::File::createSymbolicLink (link, item.bytes.toString(), true);
            builder.addFile (link, 0, item.path);
        }
        else
        {
            // The stream refers to the item's bytes without copying them, so they must stay in
            // place until writeToStream is done.
            builder.addEntry (new juce::MemoryInputStream (item.bytes, false), 6, item.path,
                              juce::Time::getCurrentTime());
        }
    }

    juce::MemoryOutputStream stream;
    builder.writeToStream (stream, nullptr);
    return WriteFile (file, stream.getMemoryBlock());
}

void WriteZip64EndRecord (juce::OutputStream& out, juce::int64 numEntries, juce::int64 directorySize,
                          juce::int64 directoryStart)
{
    const auto recordStart = out.getPosition();
    out.writeInt (0x06064b50);
    // The size of what follows this field: 2 + 2 + 4 + 4 + 4 * 8 = 44 bytes.
    out.writeInt64 (44);
    out.writeShort (45);
    out.writeShort (45);
    out.writeInt (0);
    out.writeInt (0);
    for (const juce::int64 value : { numEntries, numEntries, directorySize, directoryStart })
        out.writeInt64 (value);
    out.writeInt (0x07064b50);
    out.writeInt (0);
    // A position in the stream, so the archive has to begin at the stream's position 0.
    out.writeInt64 (recordStart);
    out.writeInt (1);
}

std::vector<juce::File> DeviceAndPipe (const TemporaryFolders& folder, const juce::String& extension)
{
    const auto device = folder / ("zeros" + extension);
    const auto pipe = folder / ("pipe" + extension);
    if (! juce::File ("/dev/zero").createSymbolicLink (device, true)
        || mkfifo (pipe.getFullPathName().toRawUTF8(), 0600) != 0)
        return {};
    return { device, pipe };
}

juce::File WriteZipOfMany (const juce::File& file, int numEntries, const std::function<juce::String (int)>& nameOf,
                           const juce::MemoryBlock& bytes)
{
    const auto checksum = (int) crc32 (0, static_cast<const Bytef*> (bytes.getData()), (uInt) bytes.getSize());
    const auto size = (int) bytes.getSize();
    std::vector<juce::int64> offsets;
    offsets.reserve ((size_t) numEntries);

    file.deleteFile();
    file.getParentDirectory().createDirectory();
    juce::FileOutputStream out (file, 1 << 20);

    for (int i = 0; i < numEntries; ++i)
    {
        const auto name = nameOf (i);
        offsets.push_back (out.getPosition());
        out.writeInt (0x04034b50);
        for (const int word : { 20, 0, 0, 0, 0 })
            out.writeShort ((short) word);
        for (const int value : { checksum, size, size })
            out.writeInt (value);
        out.writeShort ((short) name.getNumBytesAsUTF8());
        out.writeShort (0);
        out << name << bytes;
    }

    const auto directoryStart = out.getPosition();

    for (int i = 0; i < numEntries; ++i)
    {
        // Asked for a second time: nameOf must answer the same for the same index, or the
        // directory would disagree with the entries.
        const auto name = nameOf (i);
        out.writeInt (0x02014b50);
        for (const int word : { 20, 20, 0, 0, 0, 0 })
            out.writeShort ((short) word);
        for (const int value : { checksum, size, size })
            out.writeInt (value);
        for (const int word : { (int) name.getNumBytesAsUTF8(), 0, 0, 0, 0 })
            out.writeShort ((short) word);
        out.writeInt (0);
        out.writeInt ((int) offsets[(size_t) i]);
        out << name;
    }

    const auto directorySize = out.getPosition() - directoryStart;
    // The classic record counts in 16 bits: 65,535 entries still fit, while 65,536 put 0xffff
    // there and the real count in the 64-bit record. Offsets stay 32-bit either way, so the
    // archive must stay below 4 GiB.
    const bool wide = numEntries > 0xffff;

    if (wide)
    {
        WriteZip64EndRecord (out, numEntries, directorySize, directoryStart);
    }

    out.writeInt (0x06054b50);
    out.writeShort (0);
    out.writeShort (0);
    out.writeShort ((short) (wide ? 0xffff : numEntries));
    out.writeShort ((short) (wide ? 0xffff : numEntries));
    out.writeInt ((int) directorySize);
    out.writeInt ((int) directoryStart);
    out.writeShort (0);
    out.flush();
    jassert (out.getStatus().wasOk());
    return file;
}

// Moves the end record of a one-entry archive further back. With 10 bytes of content the entry
// takes 30 + 18 + 10 = 58 bytes and its directory 64, so real data ends at 122. A directorySize of
// 1,000,000 puts the end record at 1,000,058, with a hole between. directorySize must not be below
// the real directory's size. A failed open or write gives an empty File.
juce::File WriteZipWithHugeDirectory (const juce::File& file, juce::int64 directorySize, const juce::MemoryBlock& bytes)
{
    const auto small = BytesOf (WriteZipOfMany (
        file, 1, [] (int) { return "Pads/A.nbvexpreset"; }, bytes));
    constexpr int endSize = 22;
    const auto* end = static_cast<const char*> (small.getData()) + small.getSize() - endSize;
    const auto directoryStart = (juce::int64) juce::ByteOrder::littleEndianInt (end + 16);

    juce::MemoryOutputStream record;
    // The signature, disk numbers and entry counts are kept: 4 + 4 * 2 = 12 bytes.
    record.write (end, 12);
    record.writeInt ((int) directorySize);
    record.writeInt ((int) directoryStart);
    record.writeShort (0);

    const int descriptor = open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_TRUNC);
    const bool written =
        descriptor >= 0
        && pwrite (descriptor, small.getData(), small.getSize() - endSize, 0) == (ssize_t) small.getSize() - endSize
        && pwrite (descriptor, record.getData(), record.getDataSize(), directoryStart + directorySize)
               == (ssize_t) record.getDataSize();
    close (descriptor);
    return written ? file : juce::File();
}
