#pragma once

#include "platform/HttpRequest.h"

#include <optional>

/** One HTTP exchange, used by one thread at a time.

    Only https with a verified certificate is spoken, and plain http to this machine alone. Redirects are followed, but
    never from https to http, and neither the authorisation nor a body goes on to another server.
*/
class HttpStream final
{
public:
    /** Asked several times a second during every wait. Answers false to give up. */
    using Progress = std::function<bool (juce::int64 bytesSent, juce::int64 totalBytes)>;

    HttpStream();
    ~HttpStream();

    /** Sends the request and waits for the headers of the reply. False when there is none. */
    bool Connect (HttpRequest request, const Progress& keepGoing);

    /** 0 without a reply. */
    int GetStatusCode() const;
    const juce::StringPairArray& GetResponseHeaders() const;

    /** The length of the body as the server states it, or -1. */
    juce::int64 GetTotalLength() const;

    /** Takes what has arrived of the body, without waiting. The bytes last until the next call. */
    std::string_view Read (size_t maxBytes);

    /** True when nothing more will come: the body has been read, or it was cut off or has stalled. */
    bool IsExhausted() const;

    /** Takes in what has arrived, without waiting. True once the exchange has ended, or the body has more than
       maxBytes: ReadAll then answers at once. */
    bool Poll (size_t maxBytes);

    /** Waits for the rest of the body. Nothing when it is cut off, stalls, passes the deadline, is too long or is given
        up. */
    std::optional<std::string> ReadAll (size_t maxBytes, const Progress& keepGoing);

private:
    class Transfer;
    std::unique_ptr<Transfer> transfer;
};
