#include "TestFiles.h"

#include "platform/Folders.h"

#include <csignal>
#include <sys/stat.h>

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
    std::signal (SIGXFSZ, SIG_IGN);
    getrlimit (RLIMIT_FSIZE, &previous);
    const rlimit limit { (rlim_t) bytesLeft, previous.rlim_max };
    setrlimit (RLIMIT_FSIZE, &limit);
}

FullDisk::~FullDisk()
{
    setrlimit (RLIMIT_FSIZE, &previous);
}

juce::MemoryBlock BytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

juce::File WriteFile (const juce::File& file, const juce::MemoryBlock& bytes)
{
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
            builder.addEntry (new juce::MemoryInputStream (item.bytes, false), 6, item.path,
                              juce::Time::getCurrentTime());
        }
    }

    juce::MemoryOutputStream stream;
    builder.writeToStream (stream, nullptr);
    return WriteFile (file, stream.getMemoryBlock());
}
