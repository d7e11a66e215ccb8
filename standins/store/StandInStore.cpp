/*
 * Runs an HTTP or HTTPS server on a loopback port found at bind time, records each request and
 * answers it with a reply that a scripted fault may alter or hold back. Handle logs the request,
 * takes a matching fault and gets the true reply under the lock, then releases it before Send sets
 * up the body's delivery. Replies that wait watch the atomics timesResumed and stopping, so
 * neither Resume nor the destructor needs the lock.
 */
#include "StandInStore.h"

#include "settings/PSApplicationProperties.h"
#include "support/Text.h"

#include <httplib.h>

namespace
{
constexpr size_t pieceBytes = 65536;
constexpr int trickleIntervalMs = 100;
constexpr auto trueTypeHeader = "Received-Content-Type";

std::unique_ptr<httplib::Server> MakeServer (const juce::File& certificate, const juce::File& key)
{
    if (certificate == juce::File())
        return std::make_unique<httplib::Server>();

    return std::make_unique<httplib::SSLServer> (certificate.getFullPathName().toRawUTF8(),
                                                 key.getFullPathName().toRawUTF8());
}

/** The library would take a form apart, and refuse the login's for its preamble. This leaves the bytes as they came. */
httplib::Server::HandlerResponse HideContentType (const httplib::Request& request, httplib::Response&)
{
    auto& headers = const_cast<httplib::Request&> (request).headers;

    // Takes out one header at a time, so repeated ones are all renamed; the loop ends because the
    // new name no longer matches.
    while (auto header = headers.extract ("Content-Type"))
    {
        header.key() = trueTypeHeader;
        headers.insert (std::move (header));
    }

    return httplib::Server::HandlerResponse::Unhandled;
}

StandInStore::Request CopyOf (const httplib::Request& received)
{
    StandInStore::Request request { received.method, received.target, FromUtf8 (received.body.c_str()), {} };

    // Undoes the renaming, so the log and the answers see the header under its real name.
    for (const auto& [name, value] : received.headers)
        request.headers.emplace (name == trueTypeHeader ? "Content-Type" : name, value);

    return request;
}

std::shared_ptr<juce::InputStream> OpenBody (const juce::File& file, const std::string& text)
{
    if (file != juce::File())
        return std::make_shared<juce::FileInputStream> (file);

    // The stream keeps its own copy of the text, as it is read after Send has returned and its
    // reply is gone.
    return std::make_shared<juce::MemoryInputStream> (text.data(), text.size(), true);
}

bool SendPiece (juce::InputStream& body, size_t maxBytes, httplib::DataSink& sink)
{
    // Reads on from wherever the stream stands. False means that nothing was left, the read failed
    // or the client is gone.
    std::vector<char> piece (std::min (maxBytes, pieceBytes));
    const int size = body.read (piece.data(), (int) piece.size());
    return size > 0 && sink.write (piece.data(), (size_t) size);
}
}

juce::String StandInStore::Request::Header (const char* name) const
{
    // The match is exact, capitals included, so the name must be spelled as the client sent it.
    const auto found = headers.find (name);
    return found != headers.end() ? found->second : juce::String();
}

StandInStore::StandInStore (const juce::File& certificate, const juce::File& key)
    : server (MakeServer (certificate, key))
{
    const auto handle = [this] (const auto& request, auto& response) { Handle (request, response); };
    server->Get (".*", handle);
    // This handler type has the library read the whole body before the call, so it is there to be
    // copied.
    server->Post (".*", httplib::Server::Handler (handle));
    server->set_pre_routing_handler (HideContentType);
    server->set_keep_alive_max_count (1);
    server->set_write_timeout (std::chrono::minutes (1));
    server->set_socket_options ([] (auto) {}); // By default two stores could be given the same port.

    // Binding comes before the thread starts, so the port is known when the address is put
    // together. A failed bind gives no positive port, and the wait below is then skipped.
    const int port = server->bind_to_any_port ("127.0.0.1");
    address = (certificate == juce::File() ? "http://127.0.0.1:" : "https://127.0.0.1:") + juce::String (port);
    listener = std::thread ([this] { server->listen_after_bind(); });

    // Until it runs, it cannot be stopped.
    while (port > 0 && ! server->is_running())
        juce::Thread::sleep (1);
}

StandInStore::~StandInStore()
{
    // Set before the join, as a reply that waits for Resume or trickles would otherwise keep its
    // worker, and so the listener, from ending.
    stopping = true;
    server->stop();
    listener.join();
}

void StandInStore::WriteSettings (const juce::File& settingsFile) const
{
    PSApplicationProperties properties (settingsFile);
    auto& set = *properties.getUserSettings();

    set.setValue ("StoreURL", address);
    set.setValue ("WebsiteURL", address);
    set.setValue ("StoreClientID", clientID);
    set.setValue ("StoreClientSecret", clientSecret);
    set.setValue ("StoreBasicAuthCode", basicAuthCode);
}

void StandInStore::Put (const Product& product)
{
    const std::scoped_lock scope (lock);
    // A product with the same id is replaced whole, its ownership and its count of 202 answers
    // included.
    products[product.record["id"]] = product;
}

void StandInStore::Withdraw (int productID)
{
    const std::scoped_lock scope (lock);
    products.erase (productID);
}

void StandInStore::PutImage (const juce::String& id, const juce::MemoryBlock& bytes, const juce::String& type)
{
    const std::scoped_lock scope (lock);
    images[id] = { .body = { bytes.begin(), bytes.end() }, .headers = { { "Content-Type", type.toStdString() } } };
}

void StandInStore::PutNotification (const juce::var& notification)
{
    const std::scoped_lock scope (lock);
    notifications.add (notification);
}

void StandInStore::Script (const juce::String& targetPart, const Fault& fault)
{
    const std::scoped_lock scope (lock);
    faults.emplace_back (targetPart, fault);
}

void StandInStore::ClearScripts()
{
    const std::scoped_lock scope (lock);
    faults.clear();
}

std::vector<StandInStore::Request> StandInStore::Requests (const juce::String& targetPart) const
{
    const std::scoped_lock scope (lock);
    auto matching = requests;
    std::erase_if (matching, [&] (const Request& request) { return ! request.target.contains (targetPart); });
    return matching;
}

StandInStore::Fault StandInStore::TakeFault (const juce::String& target)
{
    // The oldest match wins and is used up: of two faults scripted for the same text, the first
    // matching request meets one and the second the other.
    const auto found =
        std::find_if (faults.begin(), faults.end(), [&] (const auto& fault) { return target.contains (fault.first); });

    if (found == faults.end())
        return {};

    auto fault = found->second;
    faults.erase (found);
    return fault;
}

void StandInStore::Handle (const httplib::Request& received, httplib::Response& response)
{
    std::unique_lock scope (lock);
    // Read before the request can be seen in the log. Whoever finds it there and then calls Resume
    // moves the count past this number, so that call cannot be missed.
    const int resumesSoFar = timesResumed;
    // The reference holds only under the lock, as another request may make the vector move its
    // elements.
    const auto& request = requests.emplace_back (CopyOf (received));
    const auto fault = TakeFault (request.target);
    auto reply = Answer (request);
    scope.unlock();

    reply.status = fault.status.value_or (reply.status);
    reply.body = fault.body.value_or (reply.body);
    // Send prefers a file to the text, so a scripted body must clear the file to be sent at all.
    reply.file = fault.body ? juce::File() : reply.file;

    for (const auto& [name, value] : fault.headers)
        reply.headers[name] = value;

    if (fault.delivery == Delivery::silent)
        WaitForResume (resumesSoFar);

    Send (std::move (reply), fault.delivery, resumesSoFar, response);
}

void StandInStore::Send (Reply reply, Delivery delivery, int resumesSoFar, httplib::Response& response)
{
    // The library takes the type as an argument of its own, so it is removed from the other
    // headers.
    const auto type = reply.headers["Content-Type"];
    reply.headers.erase ("Content-Type");
    response.status = reply.status;
    response.headers.insert (reply.headers.begin(), reply.headers.end());

    const auto body = OpenBody (reply.file, reply.body);
    const auto size = (size_t) body->getTotalLength();
    const int bytesPerSecond = reply.file != juce::File() ? buildBytesPerSecond.load() : 0;

    // Called again with a growing offset until the stated size is sent. The captured pointer keeps
    // the stream alive between calls.
    const auto sendSized = [=, this] (size_t offset, size_t, httplib::DataSink& sink)
    {
        // Giving up here closes the connection short of the stated length.
        if (offset == size / 2 && delivery == Delivery::cut)
            return false;

        if (offset == size / 2 && delivery == Delivery::stalled)
            WaitForResume (resumesSoFar);

        if (delivery == Delivery::trickled)
            return ! stopping && (juce::Thread::sleep (trickleIntervalMs), SendPiece (*body, 1, sink));

        // Each piece waits as long as a full one: at 32768 bytes per second, 65536 bytes take 2000
        // ms, even before the shorter piece that ends at the half.
        if (bytesPerSecond > 0)
            juce::Thread::sleep ((int) (std::min (size, pieceBytes) * 1000 / (size_t) bytesPerSecond));

        // Stops a piece at the half, so that the tests above meet that offset exactly. With 200000
        // bytes the pieces are 65536, 34464, 65536 and 34464.
        return SendPiece (*body, (offset < size / 2 ? size / 2 : size) - offset, sink);
    };

    const auto sendUnsized = [=] (size_t, httplib::DataSink& sink)
    {
        if (! SendPiece (*body, pieceBytes, sink))
            sink.done();

        return true;
    };

    // An empty body has no half to cut or stall at, so it goes out plainly whatever the delivery.
    if (size == 0)
        response.set_content ("", type);
    else if (delivery == Delivery::unsized)
        response.set_chunked_content_provider (type, sendUnsized);
    else
        response.set_content_provider (size, type, sendSized);
}

void StandInStore::WaitForResume (int resumesSoFar) const
{
    // Comparing with a count rather than a flag lets one Resume release every reply now waiting,
    // while later requests start from the new count.
    while (timesResumed == resumesSoFar && ! stopping)
        juce::Thread::sleep (5);
}
