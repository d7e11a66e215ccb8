#include "presets/PresetManager.h"

#include "app/PSCore.h"
#include "gui/GuiManager.h"
#include "presets/PresetDB.h"
#include "presets/PresetDropList.h"
#include "presets/SavePresetWindow.h"
#include "settings/PSPrefs.h"

PresetManager::PresetManager (PSCore& instance)
    : core (instance), presetDB (PresetDB::Attach (this)), msgDialog (this, instance.gui.get())
{
    dropList = std::make_unique<PresetDropList> (*this);
    saveWindow = std::make_unique<SavePresetWindow> (*this);

    dropList->addActionListener (this);
    addActionListener (dropList.get());

    if (const auto folder = PSPrefs::get()->UserPresetFolder;
        folder.isNotEmpty() && folder != presetDB.GetUserPresetPath())
        presetDB.SetUserPresetPath (folder);

    presetDB.Load();
}

PresetManager::~PresetManager()
{
    cancelPendingUpdate();
    removeActionListener (dropList.get());
    dropList->removeActionListener (this);

    // The browser and the dialog may still be on screen, and the dialog's answers come here.
    saveWindow.reset();
    dropList.reset();

    PresetDB::Detach (this);
}

//======================================================================================================================
// The lists

void TCatPresetList::Keep (std::vector<TPresetStruct> records)
{
    kept = std::move (records);
    presets.clear();

    for (const auto& record : kept)
        presets.push_back (&record);
}

const TCatPresetList* PresetManager::GetCurrentList() const
{
    if (curCategoryIndex < 0 || curCategoryIndex >= (int) catPresetLists.size())
        return nullptr;

    return &catPresetLists[(size_t) curCategoryIndex];
}

int PresetManager::GetCatPresetList (const juce::String& name, bool create, bool addName)
{
    for (size_t i = 0; i < catPresetLists.size(); ++i)
        if (catPresetLists[i].name == name)
            return (int) i;

    if (! create)
        return -1;

    catPresetLists.emplace_back (name);

    if (addName)
        categoryNames.add (name);

    return (int) catPresetLists.size() - 1;
}

juce::String PresetManager::CurrentCategory (bool ofCurrentPreset) const
{
    if (ofCurrentPreset)
        return curPreset.category;

    const auto* list = GetCurrentList();
    return list != nullptr ? list->name : juce::String();
}

juce::String PresetManager::GetCollectionFilter() const
{
    return dropList->searchHeader.currentCollection;
}

// Sorting is what costs, and it only changes with the database: a keystroke filters a list that is already in order.
void PresetManager::UpdateSortedRecords()
{
    auto snapshot = presetDB.GetSnapshot();

    if (sorted != nullptr && snapshot == sorted->snapshot)
        return;

    // The scanner sorts what it has found, so that the interface need not after a scan.
    if (auto order = presetDB.GetOrder(); order != nullptr && snapshot == order->snapshot)
        sorted = std::move (order);
    else
        sorted = SortPresets (std::move (snapshot));
}

void PresetManager::RebuildAll (const juce::String& collection)
{
    const auto previous = CurrentCategory (false);

    catPresetLists.clear();
    categoryNames.clear();
    const int allIndex = GetCatPresetList (ALL_CATEGORY, true, true);

    UpdateSortedRecords();

    int wanted = -1;

    const auto& sortedSnapshot = sorted->snapshot;

    if (collection != COLLECTION_ALL)
        for (size_t c = 0; c < sortedSnapshot.size(); ++c)
            if (sortedSnapshot[c]->name == collection)
            {
                wanted = (int) c;
                break;
            }

    categoryCounts.clear();

    // Every category of the collections in range has a list, even one whose presets are all filtered out.
    const auto& names = sorted->categoryNames;
    std::vector<int> listOfCategory (names.size(), -1);

    for (size_t c = 0; c < sortedSnapshot.size(); ++c)
        if (wanted < 0 || wanted == (int) c)
            for (const auto place : sorted->categoriesOfCollection[c])
                if (auto& list = listOfCategory[(size_t) place]; list < 0)
                    list = GetCatPresetList (names[(size_t) place], true, false);

    // Counted by the places of the names, as by the names themselves: a category named as the list of all presets
    // shares its count. The last place is the list of all's when no category has its name.
    const juce::String all (ALL_CATEGORY);
    const auto allPlace = (size_t) (std::find (names.begin(), names.end(), all) - names.begin());
    std::vector<int> counts (names.size() + 1, 0);

    for (const auto& [collectionIndex, categoryIndex, record, searchText] : sorted->records)
    {
        if (wanted >= 0 && collectionIndex != wanted)
            continue;

        if ((typeFilter != 0 && record.presetType != typeFilter) || ! MatchesLoweredTerms (searchText))
            continue;

        // A keystroke copies no record: there can be many thousands. A category named as the list of all presets
        // is that list, which holds each record once, and already has its row.
        const auto list = listOfCategory[(size_t) categoryIndex];
        catPresetLists[(size_t) allIndex].presets.push_back (&record);

        if (list != allIndex)
            catPresetLists[(size_t) list].presets.push_back (&record);

        if (counts[(size_t) categoryIndex]++ == 0 && (size_t) categoryIndex != allPlace)
            categoryNames.add (record.category);

        ++counts[allPlace];
    }

    for (size_t place = 0; place < counts.size(); ++place)
        if (counts[place] > 0)
            categoryCounts[place < names.size() ? names[place] : all] = counts[place];

    RebuildRecentList();

    const int favIndex = GetCatPresetList (FAVORITE_CATEGORY, true, true);
    std::vector<TPresetStruct> favorites;

    for (auto& preset : presetDB.GetFavoritePresets())
        if (MatchesSearch (preset))
            favorites.push_back (std::move (preset));

    categoryCounts[FAVORITE_CATEGORY] = (int) favorites.size();
    catPresetLists[(size_t) favIndex].Keep (std::move (favorites));

    std::stable_sort (catPresetLists.begin(), catPresetLists.end(),
                      [] (const TCatPresetList& a, const TCatPresetList& b)
                      { return a.name.compareIgnoreCase (b.name) < 0; });
    categoryNames.sortNatural();

    SetCategory (categoryNames.contains (previous) ? previous : juce::String (ALL_CATEGORY));
    dropList->RefreshAll();
    RefindCurrentPreset();

    // Listeners refresh what they show; a rebuild changes no sound.
    SendListChangeMessage();
}

void PresetManager::RefindCurrentPreset()
{
    int index = GetPresetIndexFromID (curPreset.presetID);

    if (index < 0)
        index = GetPresetIndexFromFilePath (curPreset.location);

    if (index < 0)
        return;

    curPresetIndex = index;
    GetPresetInfo (index, curPreset);
    SelectInBrowser (index);
}

void PresetManager::RebuildRecentList()
{
    const int index = GetCatPresetList (RECENT_CATEGORY, true, true);
    std::vector<TPresetStruct> recent;

    for (auto& preset : presetDB.GetRecentPresets())
        if (MatchesSearch (preset))
            recent.push_back (std::move (preset));

    categoryCounts[RECENT_CATEGORY] = (int) recent.size();
    catPresetLists[(size_t) index].Keep (std::move (recent));
}

void PresetManager::SetSearchString (const juce::String& text)
{
    if (text == searchString)
        return;

    searchTerms.clear();
    categoryCounts.clear();
    searchTerms.addTokens (text, " ", {});
    searchTerms.trim();
    searchTerms.removeEmptyStrings (true);

    loweredTerms.clear();

    for (const auto& term : searchTerms)
        loweredTerms.push_back (term.toLowerCase().toStdString());

    searchString = text;
    RebuildAll (GetCollectionFilter());
}

bool PresetManager::MatchesSearch (const TPresetStruct& preset) const
{
    if (searchTerms.isEmpty())
        return true;

    for (const auto* field : { &preset.category, &preset.optionalKeywords, &preset.displayName })
    {
        if (! field->containsNonWhitespaceChars())
            continue;

        const bool holdsAll =
            std::all_of (searchTerms.begin(), searchTerms.end(),
                         [field] (const juce::String& term) { return field->containsIgnoreCase (term); });

        if (holdsAll)
            return true;
    }

    return false;
}

bool PresetManager::MatchesLoweredTerms (const std::string& searchText) const
{
    if (loweredTerms.empty())
        return true;

    const std::string_view text (searchText);

    for (size_t start = 0, end = 0; (end = text.find ('\0', start)) != std::string_view::npos; start = end + 1)
    {
        const auto field = text.substr (start, end - start);

        if (field.empty())
            continue;

        const bool holdsAll =
            std::all_of (loweredTerms.begin(), loweredTerms.end(),
                         [field] (const std::string& term) { return field.find (term) != std::string_view::npos; });

        if (holdsAll)
            return true;
    }

    return false;
}

void PresetManager::SetCategory (const juce::String& name)
{
    if (name.isEmpty())
        return;

    curCategoryIndex = GetCatPresetList (name, true, true);
    curPresetIndex = GetPresetIndexFromID (curPreset.presetID);

    dropList->RefreshAll();
    ScrollCategoryIntoView();
    SelectInBrowser (curPresetIndex);
}

// By the row that shows the name, which is not the list's index: the rows are sorted otherwise and skip empty lists.
void PresetManager::ScrollCategoryIntoView()
{
    if (const int row = categoryNames.indexOf (CurrentCategory (false)); row >= 0)
        dropList->categoryList.scrollToEnsureRowIsOnscreen (row);
}

void PresetManager::SelectInBrowser (int index)
{
    dropList->presetModel.selectedRow = index;
    dropList->presetList.selectItem (index, dropList->keepScrollOnSelect);
}

int PresetManager::GetPresetIndexFromID (const juce::String& presetID, bool) const
{
    if (const auto* list = GetCurrentList(); list != nullptr && presetID.isNotEmpty())
        for (size_t i = 0; i < list->presets.size(); ++i)
            if (list->presets[i]->presetID == presetID)
                return (int) i;

    return -1;
}

int PresetManager::GetPresetIndexFromFilePath (const juce::String& path) const
{
    const auto* list = GetCurrentList();

    if (list == nullptr || path.isEmpty())
        return -1;

    int differentCase = -1;

    for (size_t i = 0; i < list->presets.size(); ++i)
    {
        const auto& location = list->presets[i]->location;

        // Two names that differ in case are two files here.
        if (location == path)
            return (int) i;

        if (differentCase < 0 && location.equalsIgnoreCase (path))
            differentCase = (int) i;
    }

    return differentCase;
}

int PresetManager::GetPresetIndexFromName (const juce::String& displayName) const
{
    if (const auto* list = GetCurrentList())
        for (size_t i = 0; i < list->presets.size(); ++i)
            if (list->presets[i]->displayName == displayName)
                return (int) i;

    return -1;
}

void PresetManager::GetPresetInfo (int index, TPresetStruct& out) const
{
    const auto* list = GetCurrentList();
    out = list != nullptr && index >= 0 && index < (int) list->presets.size() ? *list->presets[(size_t) index]
                                                                              : TPresetStruct {};
}

int PresetManager::NumPresetsInCurrentCategory() const
{
    const auto* list = GetCurrentList();
    return list != nullptr ? (int) list->presets.size() : 0;
}

void PresetManager::SendListChangeMessage()
{
    if (auto* gui = core.gui.get())
        gui->bIgnoreNextPresetChange = true;

    sendChangeMessage();
}

void PresetManager::MarkClean()
{
    if (auto* gui = core.gui.get())
    {
        gui->bIgnoreNextUndoChange = false;
        gui->SetPresetDirty (false);
    }
}
