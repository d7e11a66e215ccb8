#pragma once

#include <juce_core/juce_core.h>

/** The store session. */
struct TWebVars
{
    juce::String email;
    juce::String password;            ///< The settings never store it.
    juce::String accessToken;         ///< Empty while no account is logged in.
    juce::int64 lastCatalogCheck = 0; ///< Milliseconds since 1970; 0 is never.
    juce::int64 lastProductCheck = 0;
    bool bSessionFlag = true;
};

/** Where the store is and how this product identifies itself there. All of it is empty until the maker sets it. */
struct StoreSettings
{
    /** A credential found in the clear is taken, and stays in the set only enciphered. */
    void Load (juce::PropertySet& set);

    void StoreSession (juce::PropertySet& set) const;

    // Each is a scheme and a host, without a trailing separator.
    juce::String productionURL;
    juce::String stagingURL;
    juce::String websiteURL;

    juce::String clientID;
    juce::String clientSecret;
    juce::String basicAuthCode;

    TWebVars session; ///< As last loaded or stored. While the online client lives, it has the current one.
};
