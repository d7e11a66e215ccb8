#include "../cables/CableFixture.h"
#include "../presets/PresetFixture.h"

#include "FakeInput.h"

#include "gui/CommandIDs.h"
#include "gui/ModifiedTooltipWindow.h"
#include "gui/PSToolTip.h"
#include "store/Catalog.h"
#include "toolbar/CustomToolbarButton.h"
#include "toolbar/CustomToolbarToggle.h"
#include "toolbar/PSToolbar.h"
#include "toolbar/ToolbarItemIDs.h"
#include "toolbar/ToolbarPresetDisplay.h"

#include <ModuleNotifications.h>

#include <set>
#include <sys/stat.h>
#include <thread>
#include <zlib.h>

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
        WaitForTheDrop();
    }

    /** An archive is checked away from the message thread, and answered once the check is done. */
    void WaitForTheDrop()
    {
        ASSERT_TRUE (
            WaitUntil ([&] { return gui().archiveChecker == nullptr || ! gui().archiveChecker->IsBusy(); }, 120000));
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

    for (const auto* key : { "ctrl+s", "ctrl+shift+s" })
    {
        const auto bytes = BytesOf (saved.location);
        PressKey (key);
        DeliverMessages();
        EXPECT_EQ (BytesOf (saved.location), bytes) << key << ": a preset without changes is not saved";

        Edit (cutoff);
        PressKey (key);
        DeliverMessages();
        EXPECT_NE (BytesOf (saved.location), bytes) << key;
        EXPECT_FALSE (IsEdited()) << key;
    }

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

    Edit (cutoff);
    const double edited = cutoff->value;
    ASSERT_NE (edited, 0.0);

    for (const auto& [key, value] :
         { std::pair ("ctrl+z", 0.0), { "ctrl+y", edited }, { "ctrl+z", 0.0 }, { "ctrl+shift+z", edited } })
    {
        PressKey (key);
        DeliverMessages();
        EXPECT_EQ (cutoff->value, value) << key;
    }

    auto* keys = gui().commandManager.getKeyMappings();
    EXPECT_TRUE (keys->containsMapping (0x7000, juce::KeyPress ('N', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_TRUE (keys->containsMapping (0x7008, juce::KeyPress ('0')));
}

TEST_F (Interface, TheTooltipPollSleepsWhileThePointerIsOutsideOurWindowsAndARestingPointerStillOpensABubble)
{
    prefs().bShowTooltipsWhenAdjustingAControl = true;
    const auto tips = ModifiedTooltipWindow::GetShared();
    auto& knob = ControlOf (*cutoff);

    MoveTo (knob);
    ASSERT_TRUE (WaitUntil ([&] { return tips->IsPolling(); }));
    ASSERT_TRUE (WaitUntil ([&] { return FindWidget<PSToolTip> (gui()) != nullptr; })) << "resting on the knob";

    FakeInput::MovePointer (9999, 9999);
    FakeInput::Flush();
    EXPECT_TRUE (WaitUntil ([&] { return ! tips->IsPolling(); })) << "outside every window of ours";
    ASSERT_TRUE (WaitUntil ([&] { return FindWidget<PSToolTip> (gui()) == nullptr; })) << "the bubble was cleaned up";

    MoveTo (knob);
    EXPECT_TRUE (WaitUntil ([&] { return tips->IsPolling(); })) << "back over the window";
    EXPECT_TRUE (WaitUntil ([&] { return FindWidget<PSToolTip> (gui()) != nullptr; })) << "resting on it again";
}

TEST_F (Interface, ARestingPointerCostsNoQuestionToTheDisplayAndTipsAndBubblesStillOpen)
{
    prefs().bShowTooltipsWhenAdjustingAControl = true;
    const auto tips = ModifiedTooltipWindow::GetShared();
    auto* save = gui().toolbar->FindItemAs<CustomToolbarButton> (ToolbarItemIDs::savePreset);
    ASSERT_NE (save, nullptr);
    // The poll after a move asks where the pointer went; those after it, while it rests, need not.
    const auto restsAfterMove = [&]
    {
        return WaitUntil ([&] { return tips->AskedTheDisplay(); })
               && WaitUntil ([&] { return tips->IsPolling() && ! tips->AskedTheDisplay(); });
    };

    // A part of the panel without a tip, a toolbar button with the framework's tip, then a knob with a bubble.
    MoveTo ({ panel(), { 2, 2 } });
    EXPECT_TRUE (restsAfterMove()) << "over the panel";

    MoveTo (*save);
    EXPECT_TRUE (WaitUntil ([&] { return tips->isVisible(); })) << "the button's tip";
    EXPECT_TRUE (tips->AskedTheDisplay()) << "while a tip shows";

    MoveTo (ControlOf (*cutoff));
    EXPECT_TRUE (WaitUntil ([&] { return ! tips->isVisible(); })) << "the button's tip went";
    EXPECT_TRUE (WaitUntil ([&] { return FindWidget<PSToolTip> (gui()) != nullptr; })) << "resting on the knob";
    EXPECT_TRUE (WaitUntil ([&] { return tips->IsPolling() && ! tips->AskedTheDisplay(); })) << "with the bubble open";
    EXPECT_NE (FindWidget<PSToolTip> (gui()), nullptr);
}

TEST_F (Interface, TheToolbarsTooltipsNameTheirKeys)
{
    gui().OnEnableMPEMode (true);
    const auto tooltip = [this] (int item)
    {
        if (auto* button = gui().toolbar->FindItemAs<CustomToolbarButton> (item))
            return button->tooltip;

        auto* toggle = gui().toolbar->FindItemAs<CustomToolbarToggle> (item);
        return toggle != nullptr ? toggle->tooltip : juce::String ("no item");
    };

    using namespace ToolbarItemIDs;
    const std::pair<int, const char*> keys[] = { { newPreset, "(ctrl + N)" },
                                                 { savePreset, "(ctrl + S)" },
                                                 { midiLearn, "(ctrl + 2)" },
                                                 { ToolbarItemIDs::mpe, "(ctrl + 1)" },
                                                 { nextPreset, "(ctrl + cursor right)" },
                                                 { previousPreset, "(ctrl + cursor left)" },
                                                 { qwertyKeyboard, "(ctrl + K)" },
                                                 { showHideCables, "(ctrl + D)" },
                                                 { midiPanic, "(ctrl + M)" } };

    for (const auto& [item, key] : keys)
        EXPECT_TRUE (tooltip (item).endsWith (juce::String (" ") + key)) << tooltip (item);
}

TEST_F (Interface, AProductWithoutUndoHasNeitherUndoNorRedo)
{
    identity.features.undo = false;
    Restart();

    juce::Array<juce::CommandID> commands;
    gui().getAllCommands (commands);
    EXPECT_FALSE (commands.contains (CommandIDs::undo) || commands.contains (CommandIDs::redo));

    Edit (cutoff);
    const double edited = cutoff->value;
    juce::ApplicationCommandInfo info (CommandIDs::undo);
    gui().getCommandInfo (CommandIDs::undo, info);
    EXPECT_TRUE (info.defaultKeypresses.isEmpty());
    EXPECT_NE (info.flags & juce::ApplicationCommandInfo::isDisabled, 0) << "even with a step to undo";

    PressKey ("ctrl+z");
    DeliverMessages();
    EXPECT_EQ (cutoff->value, edited);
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

TEST_F (Interface, AProgramChangeThatComesWhileOneIsServedIsServedNext)
{
    Choose ("Pads");
    const auto names = Names();
    ASSERT_EQ (names.size(), 2u);

    // The second arrives as the audio thread would hand it over, while the first preset is being loaded.
    bool sent = false;
    instrument().onMessage = [&] (const RecordingModule::Message& message, void*)
    {
        if (message.code == ModuleNotifications::presetLoadStarting && ! std::exchange (sent, true))
            gui().OnProgramChange (1, true);

        return 0;
    };

    gui().OnProgramChange (0, true);
    EXPECT_TRUE (WaitUntil ([&] { return sent && manager().curPreset.displayName == names[1]; }));
    EXPECT_FALSE (gui().bProgramChangePending);
}

TEST_F (Interface, ListChangesKeepTheMarkAndANewCurrentPresetDropsIt)
{
    Edit (cutoff);
    Rescan();
    manager().SetSearchString ("Gla");
    DeliverMessages();
    manager().SetSearchString ({});
    zePresetDB->SetFavorite (manager().GetCurrentList()->presets.front()->presetID, true);
    Settle();
    EXPECT_TRUE (IsEdited()) << "lists that change under the sound leave it edited";

    manager().sendChangeMessage();
    DeliverMessages();
    EXPECT_FALSE (IsEdited());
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

    // The toolbar shows the record that came last, although the mark stayed as it was and no sound came.
    auto record = state.getChildWithName ("curpreset");
    record.setProperty ("displayName", "Restored", nullptr);
    state.removeChild (state.getChildWithName ("pt"), nullptr);
    ASSERT_EQ ((bool) state["bDirty"], IsEdited());
    gui().LoadPluginStateFromValueTree (state);
    EXPECT_EQ (gui().toolbar->FindItemAs<ToolbarPresetDisplay> (ToolbarItemIDs::presetDisplay)->displayText,
               "Restored");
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

TEST_F (Interface, AReloadKeepsTheCablesTheThemeAndTheZoom)
{
    const auto build = buildPanel;
    buildPanel = [this, build]
    {
        build();
        host().PSModule_AddTheme ("Day");
        host().PSModule_AddTheme ("Night");

        // Cables are kept between multi-jacks, whose names a sound can find again.
        for (const auto& [name, type, x] :
             { std::tuple ("Outs", JackType::standardOutput, 300), { "Ins", JackType::standardInput, 400 } })
        {
            auto& object = Keep<TestMultiJack> (name, host(), type);
            Place (host().ModuleMultiJack_CreateMultiJackGUIObject (&object, type), { x, 60, 24, 24 });
            object.AddJack();
        }
    };

    gui().ReloadPlugin (false);
    const auto jackOf = [this] (const char* name) { return ControlNamed<PSMultiJack> (name).GetJack (0)->GetID(); };
    ASSERT_NE (panel().GetCableMgr()->AddAndConnectCable (jackOf ("Outs"), jackOf ("Ins"), false), nullptr);
    panel().SetActiveTheme ("Night");
    gui().SetZoom (1.2, true);
    DeliverMessages();
    const auto size = editor().getBounds();

    gui().ReloadPlugin (false);
    DeliverMessages();
    ASSERT_EQ (panel().GetCableMgr()->GetCables().size(), 1u);
    const auto& cable = *panel().GetCableMgr()->GetCables().front();
    EXPECT_EQ (std::set ({ cable.jack1ID, cable.jack2ID }), std::set ({ jackOf ("Outs"), jackOf ("Ins") }));
    EXPECT_EQ (panel().GetActiveTheme(), "Night");
    EXPECT_NEAR (gui().GetScale(), 1.2f, 0.01f);
    EXPECT_EQ (editor().getBounds(), size);
}

TEST_F (Interface, AnUpdateThatDropsAMappedControlDoesNoHarm)
{
    ControlMapping::MapData mapping;
    mapping.controlName = "Volume";
    mapping.SetSource ({ ControlMapping::Kind::controller, 7 });
    mappings().AddMapping (mapping);

    const auto build = buildPanel;
    buildPanel = [this] { cutoff = &AddKnob ("Cutoff"); };
    gui().ReloadPlugin (false);
    ASSERT_EQ (panel().GetPSComponentByName ("Volume"), nullptr);

    RunBlock (MidiAt (0, juce::MidiMessage::controllerEvent (1, 7, 127)));
    DeliverMessages();
    EXPECT_EQ (cutoff->value, 0.0);

    // The mapping was kept, and finds its control when an update brings it back.
    buildPanel = build;
    gui().ReloadPlugin (false);
    EXPECT_TRUE (WaitUntil (
        [&] { return RunBlock (MidiAt (0, juce::MidiMessage::controllerEvent (1, 7, 127))), volume->value == 1.0; }));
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

    // Another build is only offered after a load that found a newer application, and a reload is such a load.
    prefs().UpdateMode = UpdateModes::ask;
    module.compatibleBuild = 4;
    catalog.UpdateItem (module);
    gui().OnUpdateFromServer();
    EXPECT_EQ (OpenBox(), "");

    TCatItem installer;
    installer.productID = identity.otherInstallerProductID;
    installer.release_build = "9.0.0";
    catalog.UpdateItem (installer);
    gui().ReloadPlugin (false);
    gui().OnUpdateFromServer();
    EXPECT_EQ (OpenBox(), "askToUpdate");
}

TEST_F (Interface, ANewerReleaseThatTheCacheFileKnowsIsOfferedAtStart)
{
    prefs().UpdateMode = UpdateModes::ask;
    auto& catalog = PSInternet::get()->catalog;
    TCatItem installer;
    installer.productID = identity.otherInstallerProductID;
    installer.release_build = "9.0.0";
    catalog.UpdateItem (installer);

    // Enough other products that the file is still being read when the module has loaded.
    for (int id = 100000; id < 150000; ++id)
    {
        TCatItem item;
        item.productID = juce::String (id);
        catalog.UpdateItem (item);
    }

    catalog.WriteCatalog();
    prefs().SaveAppProps();

    Restart();
    EXPECT_TRUE (WaitUntil ([&] { return OpenBox() == "askToUpdate"; }));
}

TEST_F (Interface, AReloadedModuleShowsTheUpdateItemOnlyWhenTheToolbarMayShowIt)
{
    TCatItem module;
    module.productID = identity.moduleProductID;
    module.revisionNumber = 1;
    module.compatibleBuild = 2;
    PSInternet::get()->catalog.UpdateItem (module);
    ASSERT_TRUE (gui().HasUpdatesAvailable());

    for (const bool wanted : { false, true })
    {
        prefs().bShouldShowUpdatesOnToolbar = wanted;
        gui().ReloadPlugin (false);
        EXPECT_EQ (gui().toolbar->FindItem (ToolbarItemIDs::updateAvailable) != nullptr, wanted) << wanted;
    }
}

namespace
{
/** Enough presets that writing them takes the import a while, even when the disk waits for none of them. */
std::vector<ZipItem> ManyPresets (int numPresets)
{
    std::vector<ZipItem> presets;

    for (int i = 0; i < numPresets; ++i)
        presets.push_back ({ "Keys/Preset " + juce::String (i) + ".nbvexpreset", PresetBytes (juce::String (i)) });

    return presets;
}

/** An archive put together byte by byte, as no archiver writes one: every name of its directory points at the one
    stored file, and its 64-bit end record may claim more entries than there are. */
juce::File WriteSharingZip (const juce::File& file, int numNames, juce::int64 claimedEntries = 0)
{
    const auto data = PresetBytes ("A");
    const auto checksum = (int) crc32 (0, static_cast<const Bytef*> (data.getData()), (uInt) data.getSize());
    const juce::String firstName = "Pads/A.nbvexpreset";
    juce::MemoryOutputStream out;

    out.writeInt (0x04034b50);
    for (const int word : { 20, 0, 0, 0, 0 })
        out.writeShort ((short) word);
    for (const int value : { checksum, (int) data.getSize(), (int) data.getSize() })
        out.writeInt (value);
    out.writeShort ((short) firstName.length());
    out.writeShort (0);
    out << firstName;
    out << data;

    const auto directoryStart = (int) out.getPosition();

    for (int i = 0; i < numNames; ++i)
    {
        const auto name = "Pads/A" + juce::String (i) + ".nbvexpreset";
        out.writeInt (0x02014b50);
        for (const int word : { 20, 20, 0, 0, 0, 0 })
            out.writeShort ((short) word);
        for (const int value : { checksum, (int) data.getSize(), (int) data.getSize() })
            out.writeInt (value);
        for (const int word : { name.length(), 0, 0, 0, 0 })
            out.writeShort ((short) word);
        out.writeInt (0);
        out.writeInt (0); // Every one at the first local header.
        out << name;
    }

    const auto directorySize = (int) out.getPosition() - directoryStart;

    if (claimedEntries > 0)
    {
        WriteZip64EndRecord (out, claimedEntries, directorySize, directoryStart);
    }

    out.writeInt (0x06054b50);
    out.writeShort (0);
    out.writeShort (0);
    const auto count = (short) (claimedEntries > 0 ? 0xffff : numNames);
    out.writeShort (count);
    out.writeShort (count);
    out.writeInt (claimedEntries > 0 ? -1 : directorySize);
    out.writeInt (claimedEntries > 0 ? -1 : directoryStart);
    out.writeShort (0);
    return WriteFile (file, out.getMemoryBlock());
}

/** A collection of a million presets, the most entries that an archive may hold, as quick to write as can be. */
juce::File WriteMillionZip (const juce::File& file)
{
    return WriteZipOfMany (
        file, 1'000'000, [] (int i) { return "Keys/P" + juce::String (i) + ".nbvexpreset"; }, Bytes ("x"));
}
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
    const auto outside = folders.root.getChildFile ("Escaped.nbvexpreset");

    for (const auto& escaping : { juce::String ("../../Escaped.nbvexpreset"), juce::String ("Pads\\..\\..\\..\\x.txt"),
                                  outside.getFullPathName() })
    {
        const auto hostile =
            WriteZip (folders.root.getChildFile ("Evil.zip"),
                      { { "Pads/A.nbvexpreset", PresetBytes ("A") }, { escaping, PresetBytes ("E") } });
        Drop ({ hostile.getFullPathName() });
        EXPECT_EQ (OpenBox(), "wrongZipFile") << escaping;
        Answer ("Return");
    }

    EXPECT_FALSE (outside.exists());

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

TEST_F (Interface, ArchivesThatWouldWriteMoreThanTheyHoldOrGoTooDeepAreRefusedByTheirReasonBeforeAnythingIsWritten)
{
    const auto before = FilesNearTheUserRoot();
    const ZipItem first { "Pads/A.nbvexpreset", PresetBytes ("A") };

    // Seventy entries of a megabyte of zeros each: none is a bomb by itself, the whole is one.
    std::vector<ZipItem> megabytes { first };
    juce::MemoryBlock zeros (1 << 20, true);

    for (int i = 0; i < 70; ++i)
        megabytes.push_back ({ "Pads/Zeros " + juce::String (i) + ".nbvexpreset", zeros });

    juce::String deep = "Pads/";

    for (int i = 0; i < 20000; ++i)
        deep << "d/";

    for (const auto& [archive, reason] :
         { std::pair (WriteSharingZip (folders / "Sharing.zip", 3), juce::String ("overlap")),
           { WriteZip (folders / "Megabytes.zip", megabytes), "more than 50 times its size" },
           { WriteZip (folders / "Deep.zip", { first, { deep + "x.nbvexpreset", PresetBytes ("x") } }),
             "more than 64 folders deep" },
           { WriteSharingZip (folders / "Million.zip", 1, 1'000'001), "more than 1000000 entries" },
           // Shallow by its plain name, deep by the Unicode one that is written.
           { CorpusFile ("unicode-deep.zip"), "more than 64 folders deep" },
           { WriteZipWithHugeDirectory (folders / "Directory.zip", (256 << 20) + 1, PresetBytes ("A")),
             "The directory of the archive is larger than 256 MB" } })
    {
        Drop ({ archive.getFullPathName() });
        EXPECT_EQ (OpenBox(), "wrongZipFile") << archive.getFileName();
        EXPECT_TRUE (box().GetMessage().contains (reason)) << box().GetMessage();
        Answer ("Return");
    }

    EXPECT_EQ (FilesNearTheUserRoot(), before);

    // As deep as is allowed still imports.
    juce::String allowed = "Pads/";

    for (int i = 0; i < 63; ++i)
        allowed << "d/";

    Drop ({ WriteZip (folders / "Deepest.zip", { first, { allowed + "x.nbvexpreset", PresetBytes ("x") } })
                .getFullPathName() });
    ASSERT_EQ (OpenBox(), "importPresetName");
    Answer ("Return");
    Settle();
    EXPECT_TRUE (UserPresetFile ("Deepest/" + allowed + "x").existsAsFile());
}

TEST_F (Interface, TheWindowAnswersDuringALargeImportAndQuittingStopsItLeavingWholeFilesAndNoEmptyFolders)
{
    constexpr int numPresets = 20000;
    const auto many = WriteZip (folders / "many.zip", ManyPresets (numPresets));
    const auto last = UserPresetFile ("many/Keys/Preset " + juce::String (numPresets - 1));

    Drop ({ many.getFullPathName() });
    ASSERT_EQ (OpenBox(), "importPresetName");
    Answer ("Return");

    bool answered = false, importing = false;
    juce::MessageManager::callAsync ([&] { answered = true, importing = ! last.exists(); });
    ASSERT_TRUE (WaitUntil ([&] { return answered; }));
    EXPECT_TRUE (importing) << "the window answered only once the import was done";

    // Until it is written, not until it is scanned: the test is of the import.
    ASSERT_TRUE (WaitUntil ([&] { return ! gui().collectionImporter->IsBusy(); }, 120000));
    EXPECT_EQ (BytesOf (last), PresetBytes (juce::String (numPresets - 1)));
    EXPECT_EQ (manager().GetCollectionFilter(), "many");

    // Quitting, as closing the window or a termination signal does, while another import of it is under way.
    Drop ({ many.getFullPathName() });
    PressKey ("ctrl+a");
    Type ("Again");
    Answer ("Return");
    const auto again = UserPresetFile ("Again/Keys/Preset 0").getParentDirectory();
    ASSERT_TRUE (WaitUntil ([&] { return again.isDirectory(); }));
    ASSERT_TRUE (gui().collectionImporter->IsBusy());
    Stop();

    for (const auto& file : again.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no))
    {
        ASSERT_FALSE (file.getFileName().startsWithChar ('.')) << "left half written: " << file.getFileName();
        EXPECT_EQ (BytesOf (file),
                   PresetBytes (file.getFileNameWithoutExtension().fromFirstOccurrenceOf (" ", false, false)));
    }

    // Nor a folder that it made and left empty, which would be listed as a collection at the next start.
    for (const auto& folder : { again, again.getParentDirectory() })
        EXPECT_TRUE (! folder.exists() || folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) > 0)
            << folder.getFullPathName();
}

TEST_F (Interface, RestoringFactoryPresetsDuringAnImportLeavesTheWindowAnsweringAndRestoresOnceTheImportIsDone)
{
    const auto copy = UserPresetFile ("Core/Pads/Glass");
    WritePreset (copy, "dull");
    Rescan();

    const auto many = WriteZip (folders / "many.zip", ManyPresets (5000));
    const auto last = UserPresetFile ("many/Keys/Preset 4999");
    Drop ({ many.getFullPathName() });
    ASSERT_EQ (OpenBox(), "importPresetName");
    Answer ("Return");
    ASSERT_TRUE (gui().collectionImporter->IsBusy());

    // As the browser's question does when it is answered yes.
    manager().OnSafeMsgButtonClicked ("restore_factory", SafeMsgDialog::yes, "Core");

    bool answered = false, importing = false;
    juce::MessageManager::callAsync ([&] { answered = true, importing = ! last.exists(); });
    ASSERT_TRUE (WaitUntil ([&] { return answered; }));
    EXPECT_TRUE (importing) << "the window answered only once the import was done";

    Settle();
    EXPECT_FALSE (copy.exists()) << "the edited factory preset was not restored";
    EXPECT_TRUE (FactoryPresetFile ("Core/Pads/Glass").existsAsFile());
    EXPECT_EQ (BytesOf (last), PresetBytes ("4999"));
}

TEST_F (Interface, AFinishedImportAnswersOnlyOnceTheQuestionOpenThenIsAnswered)
{
    const auto many = WriteZip (folders / "many.zip", ManyPresets (5000));
    const auto plain = WriteZip (folders / "Plain.zip", { { "Pads/A.nbvexpreset", PresetBytes ("A") } });

    // A folder where one of its presets would go makes the import of it under that name fail.
    ASSERT_TRUE (UserPresetFile ("Fails/Keys/Preset 5").getChildFile ("kept").create());

    for (const auto* name : { "many", "Fails" })
    {
        Drop ({ many.getFullPathName() });
        PressKey ("ctrl+a");
        Type (name);
        Answer ("Return");
        const auto before = manager().GetCollectionFilter();

        // Another question, half answered, while the import is under way.
        Drop ({ plain.getFullPathName() });
        ASSERT_TRUE (gui().collectionImporter->IsBusy()) << name;
        PressKey ("ctrl+a");
        Type ("Typed");
        ASSERT_TRUE (WaitUntil ([&] { return ! gui().collectionImporter->IsBusy(); }, 120000));
        DeliverMessages();
        EXPECT_EQ (OpenBox(), "importPresetName") << name;
        EXPECT_EQ (box().GetTextResult(), "Typed") << name;
        EXPECT_EQ (manager().GetCollectionFilter(), before) << name;

        Answer ("Escape");
        DeliverMessages();

        if (juce::String (name) == "many")
        {
            EXPECT_EQ (OpenBox(), "") << name;
            EXPECT_EQ (manager().GetCollectionFilter(), "many");
        }
        else
        {
            EXPECT_EQ (OpenBox(), "errorImporting") << name;
            Answer ("Return");
        }
    }
}

TEST_F (Interface, TheWindowAnswersWhileADroppedArchiveIsCheckedAndTheAnswersKeepTheOrderOfTheDrops)
{
    const auto many = folders / "many.zip";
    ASSERT_TRUE (CorpusFile ("many.zip").copyFileTo (many));
    gui().filesDropped ({ many.getFullPathName() }, 10, 10);

    bool answered = false;
    juce::String boxThen;
    juce::MessageManager::callAsync ([&] { answered = true, boxThen = OpenBox(); });
    ASSERT_TRUE (WaitUntil ([&] { return answered; }));
    EXPECT_EQ (boxThen, "") << "the window answered only once the archive was checked";
    WaitForTheDrop();
    EXPECT_EQ (box().GetMessage(), "Import this collection of 70000 presets?");
    Answer ("Escape");

    // A box that opens while an archive is checked keeps its place; the archive's answer waits for it.
    const auto plain = WriteZip (folders / "Plain.zip", { { "Pads/A.nbvexpreset", PresetBytes ("A") } });
    gui().filesDropped ({ plain.getFullPathName() }, 10, 10);
    host().PSModule_ShowQuestionBox ("sure", "Reset", "Reset the sequence?");
    WaitForTheDrop();
    ASSERT_EQ (OpenBox(), "ModuleQuestion");
    Answer ("n");
    EXPECT_EQ (OpenBox(), "importPresetName");
    Answer ("Escape");

    // A preset that needs a question, after an archive, in the same drop and in the next: the import's question comes
    // first, and the preset's takes its place, so that nothing is asked once that is answered.
    prefs().bAskToSave = true;
    Edit (cutoff);
    const auto preset = FactoryPresetFile ("Core/Pads/Warm").getFullPathName();

    for (const bool together : { true, false })
    {
        if (together)
        {
            gui().filesDropped ({ plain.getFullPathName(), preset }, 10, 10);
        }
        else
        {
            gui().filesDropped ({ plain.getFullPathName() }, 10, 10);
            gui().filesDropped ({ preset }, 10, 10);
        }

        WaitForTheDrop();
        EXPECT_EQ (OpenBox(), "droppedPresetFile") << together;
        Answer ("c");
        EXPECT_EQ (OpenBox(), "") << together;
    }
}

TEST_F (Interface, AnArchiveOfAMillionEntriesIsOfferedAndQuittingWhileItIsCheckedStopsTheCheck)
{
    const auto million = WriteMillionZip (folders / "Million.zip");
    Drop ({ million.getFullPathName() });
    ASSERT_EQ (OpenBox(), "importPresetName");
    EXPECT_EQ (box().GetMessage(), "Import this collection of 1000000 presets?");
    Answer ("Escape");

    // As closing the window or a termination signal does.
    gui().filesDropped ({ million.getFullPathName() }, 10, 10);
    Stop();
    EXPECT_TRUE (LogText().contains ("Stopped checking the dropped archive " + million.getFullPathName()));
}

TEST_F (Interface, ArchivesFromOtherArchiversImportAsTheirReadersReadThemOrAreRefusedBeforeAnythingIsWritten)
{
    const auto DropCorpus = [this] (const char* name)
    {
        const auto copy = folders.root.getChildFile (name);
        EXPECT_TRUE (CorpusFile (name).copyFileTo (copy));
        Drop ({ copy.getFullPathName() });
    };

    // Their 64-bit end records: one that the classic record defers to, and one that counts past 65,535.
    DropCorpus ("zip64.zip");
    ASSERT_EQ (OpenBox(), "importPresetName");
    EXPECT_EQ (box().GetMessage(), "Import this collection of 2 presets?");
    Answer ("Return");
    Settle();

    for (const auto* preset : { "Pads/Warm", "Keys/Tine" })
        EXPECT_EQ (
            UserPresetFile (juce::String ("zip64/") + preset).loadFileAsString(),
            CorpusFile ("zip64.unzipped").getChildFile (preset + juce::String (".nbvexpreset")).loadFileAsString())
            << preset;

    DropCorpus ("many.zip");
    EXPECT_EQ (box().GetMessage(), "Import this collection of 70000 presets?");
    Answer ("Escape");

    // A name in the DOS code page.
    DropCorpus ("dos-names.zip");
    ASSERT_EQ (OpenBox(), "importPresetName");
    Answer ("Return");
    Settle();

    for (const auto& name : juce::StringArray::fromLines (CorpusFile ("dos-names.txt").loadFileAsString().trim()))
        EXPECT_TRUE (UserPresetFile ("dos-names/" + name.upToLastOccurrenceOf (".", false, false)).existsAsFile())
            << name;

    const auto before = FilesNearTheUserRoot();

    for (const auto& [archive, named] : { std::pair ("BZip2.zip", "BZip2"),
                                          { "LZMA.zip", "LZMA" },
                                          { "PPMd.zip", "PPMd" },
                                          { "Deflate64.zip", "Deflate64" },
                                          { "bomb.zip", "200 times its size" } })
    {
        DropCorpus (archive);
        EXPECT_EQ (OpenBox(), "wrongZipFile") << archive;
        EXPECT_TRUE (box().GetMessage().contains (named)) << box().GetMessage();
        Answer ("Return");
    }

    EXPECT_EQ (FilesNearTheUserRoot(), before);
}

TEST_F (Interface, ADroppedPresetLoadsAndAnEditIsAskedAboutFirst)
{
    const auto outside = WritePreset (folders.root.getChildFile ("Downloads/Bright.nbvexpreset"));
    Drop ({ outside.getFullPathName() });
    EXPECT_EQ (manager().curPreset.name, "Bright");
    EXPECT_TRUE (saveWindow().IsOpen()) << "a preset from outside the library is offered a place in it";
    saveWindow().CloseDialog();

    prefs().bAskToSave = true;
    Edit (cutoff);
    const double edited = cutoff->value;
    const auto factory = FactoryPresetFile ("Core/Pads/Warm").getFullPathName();

    Drop ({ factory });
    ASSERT_EQ (OpenBox(), "droppedPresetFile");
    Answer ("c");
    EXPECT_EQ (cutoff->value, edited);
    EXPECT_TRUE (IsEdited());

    Drop ({ factory });
    Answer ("n");
    EXPECT_EQ (manager().curPreset.name, "Warm");
    EXPECT_NE (cutoff->value, edited);
    EXPECT_FALSE (IsEdited());
    EXPECT_FALSE (saveWindow().IsOpen());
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

TEST_F (Interface, ADroppedLinkToADeviceOrAPipeIsNotReadAndChangesNothing)
{
    Edit (cutoff);
    const double value = cutoff->value;
    std::vector<std::string> texts;
    SendModuleTexts (texts);
    host().PSModule_RegisterDropFileExtension (".wav");

    const auto zeros = folders.root.getChildFile ("Zeros.nbvexpreset");
    const auto pipe = folders.root.getChildFile ("Pipe.nbvexpreset");
    const auto noise = folders.root.getChildFile ("Noise.wav");
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (zeros, true));
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (noise, true));
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    Drop ({ zeros.getFullPathName(), pipe.getFullPathName(), noise.getFullPathName() });
    EXPECT_EQ (cutoff->value, value);
    EXPECT_TRUE (IsEdited());
    EXPECT_TRUE (texts.empty()) << "the module is handed no file that it could not read to its end";
    EXPECT_TRUE (LogText().contains ("Not a regular file: " + pipe.getFullPathName()));
}

TEST_F (Interface, TheModulesQuestionAndTextRequestComeBack)
{
    std::vector<std::string> texts;
    SendModuleTexts (texts);

    // Escape only closes the box.
    for (const auto* key : { "y", "n", "Escape" })
    {
        host().PSModule_ShowQuestionBox ("sure", "Reset", "Reset the sequence?");
        ASSERT_EQ (OpenBox(), "ModuleQuestion");
        Answer (key);
    }

    host().PSModule_GetTextDialog ("name", MessageBoxType::question, "Name", "Name the pattern", "Pattern 1");
    DeliverMessages();
    PressKey ("ctrl+a");
    Type ("Groove");
    Answer ("Return");

    EXPECT_THAT (texts, ElementsAre ("1 sure", "0 sure", "name Groove"));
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

    // A launch file that is missing or no preset does not cost the sound of the last session.
    for (const auto& file : { juce::File(), folders.root.getChildFile ("Gone.nbvexpreset"),
                              WriteFile (folders.root.getChildFile ("Damaged.nbvexpreset"), "not a preset") })
    {
        launchOptions.file = file;
        Restart();
        EXPECT_TRUE (WaitUntil ([&] { return cutoff->value == value; })) << file.getFileName();
        DeliverMessages();
        EXPECT_TRUE (IsEdited()) << file.getFileName();
    }

    launchOptions.file = FactoryPresetFile ("Core/Pads/Warm");
    Restart();
    EXPECT_TRUE (WaitUntil ([&] { return manager().curPreset.displayName == "Warm"; }));
    DeliverMessages();
    EXPECT_FALSE (IsEdited());

    // A later launch's file replaces an edit only once the user has been asked.
    ASSERT_TRUE (saveWindow().IsOpen()) << "a file from outside the user's presets is offered a place among them";
    saveWindow().CloseDialog();
    prefs().bAskToSave = true;
    Edit (cutoff);
    gui().SetCommandLineFile (FactoryPresetFile ("Core/Pads/Glass"));
    gui().bCommandLinePending = true;
    gui().triggerAsyncUpdate();
    ASSERT_TRUE (WaitUntil ([&] { return OpenBox() == "droppedPresetFile"; }));
    EXPECT_EQ (manager().curPreset.displayName, "Warm");

    Answer ("n");
    EXPECT_TRUE (WaitUntil ([&] { return manager().curPreset.displayName == "Glass"; }));
    EXPECT_FALSE (IsEdited());
}
