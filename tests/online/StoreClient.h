#pragma once

#include "StandInStore.h"
#include "TestFiles.h"
#include "Waiting.h"

#include "app/LaunchOptions.h"
#include "online/PSInternet.h"
#include "online/StoreJson.h"
#include "settings/PSPrefs.h"

/** The settings, the preset database and the online client, without a processor, and a store for them to talk to. */
class StoreClient : private juce::ActionListener
{
public:
    using Delivery = StandInStore::Delivery;

    static constexpr int moduleID = 1001;

    StoreClient();
    ~StoreClient() override;

    static PSInternet& client() { return *PSInternet::get(); }
    static Catalog& catalog() { return client().catalog; }
    static PSPrefs& prefs() { return *PSPrefs::get(); }

    /** Quits if it runs, and starts as a processor does. What was heard is forgotten. */
    void Launch (const LaunchOptions& options = {});

    /** The same without waiting for the cache file. whileHeld, when given, runs with the catalog's lock held from
        before the start, as any reader of the catalog may hold it. */
    void LaunchWithoutWaiting (const std::function<void()>& whileHeld = {});
    void Quit();

    /** Logs in and waits for the session's requests and the downloads that they start. */
    [[nodiscard]] bool LogIn();

    /** Fetches the listings again, and waits likewise. */
    [[nodiscard]] bool Sync();

    [[nodiscard]] bool WaitForSession();

    /** Waits until the client or the catalog has sent the message, and forgets that one. */
    [[nodiscard]] bool Hears (const juce::String& message);
    int TimesHeard (const juce::String& message) const;

    /** Puts an owned product in the store. */
    void Offer (int id, const char* type, const juce::File& build, int buildNumber = 1, const juce::String& name = {});

    static TCatItem Item (int id);

    /** Those of the catalog, in its order, with a space between them. */
    static juce::String IDs();

    /** The method and target of each request whose target contains the text. */
    std::vector<std::string> Asked (const juce::String& targetPart = {}) const;

    /** A module data file with code that links, told apart from others by its mark. */
    static juce::MemoryBlock ModuleBytes (const juce::MemoryBlock& mark, const char* build = "recording-module.so");
    juce::File ModuleBuild (const juce::String& code) const;
    juce::File PresetsBuild (const juce::String& presetName) const;

    TemporaryFolders folders;
    StandInStore store;
    const juce::File productFolder = folders / "user/TamselAudio/NB-VEX";
    const juce::File settingsFile = productFolder.getChildFile ("Settings/NB-VEX.settings");
    const juce::File moduleFile = productFolder.getChildFile ("Plugin/plugindatafile");
    const juce::File updateFile = productFolder.getChildFile ("Plugin/plugindatafile_update");
    juce::StringArray heard;

private:
    void Start (const LaunchOptions& options, const std::function<void()>& whileHeld);
    void actionListenerCallback (const juce::String& message) override { heard.add (message); }
};

/** The same for one seed, and of no pattern that would hide a misplaced chunk. */
juce::MemoryBlock NoiseBytes (size_t size, int seed = 1);

juce::MemoryBlock ImageBytes (juce::ImageFileFormat&& format, int width = 300, int height = 200);
