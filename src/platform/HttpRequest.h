#pragma once

#include <juce_core/juce_core.h>

/** What an HttpStream sends. */
struct HttpRequest
{
    juce::String url; ///< Sent as it stands; only bytes that no address can hold are escaped.
    bool usePost = true;
    juce::String extraHeaders; ///< Lines that each end in CR LF.
    juce::String postData;
    juce::File upload; ///< When set, the body is a multipart form with this as its field "file".

    int stallLimitMs = 30000; ///< The exchange fails when no byte moves for this long.

    /** It fails too when it has not ended this long after it began, however steadily the bytes come. */
    int deadlineMs = 60000;
};
