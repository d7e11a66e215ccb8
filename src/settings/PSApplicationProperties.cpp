#include "settings/PSApplicationProperties.h"

#include "support/FileWriter.h"
#include "support/Log.h"
#include "support/OutsideFile.h"
#include "support/SafeFile.h"
#include "support/UntrustedXml.h"

namespace
{
constexpr int saveDelayMs = 3000;
constexpr auto settingsTag = "PROPERTIES";

/** The largest settings file that is read whole. What this version stores stays far below it; an earlier one stored
    some texts without a limit, and made files of hundreds of megabytes. */
constexpr size_t largestFileBytes = 16 << 20;

/** A bigger file is read a part at a time, and keeps its values of at most this many bytes each, up to the size above
    in all. */
constexpr size_t largestValueBytes = 1 << 20;
constexpr size_t partBytes = 1 << 16;

/** The name attribute near the start of a value's element, for the log. */
juce::String NameOf (const std::string& element)
{
    constexpr std::string_view marker = "name=\"";
    constexpr size_t longestName = 256;
    const auto start = element.find (marker);

    if (start == std::string::npos)
        return "?";

    const auto nameStart = start + marker.size();
    const auto end = element.find ('"', nameStart);
    return juce::String::fromUTF8 (element.data() + nameStart,
                                   (int) std::min (longestName, std::min (end, element.size()) - nameStart));
}

struct Salvaged
{
    std::string document; ///< Empty when the file is no settings file.
    juce::StringArray leftOut;
};

/** The elements under the root of a settings file, each of at most largestValueBytes, as a document of their own.
    One pass over the file a part at a time, which ends with the root element; nothing more than one value is ever
    held beside what is kept. */
Salvaged SalvageValues (juce::InputStream& input)
{
    enum class Where
    {
        text,
        tagStart,
        tag,
        quoted
    };

    Salvaged result;
    std::string kept, element, rootName;
    Where where = Where::text;
    int depth = 0;
    char quote = 0, previous = 0;
    bool isEndTag = false, isSpecialTag = false, readsRootName = false, inElement = false, tooLong = false;
    bool rootEnded = false;
    std::vector<char> part (partBytes);

    const auto keep = [&] (const char* bytes, size_t size)
    {
        if (! inElement || tooLong)
            return;

        if (element.size() + size > largestValueBytes)
        {
            element.append (bytes, std::min (size, (size_t) 1024));
            result.leftOut.add (NameOf (element));
            tooLong = true;
            element.clear();
            return;
        }

        element.append (bytes, size);
    };

    const auto endTag = [&]
    {
        if (isSpecialTag)
            return;

        if (isEndTag)
            --depth;
        else if (previous != '/')
            ++depth;

        if (inElement && depth == 1)
        {
            if (! tooLong && kept.size() + element.size() > largestFileBytes)
                result.leftOut.add (NameOf (element));
            else if (! tooLong)
                kept += element;

            inElement = false;
            element.clear();
        }

        rootEnded = depth <= 0 && ! rootName.empty();
    };

    while (! rootEnded)
    {
        const auto read = input.read (part.data(), (int) part.size());

        if (read <= 0)
            break;

        for (size_t i = 0; i < (size_t) read && ! rootEnded; ++i)
        {
            const char c = part[i];

            if (where == Where::quoted && c != quote)
            {
                // A long value is skipped in one step.
                const auto* found = static_cast<const char*> (std::memchr (part.data() + i, quote, (size_t) read - i));
                const auto end = found != nullptr ? (size_t) (found - part.data()) : (size_t) read;
                keep (part.data() + i, end - i);
                i = end - 1;
                continue;
            }

            if (where == Where::text && c == '<' && depth == 1 && ! inElement)
            {
                inElement = true;
                tooLong = false;
            }

            keep (&c, 1);

            switch (where)
            {
                case Where::text: where = c == '<' ? Where::tagStart : Where::text; break;

                case Where::tagStart:
                    isEndTag = c == '/';
                    isSpecialTag = c == '?' || c == '!';
                    readsRootName = depth == 0 && ! isEndTag && ! isSpecialTag;
                    where = Where::tag;

                    if (readsRootName)
                        rootName = c;

                    break;

                case Where::tag:
                    if (readsRootName && (juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-'))
                        rootName += c;
                    else
                        readsRootName = false;

                    if (c == '"' || c == '\'')
                    {
                        quote = c;
                        where = Where::quoted;
                    }
                    else if (c == '>')
                    {
                        endTag();
                        where = Where::text;
                    }

                    break;

                case Where::quoted: where = Where::tag; break;
            }

            previous = c;
        }
    }

    if (rootName == settingsTag)
        result.document = "<" + rootName + ">" + kept + "</" + rootName + ">";

    return result;
}
}

// A file that an earlier version made huge is made small enough first: the values that fit are written back, and the
// whole file is kept aside as one that cannot be read.
CheckedSettingsFile::CheckedSettingsFile (const juce::File& settingsFile) : file (settingsFile)
{
    const auto size = RegularFileSize (file);

    if (! size.has_value() || *size <= largestFileBytes)
        return;

    juce::FileInputStream input (file);

    if (input.failedToOpen())
        return;

    const auto salvaged = SalvageValues (input);
    const auto kept = KeepAside (file);

    problems.add (
        "The settings file " + file.getFullPathName() + " has " + juce::String ((juce::int64) *size)
        + " bytes, more than the " + juce::String ((juce::int64) largestFileBytes) + " that are read whole; "
        + (kept != juce::File() ? "it is kept as " + kept.getFullPathName() : juce::String ("it could not be kept"))
        + ", and read without its values of more than " + juce::String ((juce::int64) largestValueBytes)
        + " bytes: " + (salvaged.leftOut.isEmpty() ? "none" : salvaged.leftOut.joinIntoString (", ")));

    // Where the file could not be set aside, it is replaced all the same, as the next save would replace it.
    if (salvaged.document.empty() && kept != juce::File())
        return;

    const auto text = salvaged.document.empty() ? "<" + std::string (settingsTag) + "/>" : salvaged.document;

    if (const auto written = ReplaceFile (file, juce::MemoryBlock (text.data(), text.size()), FileAccess::ownerOnly);
        written.failed())
        problems.add (written.getErrorMessage());
}

PSApplicationProperties::PSApplicationProperties (const juce::File& settingsFile)
    : CheckedSettingsFile (settingsFile), PropertiesFile (settingsFile, {})
{
    // The base class reads what it can and starts empty otherwise; the file it could not read would be replaced by the
    // defaults at the first save.
    const bool isUnread = getAllProperties().size() == 0 && settingsFile.existsAsFile() && settingsFile.getSize() > 0
                          && ParseUntrustedXml (settingsFile.loadFileAsString(), settingsTag) == nullptr;

    if (const auto kept = isUnread ? KeepAside (settingsFile) : juce::File(); kept != juce::File())
        problems.add ("The settings file could not be read, and is kept as " + kept.getFullPathName());

    // The application's own settings are read before its log is open.
    if (juce::Logger::getCurrentLogger() != nullptr)
        for (const auto& line : TakeProblems())
            Log (line);
}

// A write that failed and was not yet told of makes the last one try again.
PSApplicationProperties::~PSApplicationProperties()
{
    FileWriter::Finish (this);
    Flush();
    FileWriter::Finish (this);
}

// The base class is never told, so that it never writes the file itself, with default permissions.
void PSApplicationProperties::propertyChanged()
{
    changed = true;
    saveTimer.startTimer (saveDelayMs);
}

void PSApplicationProperties::Flush()
{
    saveTimer.stopTimer();

    if (! changed.exchange (false))
        return;

    // The text is made here, where the values change; the disk is waited for on the writer's thread.
    const auto text = createXml (settingsTag)->toString();
    FileWriter::Replace (
        getFile(), juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), FileAccess::ownerOnly, this,
        [this] (const juce::String&) { changed = true; }, [] (const juce::String& error) { Log (error); });
}
