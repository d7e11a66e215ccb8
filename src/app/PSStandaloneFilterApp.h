#pragma once

#include "app/LaunchOptions.h"
#include "settings/ProductIdentity.h"

#include <juce_gui_basics/juce_gui_basics.h>

class GuiManager;
class HeldModifiers;
class QuitSignals;
class SingleInstance;
class StandaloneWindow;

inline constexpr auto APP_NEW_COMMAND_LINE = "APP_NEW_COMMAND_LINE";

/** The standalone application. One runs for each user folder, and hears of later launches. */
class PSStandaloneFilterApp final : public juce::JUCEApplication, public juce::ActionBroadcaster
{
public:
    /** The whole of main(). */
    static int Run (const ProductIdentity& identity, int argc, const char* argv[]);

    /** Null where there is no application: in a plug-in, and in tests. */
    static PSStandaloneFilterApp* Get();

    explicit PSStandaloneFilterApp (const ProductIdentity& product);
    ~PSStandaloneFilterApp() override;

    /** Null until the instance has been built, and while it is destroyed. */
    StandaloneWindow* GetMainWindow() const noexcept { return mainWindow.get(); }

    const LaunchOptions& GetLatestLaunch() const noexcept { return latestLaunch; }

    void UpdateWindowTitle();

    const juce::String getApplicationName() override { return identity.productName; }
    const juce::String getApplicationVersion() override { return identity.version; }

    void initialise (const juce::String&) override;
    void shutdown() override;

    /** Asks first while products are being downloaded. */
    void systemRequestedQuit() override;

private:
    void OnLaterLaunch (const Launch& launch);
    bool MayQuit();        ///< Asks about unsaved changes that quitting would lose, and answers false while it asks.
    GuiManager* MainGui(); ///< The main window's interface, or none while there is no window or no core.
    void AskAboutDownloads();

    const ProductIdentity identity;
    LaunchOptions latestLaunch;
    std::unique_ptr<SingleInstance> singleInstance;
    std::unique_ptr<QuitSignals> quitSignals;
    std::unique_ptr<HeldModifiers> heldModifiers;
    std::unique_ptr<StandaloneWindow> mainWindow;
    bool isAskingToQuit = false;
};
