#include "StoreClient.h"

#include "presets/PresetDB.h"
#include "support/BoundedValueTree.h"

#include <gtest/gtest.h>

StoreClient::StoreClient()
{
    store.WriteSettings (settingsFile);
    Launch();
}

StoreClient::~StoreClient()
{
    Quit();
}

void StoreClient::Launch (const LaunchOptions& options)
{
    Start (options, {});

    // The cache file is read off the message thread; what a test asks next is about the catalog after it.
    if (! WaitUntil ([this] { return heard.contains (CATALOG_READ_FROM_DISK); }))
        ADD_FAILURE() << "the cache file was never read";
}

void StoreClient::LaunchWithoutWaiting (const std::function<void()>& whileHeld)
{
    // Returns without waiting for the cache file, so a test can look at the time before it has
    // been read.
    Start ({}, whileHeld);
}

void StoreClient::Start (const LaunchOptions& options, const std::function<void()>& whileHeld)
{
    // The old client has to be gone before the list is cleared, so that its last messages do not
    // count for the new one.
    Quit();
    heard.clear();

    PSPrefs::Retain (ProductIdentity::Instrument());
    prefs().bWriteSharedLogin = options.writeSharedLogin;
    PresetDB::Attach (this);
    PSInternet::Retain();
    // Both listeners are in place before Initialize, or messages from the start could be missed.
    client().addActionListener (this);
    catalog().addActionListener (this);

    // The catalog's lock is taken only when there is a callback, and it is held until this
    // function returns. Another thread that needs the catalog waits until the callback is done.
    std::optional<juce::ScopedLock> holding;

    if (whileHeld)
        holding.emplace (catalog());

    client().Initialize (nullptr, options.user, options.password);

    if (whileHeld)
        whileHeld();
}

void StoreClient::Quit()
{
    // Lets Quit be called again after a test has already quit, as the destructor does.
    if (PSInternet::mInstance == nullptr)
        return;

    // The settings are saved while the preferences still exist; they are released last.
    prefs().SaveAppProps();
    PresetDB::Detach (this);
    PSInternet::Release();
    PSPrefs::Release();
}

bool StoreClient::LogIn()
{
    client().LogIn (nullptr, StandInStore::email, StandInStore::password);
    return WaitForSession();
}

bool StoreClient::Sync()
{
    // Without this, messages from the session before would end the wait at once. LogIn does not
    // clear the list, so a test that logs in twice does so itself.
    heard.clear();
    client().Start (nullptr, true, true, false);
    return WaitForSession();
}

bool StoreClient::WaitForSession()
{
    const auto hasNotifications = [this]
    { return heard.contains (MSG_NOTIFICATION_RECEIVED) || heard.contains (MSG_NO_NOTIFICATIONS_RECEIVED); };

    // The messages may arrive in another order than they are asked for here, since they stay in
    // the list until then. The first one that fails to come ends the chain. Downloads are waited
    // for last, because the listings set them off.
    const bool ended = Hears (FULL_CATALOG_RECEIVED) && Hears (FULL_USER_CATALOG_RECEIVED)
                       && Hears (FULL_USER_VIEW_RECEIVED) && Hears (MSG_CART_CONTENTS) && WaitUntil (hasNotifications)
                       && WaitUntil ([] { return ! client().HasActiveDownloads(); });
    DeliverMessages();
    return ended;
}

bool StoreClient::Hears (const juce::String& message)
{
    const bool arrived = WaitUntil ([&] { return heard.contains (message); });
    // Takes out one copy, so a message that came twice can be heard twice. After a timeout the
    // index is -1 and nothing is removed.
    heard.remove (heard.indexOf (message));
    return arrived;
}

int StoreClient::TimesHeard (const juce::String& message) const
{
    return (int) std::count (heard.begin(), heard.end(), message);
}

// The product is put in as owned by the user. Without a name it is called by its ID, as in Product
// 5.
void StoreClient::Offer (int id, const char* type, const juce::File& build, int buildNumber, const juce::String& name)
{
    store.Put ({ JsonObject ({ { "id", id },
                               { "name", name.isEmpty() ? "Product " + juce::String (id) : name },
                               { "type", type },
                               { "compatible_build", buildNumber } }),
                 true, build });
}

TCatItem StoreClient::Item (int id)
{
    TCatItem item;
    catalog().GetItemByID (juce::String (id), item);
    return item;
}

// Gives the IDs in the catalog's own order, so a comparison checks the order as well; an empty
// catalog gives an empty text.
juce::String StoreClient::IDs()
{
    juce::Array<TCatItem> items;
    catalog().GetItems (items, nullptr);
    juce::StringArray ids;

    for (const auto& item : items)
        ids.add (item.productID);

    return ids.joinIntoString (" ");
}

std::vector<std::string> StoreClient::Asked (const juce::String& targetPart) const
{
    std::vector<std::string> lines;

    for (const auto& request : store.Requests (targetPart))
        lines.push_back ((request.method + " " + request.target).toStdString());

    return lines;
}

// The mark makes two modules differ although they hold the same built code.
juce::MemoryBlock StoreClient::ModuleBytes (const juce::MemoryBlock& mark, const char* build)
{
    return ValueTreeToBytes (
        juce::ValueTree ("plugindata", { { "code", BytesOf (BuiltFile (build)) }, { "mark", mark } }));
}

juce::File StoreClient::ModuleBuild (const juce::String& code) const
{
    return WriteFile (folders / ("builds/" + code), ModuleBytes (Bytes (code)));
}

juce::File StoreClient::PresetsBuild (const juce::String& presetName) const
{
    return WriteZip (folders / ("builds/" + presetName + ".zip"),
                     { { "Pads/" + presetName + ".nbvexpreset", ValueTreeToBytes (juce::ValueTree ("main")) } });
}

// The same size and seed give the same bytes in each run.
juce::MemoryBlock NoiseBytes (size_t size, int seed)
{
    juce::MemoryBlock bytes (size);
    juce::Random (seed).fillBitsRandomly (bytes.getData(), size);
    return bytes;
}

juce::MemoryBlock ImageBytes (juce::ImageFileFormat&& format, int width, int height)
{
    juce::Image image (juce::Image::RGB, width, height, false);
    // A fixed seed gives the same picture each time, and random colours leave the format little to
    // compress.
    juce::Random random (1);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt()).withAlpha (1.0f));

    juce::MemoryOutputStream stream;
    format.writeImageToStream (image, stream);
    return stream.getMemoryBlock();
}
