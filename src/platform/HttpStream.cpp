#include "platform/HttpStream.h"

#include "support/Text.h"

#include <arpa/inet.h>
#include <curl/curl.h>

namespace
{
constexpr int mostRedirects = 10;
constexpr int pollMs = 50;
constexpr long receiveBufferBytes = 65536;

template <auto release>
struct Releaser
{
    template <typename Object>
    void operator() (Object* object) const
    {
        release (object);
    }
};

template <typename Object, auto release>
using Owned = std::unique_ptr<Object, Releaser<release>>;

std::string EscapeImpossibleBytes (const juce::String& url)
{
    std::string escaped;

    for (const char character : url.toStdString())
    {
        if (const auto byte = (unsigned char) character; byte <= ' ' || byte > '~')
            escaped += juce::String::formatted ("%%%02X", (int) byte).toStdString();
        else
            escaped += character;
    }

    return escaped;
}

/** The server that an address names, as the library that connects to it reads the address. */
struct Origin
{
    explicit Origin (const juce::String& url)
    {
        const Owned<CURLU, curl_url_cleanup> parsed (curl_url());

        if (curl_url_set (parsed.get(), CURLUPART_URL, EscapeImpossibleBytes (url).c_str(), 0) != CURLUE_OK)
            return;

        for (const auto& [part, field] :
             { std::pair (CURLUPART_SCHEME, &scheme), { CURLUPART_HOST, &host }, { CURLUPART_PORT, &port } })
        {
            char* text = nullptr;
            curl_url_get (parsed.get(), part, &text, CURLU_DEFAULT_PORT);
            *field = FromUtf8 (text).toLowerCase();
            curl_free (text);
        }
    }

    bool IsLoopback() const
    {
        in_addr number {};
        return host == "localhost" || host == "[::1]"
               || (inet_pton (AF_INET, host.toRawUTF8(), &number) == 1 && host.startsWith ("127."));
    }

    bool IsSecure() const { return scheme == "https"; }
    bool IsAllowed() const { return IsSecure() || (scheme == "http" && IsLoopback()); }
    bool operator== (const Origin&) const = default;

    juce::String scheme, host, port;
};

juce::String WithoutHeader (const juce::String& headers, const juce::String& name)
{
    juce::String kept;

    for (const auto& line : juce::StringArray::fromLines (headers))
        if (line.isNotEmpty() && ! line.startsWithIgnoreCase (name + ":"))
            kept << line << "\r\n";

    return kept;
}

/** Points the request at its next address. False when it must not go there. */
bool Redirect (HttpRequest& request, int statusCode, const juce::String& location)
{
    const Origin from (request.url), to (location);

    if (const bool repeatsMethod = statusCode == 307 || statusCode == 308; ! repeatsMethod)
        request.usePost = false;

    if (from != to)
        request.extraHeaders = WithoutHeader (request.extraHeaders, "Authorization");

    request.url = location;
    return (to.IsSecure() || ! from.IsSecure()) && (from == to || ! request.usePost);
}
}

/** One request to one address. It moves only inside Advance, so the socket holds back what nobody has read. */
class HttpStream::Transfer
{
public:
    Transfer() = default;

    ~Transfer()
    {
        if (multi != nullptr)
            curl_multi_remove_handle (multi.get(), easy.get());
    }

    bool Start (const HttpRequest& request, double deadline)
    {
        deadlineMs = deadline;
        static const bool libraryIsReady = curl_global_init (CURL_GLOBAL_DEFAULT) == CURLE_OK;

        if (! libraryIsReady || ! Origin (request.url).IsAllowed())
            return false;

        easy.reset (curl_easy_init());
        multi.reset (curl_multi_init());
        stallLimitMs = request.stallLimitMs;

        SetConnectionOptions (request.url);
        SetContent (request);
        return curl_multi_add_handle (multi.get(), easy.get()) == CURLM_OK;
    }

    void Advance()
    {
        if (ended)
            return;

        int running = 0, waiting = 0;
        curl_multi_perform (multi.get(), &running);
        const auto now = juce::Time::getMillisecondCounterHiRes();

        if (now > deadlineMs)
        {
            ended = true;
            complete = false;
        }
        else if (const auto* message = curl_multi_info_read (multi.get(), &waiting))
        {
            ended = true;
            complete = message->data.result == CURLE_OK;
        }
        else if (const auto moved = bytesReceived + Count (CURLINFO_SIZE_UPLOAD_T); moved != bytesMoved)
        {
            bytesMoved = moved;
            lastMoveMs = now;
        }
        else
        {
            ended = now - lastMoveMs > stallLimitMs;
        }
    }

    /** False when it was given up before the condition held or the transfer ended. */
    bool AdvanceUntil (const std::function<bool()>& condition, const Progress& keepGoing)
    {
        for (;;)
        {
            Advance();

            if (! keepGoing (Count (CURLINFO_SIZE_UPLOAD_T), Count (CURLINFO_CONTENT_LENGTH_UPLOAD_T)))
                return false;

            if (ended || condition())
                return true;

            curl_multi_poll (multi.get(), nullptr, 0, pollMs, nullptr);
        }
    }

    juce::int64 Count (CURLINFO what) const
    {
        curl_off_t count = -1;
        curl_easy_getinfo (easy.get(), what, &count);
        return count;
    }

    /** Where a redirect leads, as a whole address. Empty for any other reply. */
    juce::String GetLocation (const juce::String& from) const
    {
        if (statusCode / 100 != 3 || headers["Location"].isEmpty())
            return {};

        const Owned<CURLU, curl_url_cleanup> parsed (curl_url());
        char* text = nullptr;

        if (curl_url_set (parsed.get(), CURLUPART_URL, EscapeImpossibleBytes (from).c_str(), 0) == CURLUE_OK
            && curl_url_set (parsed.get(), CURLUPART_URL, EscapeImpossibleBytes (headers["Location"]).c_str(), 0)
                   == CURLUE_OK)
            curl_url_get (parsed.get(), CURLUPART_URL, &text, 0);

        return FromUtf8 (Owned<char, curl_free> (text).get());
    }

    int statusCode = 0; ///< Set once all the headers are in.
    juce::StringPairArray headers;
    std::string body;
    size_t bodyBytesTaken = 0;
    bool ended = false;
    bool complete = false;

private:
    template <typename Value>
    void Set (CURLoption option, Value value)
    {
        curl_easy_setopt (easy.get(), option, value);
    }

    void SetConnectionOptions (const juce::String& url)
    {
        Set (CURLOPT_URL, EscapeImpossibleBytes (url).c_str());
        Set (CURLOPT_PATH_AS_IS, 1L);
        Set (CURLOPT_SSL_VERIFYPEER, 1L);
        Set (CURLOPT_SSL_VERIFYHOST, 2L);
        Set (CURLOPT_NOSIGNAL, 1L);
        Set (CURLOPT_QUICK_EXIT, 1L); // Giving up must not wait for a name look-up.
        Set (CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        Set (CURLOPT_BUFFERSIZE, receiveBufferBytes);
        Set (CURLOPT_HEADERFUNCTION, &OnHeaderLine);
        Set (CURLOPT_HEADERDATA, this);
        Set (CURLOPT_WRITEFUNCTION, &OnBodyBytes);
        Set (CURLOPT_WRITEDATA, this);

        // A proxy would take plain http off this machine.
        if (Origin (url).IsLoopback())
            Set (CURLOPT_PROXY, "");
    }

    void SetContent (const HttpRequest& request)
    {
        auto lines = request.extraHeaders;

        if (request.usePost && request.upload != juce::File())
        {
            form.reset (curl_mime_init (easy.get()));
            auto* field = curl_mime_addpart (form.get());
            curl_mime_name (field, "file");
            curl_mime_filedata (field, request.upload.getFullPathName().toRawUTF8());
            curl_mime_type (field, "application/octet-stream");
            Set (CURLOPT_MIMEPOST, form.get());
            lines = WithoutHeader (lines, "Content-Type");
        }
        else if (request.usePost)
        {
            Set (CURLOPT_COPYPOSTFIELDS, request.postData.toRawUTF8());
        }

        // A name without a value keeps the library from adding that header.
        for (const auto& line : juce::StringArray::fromLines (lines + "Expect:"))
            headerLines.reset (curl_slist_append (headerLines.release(), line.toRawUTF8()));

        Set (CURLOPT_HTTPHEADER, headerLines.get());
    }

    static size_t OnHeaderLine (char* bytes, size_t, size_t count, void* context)
    {
        auto& self = *static_cast<Transfer*> (context);
        const auto line = FromUtf8 (bytes, count).trim();
        self.bytesReceived += (juce::int64) count;

        if (line.startsWith ("HTTP/"))
            self.headers.clear();
        else if (line.isNotEmpty())
            self.headers.set (line.upToFirstOccurrenceOf (":", false, false),
                              line.fromFirstOccurrenceOf (":", false, false).trim());
        else if (long code = 0;
                 curl_easy_getinfo (self.easy.get(), CURLINFO_RESPONSE_CODE, &code) == CURLE_OK && code >= 200)
            self.statusCode = (int) code;

        return count;
    }

    static size_t OnBodyBytes (char* bytes, size_t, size_t count, void* context)
    {
        auto& self = *static_cast<Transfer*> (context);
        self.body.append (bytes, count);
        self.bytesReceived += (juce::int64) count;
        return count;
    }

    Owned<curl_slist, curl_slist_free_all> headerLines;
    Owned<curl_mime, curl_mime_free> form;
    Owned<CURLM, curl_multi_cleanup> multi;
    Owned<CURL, curl_easy_cleanup> easy;

    juce::int64 bytesReceived = 0;
    juce::int64 bytesMoved = -1;
    double lastMoveMs = 0.0;
    int stallLimitMs = 0;
    double deadlineMs = 0.0; ///< On the high-resolution millisecond counter.
};

HttpStream::HttpStream() : transfer (std::make_unique<Transfer>()) {}
HttpStream::~HttpStream() = default;

bool HttpStream::Connect (HttpRequest request, const Progress& keepGoing)
{
    const auto hasHeaders = [this] { return transfer->statusCode != 0; };
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + request.deadlineMs;

    for (int redirects = 0; redirects <= mostRedirects; ++redirects)
    {
        transfer = std::make_unique<Transfer>();

        if (! transfer->Start (request, deadline) || ! transfer->AdvanceUntil (hasHeaders, keepGoing) || ! hasHeaders())
            return false;

        const auto location = transfer->GetLocation (request.url);

        if (location.isEmpty())
            return true;

        if (! Redirect (request, transfer->statusCode, location))
            return false;
    }

    return false;
}

int HttpStream::GetStatusCode() const
{
    return transfer->statusCode;
}

const juce::StringPairArray& HttpStream::GetResponseHeaders() const
{
    return transfer->headers;
}

juce::int64 HttpStream::GetTotalLength() const
{
    return transfer->Count (CURLINFO_CONTENT_LENGTH_DOWNLOAD_T);
}

std::string_view HttpStream::Read (size_t maxBytes)
{
    auto& body = transfer->body;
    auto& taken = transfer->bodyBytesTaken;

    if (body.size() - taken < maxBytes)
    {
        body.erase (0, std::exchange (taken, 0));
        transfer->Advance();
    }

    const auto bytes = std::string_view (body).substr (taken, maxBytes);
    taken += bytes.size();
    return bytes;
}

bool HttpStream::IsExhausted() const
{
    return transfer->ended && transfer->bodyBytesTaken == transfer->body.size();
}

bool HttpStream::Poll (size_t maxBytes)
{
    // What the socket holds is taken in now, so that a reply does not wait a pass for each piece of it.
    for (;;)
    {
        const auto before = transfer->body.size();
        transfer->Advance();

        if (transfer->ended || transfer->body.size() > maxBytes)
            return true;

        if (transfer->body.size() == before)
            return false;
    }
}

std::optional<std::string> HttpStream::ReadAll (size_t maxBytes, const Progress& keepGoing)
{
    const auto isTooLong = [&] { return transfer->body.size() > maxBytes; };

    if (! transfer->AdvanceUntil (isTooLong, keepGoing) || ! transfer->complete || isTooLong())
        return {};

    return transfer->body.substr (std::exchange (transfer->bodyBytesTaken, transfer->body.size()));
}
