#pragma once

#include "gui/SafeMsgDialog.h"
#include "presets/PresetOrder.h"

#include <juce_data_structures/juce_data_structures.h>

#include <unordered_map>

class PSCore;
class PresetDB;
class PresetDropList;
class SavePresetWindow;

inline constexpr auto ALL_CATEGORY = "<All Presets>";
inline constexpr auto FAVORITE_CATEGORY = "<Favorites>";
inline constexpr auto RECENT_CATEGORY = "<Recent>";
inline constexpr auto COLLECTION_ALL = "<All Collections>";

inline constexpr auto SHOWING_DROP_PRESETS = "preset-drop-showing";
inline constexpr auto HIDING_DROP_PRESETS = "preset-drop-hiding";
inline constexpr auto PRESET_LOADED = "preset_loaded";

inline bool IsSpecialCategory (const juce::String& name)
{
    return name == ALL_CATEGORY || name == RECENT_CATEGORY || name == FAVORITE_CATEGORY;
}

/** One category list: a category's presets, or those of a special list. */
struct TCatPresetList
{
    explicit TCatPresetList (juce::String listName) : name (std::move (listName)) {}

    // A copy would point into the original's records.
    TCatPresetList (TCatPresetList&&) noexcept = default;
    TCatPresetList& operator= (TCatPresetList&&) noexcept = default;
    TCatPresetList (const TCatPresetList&) = delete;
    TCatPresetList& operator= (const TCatPresetList&) = delete;

    /** Fills the list with its own records. */
    void Keep (std::vector<TPresetStruct> records);

    juce::String name;

    /** The manager's records, which stay until the lists are next rebuilt, or those that the list keeps. */
    std::vector<const TPresetStruct*> presets;
    std::vector<TPresetStruct> kept;
};

/** One editor's view of the preset database, and the only way to load, save, step through and clear presets.

    It keeps the category lists, filtered by type, collection and search, and the current category and preset. It owns
    the browser and the save dialog. Message thread.
*/
class PresetManager final : public juce::ChangeBroadcaster,
                            public juce::ActionListener,
                            public SafeDialogListener,
                            public juce::AsyncUpdater,
                            public juce::ActionBroadcaster
{
public:
    /** Builds the shared database for the first editor of the process, and loads it. */
    explicit PresetManager (PSCore& instance);
    ~PresetManager() override;

    //==================================================================================================================
    // The lists

    /** The empty collection and any name that is no collection mean all of them. */
    void RebuildAll (const juce::String& collection);
    void RebuildRecentList();

    /** -1 when there is no such list and none is to be made. */
    int GetCatPresetList (const juce::String& name, bool create, bool addName);

    /** The current preset's own category, or else the current list's name. */
    juce::String CurrentCategory (bool ofCurrentPreset) const;
    void SetCategory (const juce::String& name);

    void SetSearchString (const juce::String& text);
    bool MatchesSearch (const TPresetStruct& preset) const;

    // Look-ups in the current list; -1 when it has no such preset.
    int GetPresetIndexFromID (const juce::String& presetID, bool = false) const;

    /** An exact match comes before one that differs only in case. */
    int GetPresetIndexFromFilePath (const juce::String& path) const;
    int GetPresetIndexFromName (const juce::String& displayName) const;

    /** An empty record for an index that names no preset. */
    void GetPresetInfo (int index, TPresetStruct& out) const;
    int NumPresetsInCurrentCategory() const;

    /** The collection that the browser's header has chosen: empty, COLLECTION_ALL or a name. */
    juce::String GetCollectionFilter() const;

    //==================================================================================================================
    // Filters and browsing

    void ShowPresetsOfType (int type);
    void SetCollection (const juce::String& name);

    /** In the database's order. A factory collection whose presets are all gone is left out. */
    juce::StringArray GetCollectionStrings (bool = false) const;

    /** Opens the browser with its top left corner at the point of the parent. */
    void ShowPresetDropDown (juce::Component* parent, juce::Point<int> topLeft);

    /** Wraps at both ends; with no current preset in the list it goes to the first. */
    void GoToNextPreset (int step);

    /** Brings the module's first state back, with no mappings of the preset, no cables and no undo history. */
    void ClearPreset();

    void ShowPresetContextMenu (juce::Point<int> screenPosition, const TPresetStruct& preset);

    //==================================================================================================================
    // Loading

    /** Asks first whether to save a modified preset, when asking is on. */
    void LoadPreset (int index);

    /** The preset with that ID, from the current list or else from the database. False when there is none. */
    bool LoadPresetWithID (const juce::String& presetID);

    /** Changes nothing unless the file is a whole preset with a "pd" part. */
    bool LoadPreset (const juce::String& path, bool markClean);

    /** Applies a preset tree. False when it has no "pd" part. */
    bool LoadPreset (const juce::ValueTree& tree, bool markClean);

    //==================================================================================================================
    // Saving

    /** Fills a tree with everything that a preset holds. */
    void SavePreset (juce::ValueTree& tree, const TPresetStruct& preset, bool markClean, bool allMappings,
                     bool = false);

    /** Writes the file at the record's location, beside the old one, and replaces that only when the new one is whole.
        With addToDatabase the preset enters the database and becomes the current one, and the mark of unsaved changes
        goes. False when nothing was written.
    */
    bool SavePreset (TPresetStruct& preset, bool addToDatabase, bool showInBrowser, bool = false, bool = false);

    /** A save that the user asked for: as SavePreset, and when nothing could be written a message box says so, since
        the mark of unsaved changes alone looks the same as an edit that was never saved. Message thread.
    */
    bool SavePresetOrTell (TPresetStruct& preset, bool addToDatabase, bool showInBrowser);

    /** Under the user root; empty when the collection or category can be no folder. With allowFactoryPath, a factory
        file that has no user copy is answered instead.
    */
    static juce::String GetFilePathForSave (const juce::String& collection, const juce::String& category,
                                            const juce::String& name, bool allowFactoryPath);

    /** Opens the save dialog. */
    void DoSaveWindow();

    //==================================================================================================================
    bool OnSafeMsgButtonClicked (const juce::String& dialogId, int button, const juce::var& value) override;
    bool OnDialogClose (const juce::String& dialogId) override;
    void actionListenerCallback (const juce::String& message) override;
    void handleAsyncUpdate() override;

    /** The list that the lookups use, or null. */
    const TCatPresetList* GetCurrentList() const;

    /** Drops the mark of unsaved changes, as after a load or a save. */
    void MarkClean();

    /** Tells the listeners that the lists changed while the sound did not, so that its mark of unsaved changes stays.
     */
    void SendListChangeMessage();

    PSCore& core;
    PresetDB& presetDB;

    bool bLoadingPreset = false; ///< Until a load with markClean has been settled by the asynchronous update.

    /** One per category of the collections shown, empty ones too, and the three special lists; sorted by name. */
    std::vector<TCatPresetList> catPresetLists;
    int typeFilter = 0;        ///< A TPresetType; 0 lists every type.
    int curCategoryIndex = 0;  ///< In catPresetLists.
    int curPresetIndex = -1;   ///< In the current list; -1 when the current preset is not in it.
    TPresetStruct curPreset;   ///< Empty for a blank preset.
    juce::String curKeywords;  ///< Of the last preset loaded or written: the save dialog starts from them.
    int curPresetType = 0;     ///< Likewise.
    juce::String lastCategory; ///< Of the last preset written.

    std::unique_ptr<PresetDropList> dropList;
    std::unique_ptr<SavePresetWindow> saveWindow;

    /** The browser's rows: the special lists and each category that lists a preset, in natural order. */
    juce::StringArray categoryNames;
    SafeMsgDialog msgDialog;
    juce::String searchString;                            ///< As typed.
    juce::StringArray searchTerms;                        ///< Its words, each of which a field must hold.
    std::unordered_map<juce::String, int> categoryCounts; ///< Listed presets of each row's list.
    bool bMarkCleanPending = false;                       ///< The asynchronous update is to finish a load.
    bool bMenuShowing = false; ///< A menu of the browser is open, which keeps the browser on screen.

    /** The preset to load once the save dialog has saved; empty when none waits. Kept by ID, since the save changes
        the lists.
    */
    juce::String loadAfterSaveID;

    bool bRestoring = false;        ///< The last session's preset is being brought back.
    bool bLoadingHostState = false; ///< The tree being loaded is a plug-in host's session, which the module is told.

private:
    /** The same test as MatchesSearch, on a record's searchText. */
    bool MatchesLoweredTerms (const std::string& searchText) const;

    void UpdateSortedRecords();
    void SelectInBrowser (int index);
    void ScrollCategoryIntoView();
    void RefindCurrentPreset();
    void ResetMPE();
    bool SaveFile (const juce::File& target, const juce::ValueTree& tree) const;
    void RestoreFactoryPreset (TPresetStruct preset);

    std::vector<std::string> loweredTerms; ///< The search terms in lower case, as searchText has them.
    /** Every listed record of the last snapshot, in display order, so that a rebuild needs no sorting. */
    std::shared_ptr<const PresetOrder> sorted;

    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};
