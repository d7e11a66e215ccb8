#pragma once

#include "online/StoreRecords.h"
#include "platform/HttpStream.h"
#include "support/PrivateFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

/** The level of the store's interface that this application speaks. */
inline constexpr int storeApiVersion = 12;

namespace HttpStatus
{
inline constexpr int ok = 200;
inline constexpr int created = 201;
inline constexpr int accepted = 202;
inline constexpr int partialContent = 206;
inline constexpr int unauthorised = 401;
inline constexpr int notFound = 404;
inline constexpr int methodNotAllowed = 405;
inline constexpr int unprocessable = 422;
}

/** One request slot, guarded by the client's lock.

    Any thread may ask or cancel it. Only the worker marks it running, so a slot that it finds no longer running has
    been superseded, and it drops whatever it has fetched for it.
*/
struct TURLRequest : HttpRequest
{
    enum class State
    {
        idle,
        asked,
        running
    };

    bool IsIdle() const noexcept { return state == State::idle; }
    bool IsAsked() const noexcept { return state == State::asked; }
    bool IsRunning() const noexcept { return state == State::running; }

    void AskAgain() noexcept { state = State::asked; }
    void End() noexcept { state = State::idle; }

    std::atomic<State> state { State::idle }; ///< Changed under the lock; the worker watches it while it waits.
    int statusCode = 0;
    juce::StringPairArray responseHeaders;
    juce::String errorText;
    juce::WeakReference<juce::Component> owner; ///< Copied on any thread, looked at on the message thread only.

    std::unique_ptr<HttpStream> stream; ///< The worker's alone, which needs no lock for it.
};

struct TLoginRequest : TURLRequest
{
    juce::String username, password;
};

struct TUserInfoRequest : TURLRequest
{
    bool changesSettings = false;
};

struct TListingRequest : TURLRequest
{
    int currentPage = 0; ///< 0 until the first page is in.
    int lastPage = 0;
    bool isPartial = false;
    std::function<juce::String (int page)> pathOfPage;
};

struct TCartRequestObj : TURLRequest, TCart
{
    TCartRequestType requestType = TCartRequestType::get;
    juce::StringArray pendingAddIDs, pendingDeleteIDs;
};

struct TBuyProductRequestObj : TURLRequest
{
    juce::StringArray productIDs; ///< Waiting for the next order.
    juce::String orderingIDs;
    std::map<juce::String, juce::String> orderResults;
};

struct TReviewRequest : TURLRequest
{
    juce::String productID;
};

struct TDownloadImageRequestObj : TURLRequest
{
    juce::StringArray idQueue;
    TStoreDownload currentDownloadData;
};

struct TDownloadFileRequestObj : TURLRequest
{
    double notBeforeMs = 0.0; ///< On the clock that counts from the machine's start, which nobody can set.
    TStoreDownload currentDownloadData;

    std::unique_ptr<juce::FileOutputStream> unfinishedFile; ///< The worker's alone, like the stream.
};

struct TPublishRequest : TURLRequest
{
    enum Stage
    {
        creation,
        resourceUpload,
        windowsUpload,
        macUpload
    };

    TPublication publication;
    Stage stage = creation;
    std::atomic<bool> cancel { false };
    double progress = 0.0;
    bool finished = false;
    juce::String productID, editURL;

    std::unique_ptr<PrivateFolder> stagingFolder; ///< The worker's alone.
};
