#include "Target.h"
#include "TestFiles.h"
#include "Waiting.h"

#include "settings/PSPrefs.h"
#include "support/FileWriter.h"

#include <fcntl.h>
#include <unistd.h>

namespace
{
double NowSeconds()
{
    return juce::Time::getMillisecondCounterHiRes() / 1000.0;
}

/** Leaves the disk with this much to write back: written without a flush, as a download is. */
void WriteWithoutAFlush (const juce::File& file, size_t megabytes)
{
    const int descriptor = open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const std::vector<char> part (1 << 20, 'x');

    for (size_t i = 0; descriptor >= 0 && i < megabytes; ++i)
        if (write (descriptor, part.data(), part.size()) != (ssize_t) part.size())
            break;

    if (descriptor >= 0)
        close (descriptor);
}
}

MEASUREMENT (SettingsSavedDuringAWriteBack)
{
    const TemporaryFolders folders;
    PSPrefs::Retain (ProductIdentity::Instrument());
    auto& prefs = *PSPrefs::get();
    const juce::File settings (prefs.GetUserApplicationFolder ("Settings", false) + "/NB-VEX.settings");

    WriteWithoutAFlush (folders / "download", 1500);

    // A setting changed and saved at every turn for a while, as the pages and the device changes do.
    auto lastTurn = NowSeconds();
    const auto end = lastTurn + 3.0;
    double longestTurn = 0.0;
    int saves = 0;

    const auto isDone = [&]
    {
        const auto now = NowSeconds();
        longestTurn = std::max (longestTurn, now - std::exchange (lastTurn, now));

        if (now < end)
        {
            prefs.tooltipDelayMils = 700 + ++saves;
            prefs.SaveAppProps(); // Part of this turn, which the next call measures.
            return false;
        }

        return ! FileWriter::Pending (settings).has_value();
    };

    if (! WaitUntil (isDone, 120000))
        std::abort();

    PSPrefs::Release();
    ReportAtMost ("Longest turn of the message loop while a setting is saved during a 1,500 MB write-back",
                  longestTurn * 1000.0, 100.0, "ms");
}
