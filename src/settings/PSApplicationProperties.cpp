#include "settings/PSApplicationProperties.h"

#include "support/Log.h"
#include "support/SafeFile.h"
#include "support/UntrustedXml.h"

namespace
{
constexpr int saveDelayMs = 3000;
constexpr auto settingsTag = "PROPERTIES";
}

PSApplicationProperties::PSApplicationProperties (const juce::File& settingsFile) : PropertiesFile (settingsFile, {})
{
    // The base class reads what it can and starts empty otherwise; the file it could not read would be replaced by the
    // defaults at the first save.
    if (getAllProperties().size() > 0 || ! settingsFile.existsAsFile() || settingsFile.getSize() == 0)
        return;

    if (ParseUntrustedXml (settingsFile.loadFileAsString(), settingsTag) != nullptr)
        return;

    if (const auto kept = KeepAside (settingsFile); kept != juce::File())
        Log ("The settings file could not be read, and is kept as " + kept.getFullPathName());
}

PSApplicationProperties::~PSApplicationProperties()
{
    Flush();
}

// The base class is never told, so that it never writes the file itself, with default permissions.
void PSApplicationProperties::propertyChanged()
{
    changed = true;
    saveTimer.startTimer (saveDelayMs);
}

bool PSApplicationProperties::Flush()
{
    saveTimer.stopTimer();

    if (! changed.exchange (false))
        return true;

    const auto text = createXml (settingsTag)->toString();
    const auto result =
        ReplaceFile (getFile(), juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), FileAccess::ownerOnly);
    if (result.failed())
    {
        changed = true;
        Log (result.getErrorMessage());
    }

    return result.wasOk();
}
