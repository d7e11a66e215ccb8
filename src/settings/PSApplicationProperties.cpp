#include "settings/PSApplicationProperties.h"

#include "support/Log.h"
#include "support/SafeFile.h"

namespace
{
constexpr int saveDelayMs = 3000;
}

PSApplicationProperties::PSApplicationProperties (const juce::File& settingsFile) : PropertiesFile (settingsFile, {}) {}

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

    const auto text = createXml ("PROPERTIES")->toString();
    const auto result =
        ReplaceFile (getFile(), juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), FileAccess::ownerOnly);
    if (result.failed())
    {
        changed = true;
        Log (result.getErrorMessage());
    }

    return result.wasOk();
}
