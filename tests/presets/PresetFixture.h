/*
 * Puts three factory presets on disk, has the database scan them, and gives tests short calls to
 * save, load, list and edit presets on a workbench with two knobs. SaveAs, Load, Choose and Edit
 * deliver the pending messages before they return, so a test can check the outcome straight away.
 * Rescan goes further and waits in Settle until background imports and scans are over.
 */
#pragma once

#include "TestPresets.h"
#include "TwoKnobFixture.h"

#include "controls/values/PSKnob.h"
#include "gui/CollectionImporter.h"
#include "mapping/ControlMappingManager.h"
#include "mapping/MPEManager.h"
#include "online/PSInternet.h"
#include "online/StoreMessages.h"
#include "presets/PresetDropList.h"
#include "presets/PresetManager.h"
#include "presets/SavePresetWindow.h"

/** The workbench with two knobs that can take MPE, and a few presets on disk. */
class PresetFixture : public TwoKnobFixture, private juce::ActionListener
{
protected:
    void SetUp() override
    {
        /* The workbench must exist first, because Rescan ends in Settle, which reads gui(). */
        TwoKnobFixture::SetUp();
        WriteFactoryPresets();
        Rescan();
        PSInternet::get()->addActionListener (this);
    }

    void TearDown() override
    {
        /* The broadcaster keeps a plain pointer to this fixture, so it has to be taken out before
           the fixture goes. */
        PSInternet::get()->removeActionListener (this);
        TwoKnobFixture::TearDown();
    }

    /* Runs before the first scan, so an override decides what a test finds in the database. Sub is
       the one effect here, and the type filter test counts on that. */
    virtual void WriteFactoryPresets()
    {
        WritePreset (FactoryPresetFile ("Core/Pads/Glass"), "bright");
        WritePreset (FactoryPresetFile ("Core/Pads/Warm"), "soft");
        WritePreset (FactoryPresetFile ("Core/Bass/Sub"), "deep", presetTypeEffect);
    }

    PresetManager& manager() const { return *gui().presetManager; }
    PresetDropList& browser() const { return *manager().dropList; }
    SavePresetWindow& saveWindow() const { return *manager().saveWindow; }
    MPEManager& mpe() const { return *core().mpeManager; }
    ControlMappingManager& mappings() const { return *core().mappingManager; }
    PSKnob& Knob (const Recording<ModuleKnob>* object) { return ControlOf<PSKnob> (*object); }

    /** Until the collections being imported are written and scanned. */
    void Settle()
    {
        const auto* importer = gui().collectionImporter.get();
        /* A failed assertion leaves just this helper, not the test that called it. No importer
           counts as an idle one. */
        ASSERT_TRUE (WaitUntil (
            [&] { return (importer == nullptr || ! importer->IsBusy()) && ! zePresetDB->IsScanning(); }, 60000));
        DeliverMessages();
    }

    void Rescan()
    {
        zePresetDB->RequestRescan();
        Settle();
    }

    /** As the save dialog does it. */
    TPresetStruct Record (const juce::String& collection, const juce::String& category, const juce::String& name)
    {
        TPresetStruct preset;
        preset.collection = collection;
        preset.category = category;
        preset.name = preset.displayName = name;
        preset.presetType = presetTypeInstrument;
        /* Each call makes a fresh ID, so two records with the same name are still different
           presets. */
        preset.presetID = juce::Uuid().toString();
        preset.location = PresetManager::GetFilePathForSave (collection, category, name, true);
        return preset;
    }

    TPresetStruct SaveAs (const juce::String& collection, const juce::String& category, const juce::String& name)
    {
        /* SavePreset may alter the record it is handed, so the caller gets the record as it stands
           after the save. */
        auto preset = Record (collection, category, name);
        EXPECT_TRUE (manager().SavePreset (preset, true, true));
        DeliverMessages();
        return preset;
    }

    bool Load (const juce::String& path)
    {
        const bool loaded = manager().LoadPreset (path, true);
        DeliverMessages();
        return loaded;
    }

    /** The display names of the current list. */
    std::vector<juce::String> Names() const
    {
        std::vector<juce::String> names;

        if (const auto* list = manager().GetCurrentList())
            for (const auto& preset : list->presets)
                names.push_back (preset->displayName);

        return names;
    }

    void Choose (const juce::String& category)
    {
        manager().SetCategory (category);
        DeliverMessages();
    }

    /** Moves the knob as a user would, which leaves an undo step. */
    void Edit (const Recording<ModuleKnob>* object, int pixels = -30)
    {
        Drag (Knob (object), { 0, pixels });
        DeliverMessages();
    }

    int numSavedNotices = 0;

private:
    void actionListenerCallback (const juce::String& message) override
    {
        if (message == MSG_SAVED_PRESET)
            ++numSavedNotices;
    }
};
