#include "settings/TimeStampLogger.h"

#include "support/Log.h"

namespace
{
constexpr int olderFilesKept = 19;

juce::File StartFileIn (const juce::File& folder)
{
    folder.createDirectory();

    // The names sort by age.
    auto older = folder.findChildFiles (juce::File::findFiles, false, "Log*.txt");
    older.sort();

    for (int i = 0; i < older.size() - olderFilesKept; ++i)
        older.getReference (i).deleteFile();

    return folder.getChildFile ("Log" + juce::Time::getCurrentTime().formatted ("%Y-%m-%d_%H-%M-%S") + ".txt");
}
}

TimeStampLogger::TimeStampLogger (const juce::File& folder) : file (StartFileIn (folder))
{
    SetEnabled (true);
}

void TimeStampLogger::SetEnabled (bool shouldWriteToFile)
{
    const juce::ScopedLock scope (lock);
    stream.reset (shouldWriteToFile ? std::fopen (file.getFullPathName().toRawUTF8(), "ae") : nullptr);
}

void TimeStampLogger::logMessage (const juce::String& text)
{
    // Lines that come past Log(), from the framework or a module, are held to the same length.
    const auto message = LimitLogLine (text);
    const auto now = juce::Time::getCurrentTime();
    const juce::ScopedLock scope (lock);

    if (stream == nullptr)
    {
        outputDebugString (message);
        return;
    }

    std::fprintf (stream.get(), "%s.%03d %s\n", now.formatted ("%H:%M:%S").toRawUTF8(), now.getMilliseconds(),
                  message.toRawUTF8());
    std::fflush (stream.get());
}
