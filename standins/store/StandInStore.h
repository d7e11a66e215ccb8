#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace httplib
{
class Server;
struct Request;
struct Response;
}

/** The store's web API on loopback, with one account. Any thread. */
class StandInStore
{
public:
    static constexpr auto email = "player@example.test";
    static constexpr auto password = "open-sesame";
    static constexpr auto clientID = "7";
    static constexpr auto clientSecret = "standInClientSecret";
    static constexpr auto basicAuthCode = "c3RhbmQtaW46c3RvcmU=";

    struct Product
    {
        juce::var record; ///< The product object of the listings.
        bool owned = false;
        juce::File build {};    ///< Sent under its own name; as an archive when that ends in ".zip".
        int timesPreparing = 0; ///< How often its download is first answered with 202.
    };

    struct Request
    {
        juce::String method, target, body;
        std::multimap<juce::String, juce::String> headers;

        juce::String Header (const char* name) const;
    };

    enum class Delivery
    {
        whole,
        cut,     ///< The connection closes half way through the body.
        stalled, ///< Half the body comes, and the rest after Resume.
        silent,  ///< Nothing at all comes until Resume.
        unsized, ///< The length is not stated.
        trickled ///< One byte every 100 ms, which never counts as a stall.
    };

    /** What is set takes the place of that part of the true reply. */
    struct Fault
    {
        std::optional<int> status {};
        std::optional<std::string> body {};
        std::map<std::string, std::string> headers {};
        Delivery delivery = Delivery::whole;
    };

    /** With a certificate and its key it speaks https. */
    explicit StandInStore (const juce::File& certificate = {}, const juce::File& key = {});
    ~StandInStore();

    juce::String Address() const { return address; }

    /** Points the application's settings file at this store. */
    void WriteSettings (const juce::File& settingsFile) const;

    void Put (const Product& product);
    void Withdraw (int productID);
    void PutImage (const juce::String& id, const juce::MemoryBlock& bytes, const juce::String& type = "image/png");
    void PutNotification (const juce::var& notification);

    /** Rejects the tokens given out so far. */
    void RevokeTokens() { ++tokenSeries; }

    /** Spoils the next request whose path and query contain the text. */
    void Script (const juce::String& targetPart, const Fault& fault);

    /** Forgets the faults that no request has met yet. */
    void ClearScripts();

    /** Lets the replies that are held back now go on. */
    void Resume() { ++timesResumed; }

    /** Those received so far whose path and query contain the text, oldest first. */
    std::vector<Request> Requests (const juce::String& targetPart = {}) const;

    std::atomic<int> pageSize { 20 };
    std::atomic<int> statedLastPage { 0 };      ///< What every listing says its last page is; 0 is the truth.
    std::atomic<int> buildBytesPerSecond { 0 }; ///< 0 is as fast as the line allows.

private:
    struct Reply
    {
        int status = 200;
        std::string body {};
        std::map<std::string, std::string> headers {};
        juce::File file {}; ///< In place of the body.
    };

    void Handle (const httplib::Request& received, httplib::Response& response);
    void Send (Reply reply, Delivery delivery, int resumesSoFar, httplib::Response& response);
    void WaitForResume (int resumesSoFar) const;

    // The caller of these holds the lock.
    Fault TakeFault (const juce::String& target);
    Reply Answer (const Request& request);
    Reply AnswerLogin (const Request& request) const;
    Reply AnswerProduct (const Request& request, const juce::StringArray& path);
    Reply AnswerListing (const Request& request, bool ownedOnly) const;
    Reply AnswerDownload (Product& product);
    Reply AnswerCart (const juce::StringArray& path);
    Reply AnswerUser() const;
    juce::String Token() const { return "stand-in-token-" + juce::String (tokenSeries.load()); }
    static Reply Json (const juce::var& value, int status = 200);
    static Reply Error (int status, const char* message);

    mutable std::mutex lock;
    std::map<int, Product> products;
    std::map<juce::String, Reply> images;
    std::map<juce::String, juce::Array<juce::var>> reviews;
    juce::Array<juce::var> notifications;
    juce::StringArray cart;
    bool allowsNotifications = true;
    std::vector<std::pair<juce::String, Fault>> faults;
    std::vector<Request> requests;

    std::atomic<int> tokenSeries { 1 }, timesResumed { 0 };
    std::atomic<bool> stopping { false };

    juce::String address;
    std::unique_ptr<httplib::Server> server;
    std::thread listener;
};
