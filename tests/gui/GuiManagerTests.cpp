#include "../presets/PresetFixture.h"

#include "cables/CableMgr.h"
#include "store/Catalog.h"
#include "toolbar/PSToolbar.h"
#include "toolbar/ToolbarItemIDs.h"

#include <ModuleNotifications.h>

#include <thread>

namespace
{
class Interface : public PresetFixture
{
protected:
    SafeMsgDialog& box() const { return *gui().msgBox; }
    juce::String OpenBox() const { return box().GetDialogId(); }

    bool IsEdited() const { return gui().bPresetDirty; }

    /** Answers the box that is open with a real key. */
    void Answer (const char* key)
    {
        DeliverMessages();
        PressKey (key);
        DeliverMessages();
    }

    void Drop (const juce::StringArray& files)
    {
        ASSERT_TRUE (gui().isInterestedInFileDrag (files));
        gui().filesDropped (files, 10, 10);
        DeliverMessages();
    }

    /** The user presets and every file beside the user root. */
    static juce::Array<juce::File> FilesNearTheUserRoot()
    {
        return juce::File (PresetDB::GetDefaultPresetFolder())
            .getParentDirectory()
            .findChildFiles (juce::File::findFiles, true, "*.nbvexpreset");
    }

    void SendModuleTexts (std::vector<std::string>& texts)
    {
        instrument().onMessage = [&texts] (const RecordingModule::Message& message, void* data)
        {
            if (message.code == ModuleNotifications::questionAnswered
                || message.code == ModuleNotifications::fileDropped)
                texts.push_back ((juce::String (message.value) + " " + static_cast<const char*> (data)).toStdString());
            else if (message.code == ModuleNotifications::textEntered)
                texts.push_back (std::string (static_cast<const char**> (data)[0]) + " "
                                 + static_cast<const char**> (data)[1]);

            return 0;
        };
    }
};
}

TEST_F (Interface, ShortcutsActInTheRealWindowAndTheirKeysAreKnown)
{
    Choose ("Pads");
    manager().LoadPreset (0);
    DeliverMessages();
    const auto first = manager().curPreset.displayName;
    PressKey ("ctrl+Right");
    DeliverMessages();
    EXPECT_NE (manager().curPreset.displayName, first);
    PressKey ("ctrl+Left");
    DeliverMessages();
    EXPECT_EQ (manager().curPreset.displayName, first);

    const auto saved = SaveAs ("Mine", "Leads", "Lead");
    const auto bytes = BytesOf (saved.location);

    PressKey ("ctrl+s");
    DeliverMessages();
    EXPECT_EQ (BytesOf (saved.location), bytes) << "a preset without changes is not saved";

    Edit (cutoff);
    PressKey ("ctrl+s");
    DeliverMessages();
    EXPECT_NE (BytesOf (saved.location), bytes);
    EXPECT_FALSE (IsEdited());

    Edit (cutoff);
    PressKey ("ctrl+shift+n");
    DeliverMessages();
    EXPECT_FALSE (IsEdited());
    EXPECT_EQ (cutoff->value, 0.0) << "a blank preset";

    instrument().TakeCodes();
    PressKey ("ctrl+m");
    EXPECT_THAT (instrument().TakeCodes(), testing::Contains (ModuleNotifications::reset));

    const bool showing = panel().GetCableMgr()->showingCables;
    PressKey ("ctrl+d");
    EXPECT_NE (panel().GetCableMgr()->showingCables, showing);

    auto* keys = gui().commandManager.getKeyMappings();
    EXPECT_TRUE (keys->containsMapping (0x7000, juce::KeyPress ('N', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_TRUE (keys->containsMapping (0x7008, juce::KeyPress ('0')));
}

TEST_F (Interface, NewPresetOnAnEditAsksAndNoStartsABlankOne)
{
    prefs().bAskToSave = true;
    Edit (cutoff);
    PressKey ("ctrl+n");
    DeliverMessages();
    ASSERT_EQ (OpenBox(), "newDoc");

    Answer ("c");
    EXPECT_TRUE (IsEdited()) << "Cancel keeps the sound";
    EXPECT_NE (cutoff->value, 0.0);

    PressKey ("ctrl+n");
    Answer ("n");
    EXPECT_FALSE (IsEdited());
    EXPECT_EQ (cutoff->value, 0.0);
}

TEST_F (Interface, AProgramChangeFromTheAudioThreadSwitchesThePresetAskingFirstWhenItShould)
{
    Choose ("Pads");
    const auto names = Names();
    ASSERT_EQ (names.size(), 2u);

    const auto play = [this] (int program)
    {
        OnOtherThread ([&] { RunBlock (MidiAt (0, juce::MidiMessage::programChange (1, program))); });
        DeliverMessages();
    };

    play (3);
    EXPECT_TRUE (WaitUntil ([&] { return manager().curPreset.displayName == names[1]; }));

    prefs().bAskToSave = true;
    Edit (cutoff);
    play (0);
    ASSERT_TRUE (WaitUntil ([&] { return OpenBox() == "programChangeSwitchDirty"; }));
    EXPECT_EQ (manager().curPreset.displayName, names[1]);

    Answer ("n");
    EXPECT_EQ (manager().curPreset.displayName, names[0]);
    EXPECT_FALSE (IsEdited());

    prefs().bProgramChangesChangePresets = false;
    play (1);
    EXPECT_EQ (manager().curPreset.displayName, names[0]);
}

TEST_F (Interface, TheStateKeepsTheSoundItsMarkAndTheCableSettings)
{
    for (const bool edited : { true, false })
    {
        SaveAs ("Mine", "Leads", edited ? "Edited" : "Clean");

        if (edited)
            Edit (cutoff);

        const double value = cutoff->value;
        juce::MemoryBlock saved;
        processor->getStateInformation (saved);
        EXPECT_EQ (IsEdited(), edited) << "saving a state is no saving of the preset";

        Restart();
        OnOtherThread ([&] { processor->setStateInformation (saved.getData(), (int) saved.getSize()); });
        ASSERT_TRUE (WaitUntil ([&] { return cutoff->value == value; }));
        DeliverMessages();
        EXPECT_EQ (IsEdited(), edited);
        EXPECT_EQ (manager().curPreset.name, edited ? "Edited" : "Clean");
    }

    juce::ValueTree state ("savedState");
    gui().SavePluginStateToValueTree (state);
    auto cables = state.getChildWithName ("cableMgr");
    cables.setProperty ("TransparencyLevel", 1.7, nullptr);
    cables.removeProperty ("CableColor", nullptr);
    gui().LoadPluginStateFromValueTree (state);
    EXPECT_EQ (panel().GetCableMgr()->transparencyLevel, 1.0f);
    EXPECT_EQ (panel().GetCableMgr()->cableColour, juce::Colour (0xffffff00));
}

TEST_F (Interface, AStoreUpdateReloadsOnceWithAudioRunningAndKeepsTheSound)
{
    int builds = 0;
    const auto build = buildPanel;
    buildPanel = [&]
    {
        ++builds;
        build();
    };

    ControlMapping::MapData mapping;
    mapping.controlName = "Volume";
    mapping.SetSource ({ ControlMapping::Kind::controller, 7 });
    mappings().AddMapping (mapping);
    Edit (cutoff);
    const double value = cutoff->value;

    std::atomic<bool> playing { true };
    std::thread audio (
        [&]
        {
            while (playing)
                RunBlock (MidiAt (0, juce::MidiMessage::controllerEvent (1, 7, 127)), 64);
        });

    PSInternet::get()->catalog.sendActionMessage (CATALOG_PLUGIN_UPDATED);
    PSInternet::get()->catalog.sendActionMessage (CATALOG_PLUGIN_UPDATED);
    EXPECT_TRUE (WaitUntil ([&] { return builds == 1; }));
    EXPECT_TRUE (WaitUntil ([&] { return volume->value == 1.0; })) << "the mapping reaches the new panel";
    playing = false;
    audio.join();

    DeliverMessages();
    EXPECT_EQ (builds, 1);
    EXPECT_EQ (cutoff->value, value);
    EXPECT_TRUE (IsEdited());

    // A module file that no longer loads leaves an empty panel, and silence.
    WriteFile (GetModuleFile(), "junk");
    gui().ReloadPlugin (false);
    EXPECT_EQ (core().GetModule(), nullptr);
    RunBlock (MidiAt (0, juce::MidiMessage::controllerEvent (1, 7, 0)));
}

TEST_F (Interface, UpdatesAreInstalledUnaskedAskedAboutOnceOrNeverOffered)
{
    auto& catalog = PSInternet::get()->catalog;
    TCatItem module;
    module.productID = identity.moduleProductID;
    module.revisionNumber = 1;
    module.compatibleBuild = 2;
    catalog.UpdateItem (module);
    ASSERT_TRUE (gui().HasUpdatesAvailable());

    prefs().UpdateMode = UpdateModes::never;
    catalog.bUpdatesToOffer = true;
    gui().OnUpdateFromServer();
    EXPECT_EQ (OpenBox(), "");
    EXPECT_EQ (prefs().lastPluginBuildNumWeAskedAbout, -1);
    EXPECT_EQ (gui().toolbar->FindItem (ToolbarItemIDs::updateAvailable), nullptr);

    prefs().UpdateMode = UpdateModes::ask;
    gui().OnUpdateFromServer();
    ASSERT_EQ (OpenBox(), "askToUpdate");
    EXPECT_NE (gui().toolbar->FindItem (ToolbarItemIDs::updateAvailable), nullptr);
    Answer ("n");
    EXPECT_EQ (prefs().lastPluginBuildNumWeAskedAbout, 2);

    catalog.bUpdatesToOffer = true;
    gui().OnUpdateFromServer();
    EXPECT_EQ (OpenBox(), "") << "the same builds are offered once";

    prefs().UpdateMode = UpdateModes::automatic;
    module.compatibleBuild = 3;
    catalog.UpdateItem (module);
    gui().OnUpdateFromServer();
    EXPECT_EQ (OpenBox(), "");
    EXPECT_EQ (prefs().lastPluginBuildNumWeAskedAbout, 3);
}

TEST_F (Interface, ADroppedCollectionImportsUnderTheTypedName)
{
    const auto zip =
        WriteZip (folders.root.getChildFile ("Leads.zip"),
                  { { "Pads/A.nbvexpreset", PresetBytes ("A") }, { "Pads/B.nbvexpreset", PresetBytes ("B") } });
    Drop ({ zip.getFullPathName() });
    ASSERT_EQ (OpenBox(), "importPresetName");
    EXPECT_EQ (box().GetTextResult(), "Leads");

    PressKey ("ctrl+a");
    Type ("My Leads");
    Answer ("Return");
    Settle();
    EXPECT_TRUE (UserPresetFile ("My Leads/Pads/A").existsAsFile());
    EXPECT_EQ (manager().GetCollectionFilter(), "My Leads");
}

TEST_F (Interface, AHostileArchiveOrNameWritesNothing)
{
    const auto before = FilesNearTheUserRoot();
    const auto hostile =
        WriteZip (folders.root.getChildFile ("Evil.zip"), { { "Pads/A.nbvexpreset", PresetBytes ("A") },
                                                            { "../../Escaped.nbvexpreset", PresetBytes ("Escaped") } });
    Drop ({ hostile.getFullPathName() });
    EXPECT_EQ (OpenBox(), "wrongZipFile");
    Answer ("Return");

    const auto plain =
        WriteZip (folders.root.getChildFile ("Plain.zip"), { { "Pads/A.nbvexpreset", PresetBytes ("A") } });

    for (const auto* name : { "..", "." })
    {
        Drop ({ plain.getFullPathName() });
        PressKey ("ctrl+a");
        Type (name);
        Answer ("Return");
        EXPECT_EQ (OpenBox(), "errorImporting") << name;
        Answer ("Return");
    }

    EXPECT_EQ (FilesNearTheUserRoot(), before);
}

TEST_F (Interface, ADamagedPresetChangesNothingAndAModuleFileGoesToTheModule)
{
    Edit (cutoff);
    const double value = cutoff->value;
    const auto damaged = WriteFile (folders.root.getChildFile ("Damaged.nbvexpreset"), "not a preset");
    Drop ({ damaged.getFullPathName() });
    EXPECT_EQ (cutoff->value, value);
    EXPECT_TRUE (IsEdited());
    EXPECT_TRUE (gui().undoManager.canUndo());

    std::vector<std::string> texts;
    SendModuleTexts (texts);
    const auto sample = WriteFile (folders.root.getChildFile ("Kick.WAV"), "RIFF");
    EXPECT_FALSE (gui().isInterestedInFileDrag ({ sample.getFullPathName() }));
    host().PSModule_RegisterDropFileExtension (".wav");
    Drop ({ sample.getFullPathName() });
    EXPECT_THAT (texts, ElementsAre ("0 " + sample.getFullPathName().toStdString()));
}

TEST_F (Interface, TheModulesQuestionAndTextRequestComeBack)
{
    std::vector<std::string> texts;
    SendModuleTexts (texts);

    host().PSModule_ShowQuestionBox ("sure", "Reset", "Reset the sequence?");
    ASSERT_EQ (OpenBox(), "ModuleQuestion");
    Answer ("y");

    host().PSModule_GetTextDialog ("name", MessageBoxType::question, "Name", "Name the pattern", "Pattern 1");
    DeliverMessages();
    PressKey ("ctrl+a");
    Type ("Groove");
    Answer ("Return");

    EXPECT_THAT (texts, ElementsAre ("1 sure", "name Groove"));
}

TEST_F (Interface, TheModuleZoomsToAControlAndBack)
{
    Place (volume->handle, { 400, 300, 60, 60 });
    host().PSModule_ZoomToComponent (volume->handle, 2.0);
    ASSERT_NE (gui().viewport, nullptr);
    EXPECT_EQ (panel().getTransform().mat00, 2.0f);
    const auto centre = Knob (volume).getBounds().getCentre() * 2;
    const auto view = gui().viewport->getViewArea();
    EXPECT_LE (view.getCentre().getDistanceFrom (centre), 1);

    host().PSModule_ZoomToComponent (0, 2.0);
    EXPECT_EQ (gui().viewport, nullptr);
    EXPECT_FALSE (panel().isTransformed());
}

TEST_F (Interface, AnEditedSoundComesBackAfterQuittingAndALaunchFileWins)
{
    Edit (cutoff);
    const double value = cutoff->value;
    Restart();
    EXPECT_TRUE (WaitUntil ([&] { return cutoff->value == value; }));
    DeliverMessages();
    EXPECT_TRUE (IsEdited());

    launchOptions.file = FactoryPresetFile ("Core/Pads/Warm");
    Restart();
    EXPECT_TRUE (WaitUntil ([&] { return manager().curPreset.displayName == "Warm"; }));
    DeliverMessages();
    EXPECT_FALSE (IsEdited());

    const auto second = FactoryPresetFile ("Core/Pads/Glass");
    gui().SetCommandLineFile (second);
    gui().bCommandLinePending = true;
    gui().triggerAsyncUpdate();
    EXPECT_TRUE (WaitUntil ([&] { return manager().curPreset.displayName == "Glass"; }));
}
