#include "settings/StoreSettings.h"

#include "platform/Machine.h"
#include "settings/UtilityFunctions.h"

#include <juce_cryptography/juce_cryptography.h>

namespace
{
/** Not the machine identity, which the store is told. */
juce::String CipherKey()
{
    return juce::SHA256 (("settings:" + GetSystemMachineId()).toUTF8()).toHexString();
}

juce::String ReadAddress (const juce::PropertySet& set, const char* key)
{
    return set.getValue (key).trim().trimCharactersAtEnd ("/");
}

juce::String ReadCredential (juce::PropertySet& set, const juce::String& key)
{
    const auto encipheredKey = key + "Enciphered";

    if (set.containsKey (key))
    {
        set.setValue (encipheredKey, EncryptTextToBase64String (set.getValue (key), CipherKey()));
        set.removeValue (key);
    }

    return DecryptTextFromBase64String (set.getValue (encipheredKey), CipherKey());
}
}

void StoreSettings::Load (juce::PropertySet& set)
{
    productionURL = ReadAddress (set, "StoreURL");
    stagingURL = ReadAddress (set, "StoreStagingURL");
    websiteURL = ReadAddress (set, "WebsiteURL");

    clientID = set.getValue ("StoreClientID");
    clientSecret = ReadCredential (set, "StoreClientSecret");
    basicAuthCode = ReadCredential (set, "StoreBasicAuthCode");

    session = {};
    session.email = set.getValue ("username");
    session.accessToken = DecryptTextFromBase64String (set.getValue ("accessToken"), CipherKey());
    session.lastCatalogCheck = juce::Time::fromISO8601 (set.getValue ("lastCatalogCheck")).toMilliseconds();
    session.lastProductCheck = juce::Time::fromISO8601 (set.getValue ("lastProductCheck")).toMilliseconds();
}

void StoreSettings::StoreSession (juce::PropertySet& set) const
{
    set.setValue ("username", session.email);
    set.setValue ("accessToken", EncryptTextToBase64String (session.accessToken, CipherKey()));
    set.setValue ("lastCatalogCheck", juce::Time (session.lastCatalogCheck).toISO8601 (true));
    set.setValue ("lastProductCheck", juce::Time (session.lastProductCheck).toISO8601 (true));
}
