/*
 * Turns mappings into value tree children and back, for presets and for the settings file of
 * global mappings. Save writes the records, and ReadRecords checks what it reads before Load or
 * LoadGlobalMappings hands it to AddMapping. LoadGlobalMappings has to run before
 * SaveGlobalMappings, which otherwise returns without writing. Failures to read or write the file
 * are logged and not reported to the caller.
 */
#include "mapping/ControlMappingManager.h"

#include "settings/PSPrefs.h"
#include "support/BoundedValueTree.h"
#include "support/Log.h"
#include "support/SafeFile.h"

#include "controls/framework/PSComponent.h"

namespace
{
/** Nothing for a plug-in that is not to remember its mappings. */
std::optional<juce::File> GetGlobalFile (bool standalone)
{
    const auto& prefs = *PSPrefs::get();

    // The preference concerns plug-ins alone: a standalone run gets its file whatever it says.
    if (! standalone && ! prefs.bRememberLastPluginControllerInfo)
        return {};

    return juce::File (prefs.GetUserApplicationFolder ("Settings", false))
        .getChildFile (standalone ? "controllers" : "controllers-new-plugins");
}

/** Only from a block that is as long as its status byte says. */
std::optional<juce::MidiMessage> ReadMessage (const juce::MemoryBlock* block)
{
    constexpr juce::uint8 firstStatus = 0x80, systemExclusive = 0xf0, meta = 0xff;

    // A missing or empty block counts as status 0, which the next test turns away along with data
    // bytes.
    const auto status = block != nullptr && ! block->isEmpty() ? (juce::uint8) (*block)[0] : 0;

    if (status < firstStatus || status == meta)
        return {};

    // System exclusive has no fixed length, so it takes the whole block, and the minimum of 4
    // makes a shorter one fail the size test. Other lengths follow from the status: 0x90 needs 3
    // bytes, so a block of 2 is refused, and of a block of 5 the first 3 are used.
    const int length = status == systemExclusive
                           ? std::max ((int) block->getSize(), 4)
                           : juce::MidiMessage::getMessageLengthFromFirstByte ((juce::uint8) status);
    return (int) block->getSize() >= length ? std::optional (juce::MidiMessage (block->getData(), length, 0.0))
                                            : std::nullopt;
}

/** A bound above 1, or anything that is no number, is read as the fallback. */
double ReadNumber (const juce::ValueTree& tree, const char* key, double fallback, double largest = 1.0)
{
    const double value = tree.getProperty (key, fallback);
    // NaN and infinity fail the first test. With the default limit, 1.5 gives the fallback and 0.4
    // is kept.
    return std::isfinite (value) && value <= largest ? value : fallback;
}
}

void ControlMappingManager::Save (juce::ValueTree& tree, SaveControllerMode mode) const
{
    // Counts every mapping, also those left out below, so names can have gaps: with the second of
    // three unset, the children are c_0 and c_2. ReadRecords goes through the children without
    // looking at their names.
    int index = 0;

    for (const auto& mapping : GetMappings())
    {
        const auto& record = mapping.GetData();
        juce::ValueTree child ("c_" + juce::String (index++), { { "controlName", record.controlName },
                                                                { "controller_min", record.controller_min },
                                                                { "controller_max", record.controller_max },
                                                                { "controlType", record.controlType },
                                                                { "curve", record.curve },
                                                                { "isGlobal", record.isGlobal } });

        // Each type stores just the property that identifies its source. ReadRecords has the same
        // three branches, so a new type needs one in both.
        if (record.controlType == ControlMapping::perform)
            child.setProperty ("perfControllerName", record.perfControllerName, nullptr);
        else if (record.controlType == ControlMapping::keyboard)
            child.setProperty ("keycode", record.keycode, nullptr);
        else if (record.controlType == ControlMapping::midi)
            child.setProperty ("data",
                               record.message ? juce::MemoryBlock (record.message->getRawData(),
                                                                   (size_t) record.message->getRawDataSize())
                                              : juce::MemoryBlock(),
                               nullptr);

        // Unset mappings are left out in every mode. In global mode isGlobal must be true; in a
        // mode that is neither all nor global it must be false.
        if (record.controlType != ControlMapping::unset
            && (mode == SaveControllerMode::all || record.isGlobal == (mode == SaveControllerMode::global)))
            tree.appendChild (child, nullptr);
    }
}

// Changes nothing in the manager, so callers can compare the records with what is there before
// they add them.
std::vector<ControlMapping::MapData> ControlMappingManager::ReadRecords (const juce::ValueTree& tree) const
{
    std::vector<MapData> records;

    for (const auto& child : tree)
    {
        MapData record;
        record.controlName = child["controlName"];
        record.controller_min = ReadNumber (child, "controller_min", 0.0);
        record.controller_max = ReadNumber (child, "controller_max", 1.0);
        // A curve may lie above 1, so the limit is the largest double and just a value that is not
        // finite gives 0.
        record.curve = ReadNumber (child, "curve", 0.0, std::numeric_limits<double>::max());
        record.controlType = child["controlType"];
        // A child without this property counts as global.
        record.isGlobal = child.getProperty ("isGlobal", true);

        // A midi mapping saved without a message has an empty block, which ReadMessage turns back
        // into no message.
        if (record.controlType == ControlMapping::perform)
            record.perfControllerName = child["perfControllerName"];
        else if (record.controlType == ControlMapping::keyboard)
            record.keycode = child["keycode"];
        else if (record.controlType == ControlMapping::midi)
            record.message = ReadMessage (child["data"].getBinaryData());

        // A record whose control cannot be found is dropped here, so neither loader adds it.
        if (FindControl (record) != nullptr)
            records.push_back (record);
    }

    return records;
}

void ControlMappingManager::Load (const juce::ValueTree& tree, bool clearPerPresetFirst)
{
    // Has to come before the loop, so that it cannot remove what has just been loaded.
    if (clearPerPresetFirst)
        ClearMappings (true);

    for (const auto& record : ReadRecords (tree))
        AddMapping (record);
}

void ControlMappingManager::SaveGlobalMappings (bool standalone) const
{
    const auto file = GetGlobalFile (standalone);

    // A run that had no module has loaded nothing, and would empty the file.
    if (! file || ! hasLoadedGlobalMappings)
        return;

    juce::ValueTree tree ("mappings");
    // Mappings that belong to a preset never reach this file.
    Save (tree, SaveControllerMode::global);

    if (const auto written = ReplaceFile (*file, ValueTreeToBytes (tree)); written.failed())
        Log (written.getErrorMessage());
}

void ControlMappingManager::LoadGlobalMappings (bool standalone)
{
    // Set even when there is no file or nothing in it, so that a first run can write one at its
    // end.
    hasLoadedGlobalMappings = true;
    const auto file = GetGlobalFile (standalone);
    // Taken before anything is added, so the records are compared with what the manager held on
    // entry.
    const auto listed = GetMappings();

    // Without a file this is an invalid tree, which has no children, and the loop at the end adds
    // nothing.
    const auto stored = file ? ReadValueTree (*file) : juce::ValueTree();

    // The mappings written at the end of this run would take the place of a file that could not be read.
    if (file && ! stored.isValid())
        if (const auto kept = KeepAside (*file); kept != juce::File())
            Log ("The mappings file could not be read, and is kept as " + kept.getFullPathName());

    // A plug-in reads both files and writes all it has to both, so each holds much of the other.
    for (const auto& record : ReadRecords (stored))
        if (std::none_of (listed.begin(), listed.end(),
                          [&] (const auto& mapping) { return mapping.GetData().IsEquivalentTo (record); }))
            AddMapping (record);
}
