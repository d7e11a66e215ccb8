#include "app/PSStandaloneFilterApp.h"

#include "app/StandaloneWindow.h"
#include "gui/GuiManager.h"
#include "online/PSInternet.h"
#include "platform/HeldModifiers.h"
#include "platform/QuitSignals.h"
#include "platform/SingleInstance.h"
#include "presets/PresetDB.h"
#include "settings/UtilityFunctions.h"
#include "support/Log.h"
#include "support/SafeFile.h"
#include "support/Text.h"

namespace
{
// The framework makes the application through a plain function, which can carry nothing.
ProductIdentity productToRun;
juce::StringArray arguments;
}

int PSStandaloneFilterApp::Run (const ProductIdentity& identity, int argc, const char* argv[])
{
    productToRun = identity;

    for (int i = 1; i < argc; ++i)
        arguments.add (FromUtf8 (argv[i]));

    createInstance = []() -> juce::JUCEApplicationBase* { return new PSStandaloneFilterApp (productToRun); };
    return main (argc, argv);
}

PSStandaloneFilterApp* PSStandaloneFilterApp::Get()
{
    return dynamic_cast<PSStandaloneFilterApp*> (getInstance());
}

PSStandaloneFilterApp::PSStandaloneFilterApp (const ProductIdentity& product) : identity (product) {}

PSStandaloneFilterApp::~PSStandaloneFilterApp() = default;

void PSStandaloneFilterApp::initialise (const juce::String&)
{
    const Launch launch { juce::File::getCurrentWorkingDirectory(), arguments };
    const auto folder = juce::File (GetUserFolder (false, true)).getChildFile (identity.folderName);
    singleInstance = std::make_unique<SingleInstance> (folder, [this] (const Launch& later) { OnLaterLaunch (later); });

    if (! singleInstance->IsFirst())
    {
        if (! singleInstance->HandOver (launch))
        {
            Log (identity.productName + " is already running, but does not answer.");
            setApplicationReturnValue (1);
        }

        quit();
        return;
    }

    // One instance serves a user folder, so what killed writes left in it is nobody's work any more. The folders that
    // all users share may be another user's instance's.
    if (singleInstance->HoldsLock())
        if (const int swept =
                SweepUnfinishedWrites (folder, { PresetDB::stagingPrefix + juce::String ("*"), "*.unfinished" });
            swept > 0)
            Log ("Removed " + juce::String (swept) + " files left half written when the application last ended");

    // Nobody is there to answer a question when the system ends the session.
    quitSignals = std::make_unique<QuitSignals> (quit);
    heldModifiers = std::make_unique<HeldModifiers>();

    latestLaunch = LaunchOptions::Parse (launch);
    mainWindow = std::make_unique<StandaloneWindow> (identity, latestLaunch);
    heldModifiers->RideOn (mainWindow.get());
    UpdateWindowTitle();
    mainWindow->Show();
}

void PSStandaloneFilterApp::shutdown()
{
    mainWindow.reset();
    quitSignals.reset();
    heldModifiers.reset();
    singleInstance.reset();
}

namespace
{
/** The window manager keeps the release of the Alt of Alt+F4, so the framework would take the answer for Alt+Y and
    ignore it. The answer is in the key alone.
*/
class QuitQuestion final : public juce::AlertWindow
{
public:
    using AlertWindow::AlertWindow;

    bool keyPressed (const juce::KeyPress& key) override
    {
        return AlertWindow::keyPressed ({ key.getKeyCode(), {}, key.getTextCharacter() });
    }
};
}

void PSStandaloneFilterApp::systemRequestedQuit()
{
    if (mainWindow == nullptr)
        return quit();

    // A question about unsaved changes comes first; its Yes asks to quit again, and holds for the rest of this quit.
    const auto* gui = MainGui();
    const bool confirmed = gui != nullptr && gui->bQuitConfirmed;

    if (! MayQuit())
        return;

    // A download asked for that waits for the cache file may yet download nothing: the question waits for it.
    const auto later = std::make_shared<bool> (false);
    PSInternet::get()->catalog.WhenDownloadsAreDecided (
        [confirmed, later] (bool downloading)
        {
            auto* app = Get();

            // The window answered meanwhile: what was changed in it has not been asked about yet.
            if (app != nullptr && *later && ! confirmed && ! app->MayQuit())
                return;

            if (app != nullptr && downloading)
                app->AskAboutDownloads();
            else
                quit();
        });
    *later = true;
}

GuiManager* PSStandaloneFilterApp::MainGui()
{
    if (mainWindow == nullptr)
        return nullptr;

    auto& processor = mainWindow->holder.processor;
    return processor.HasCore() ? processor.GetCore().gui.get() : nullptr;
}

bool PSStandaloneFilterApp::MayQuit()
{
    auto* gui = MainGui();
    return gui == nullptr || gui->MayQuit();
}

void PSStandaloneFilterApp::AskAboutDownloads()
{
    if (mainWindow == nullptr)
        return quit();

    if (std::exchange (isAskingToQuit, true))
        return;

    constexpr int yes = 1, no = 0;

    const auto onAnswer = [] (int answer)
    {
        if (auto* app = Get())
            app->isAskingToQuit = false;

        if (answer == yes)
            quit();
    };

    auto* question = new QuitQuestion ("Downloads In Progress",
                                       "Some of your products are still downloading. Do you want to quit anyway?",
                                       juce::MessageBoxIconType::NoIcon, mainWindow.get());
    question->setLookAndFeel (&mainWindow->getLookAndFeel());
    question->addButton ("Yes", yes, juce::KeyPress ('y'), juce::KeyPress (juce::KeyPress::returnKey));
    question->addButton ("No", no, juce::KeyPress ('n'), juce::KeyPress (juce::KeyPress::escapeKey));
    question->enterModalState (true, juce::ModalCallbackFunction::create (onAnswer), true);
}

void PSStandaloneFilterApp::OnLaterLaunch (const Launch& launch)
{
    Log ("A later launch handed its command line over.");
    latestLaunch = LaunchOptions::Parse (launch);
    sendActionMessage (APP_NEW_COMMAND_LINE);

    if (mainWindow != nullptr)
        mainWindow->toFront (true);
}

void PSStandaloneFilterApp::UpdateWindowTitle()
{
    if (mainWindow != nullptr)
        mainWindow->setName (identity.productName + " " + identity.version);
}
