/*
 * Saves the section to a chain preset file, loads such a file into the visible chain and offers
 * both in a menu. Saving asks for a name first; the answer comes back through
 * OnSafeMsgButtonClicked and, after a second question when the file exists, ends in
 * SavePresetChain. The activeEffectChain property in a file says which of its chains a load takes.
 * Starting or loading a chain runs within one undo batch, and the edited mark is cleared once the
 * work is done.
 */
#include "app/PSContainer.h"
#include "effects/PSEffectModuleChain.h"
#include "effects/PSFxContainer.h"
#include "gui/GuiManager.h"
#include "gui/SafeMsgDialog.h"
#include "platform/Opener.h"
#include "settings/UtilityFunctions.h"
#include "support/BoundedValueTree.h"
#include "support/Log.h"
#include "support/SafeFile.h"
#include "support/SafeNames.h"

namespace
{
constexpr auto fileType = "fxChain";
constexpr auto saveDialogId = "save_chain";
constexpr auto overwriteDialogId = "overwrite_chain";
constexpr auto chainSaveFailedDialogId = "chain_save_failed";
constexpr int maxPathLength = 259;
constexpr int maxShownNameLength = 120;

enum MenuItem
{
    // Starts at 1 because a popup menu reports 0 when it is dismissed. The file items count up
    // from 4, so the third file has id 6, and firstFileItem has to stay the last entry.
    newChainItem = 1,
    saveAsItem,
    manageItem,
    firstFileItem
};

/** Raises the undo batch, so that all that the module does in answer lands in one step. */
class UndoBatch
{
public:
    UndoBatch (GuiManager* owner, const juce::String& name) : gui (owner)
    {
        if (gui != nullptr)
            gui->undoManager.StartBatch (name);
    }

    // Ends the batch on every way out of the scope, early returns included. The GUI manager is
    // held by plain pointer and must outlive the batch.
    ~UndoBatch()
    {
        if (gui != nullptr)
            gui->undoManager.EndBatch();
    }

private:
    GuiManager* gui;
    JUCE_DECLARE_NON_COPYABLE (UndoBatch)
};
}

juce::File PSFxContainer::GetEffectChainFolder()
{
    // Builds the path only; the folder may not exist yet, in which case GetChainPresetFiles
    // returns an empty list.
    return juce::File (GetUserFolder (false, true) + "/Shared/Effect Chains");
}

juce::Array<juce::File> PSFxContainer::GetChainPresetFiles()
{
    auto files =
        GetEffectChainFolder().findChildFiles (juce::File::findFiles, false, juce::String ("*") + chainPresetExtension);
    std::ranges::sort (files, [] (const juce::File& a, const juce::File& b)
                       { return a.getFileName().compareIgnoreCase (b.getFileName()) < 0; });
    return files;
}

//======================================================================================================================
void PSFxContainer::OnLoadEffectPresetRequested (PSComponent* requester)
{
    auto* gui = GetGui();

    if (gui == nullptr)
        return;

    juce::PopupMenu menu;
    menu.addItem (newChainItem, "New");
    menu.addItem (saveAsItem, TRANS ("Save As..."));
    menu.addItem (manageItem, TRANS ("Manage..."));
    menu.addSeparator();

    const auto files = GetChainPresetFiles();

    for (int index = 0; index < files.size(); ++index)
        menu.addItem (firstFileItem + index, files[index].getFileNameWithoutExtension());

    const auto* anchor = requester != nullptr && requester->GetComponent() != nullptr
                             ? requester->GetComponent()
                             : static_cast<juce::Component*> (this);
    // The answer can come after the section has gone, so the callback holds it weakly. It keeps
    // its own copy of files, so an id still stands for the file that the menu showed if the folder
    // has changed meanwhile.
    const juce::WeakReference<PSComponent> self (this);

    gui->ShowMenuAt (menu, anchor->getScreenPosition(),
                     [self, files] (int chosen)
                     {
                         auto* section = dynamic_cast<PSFxContainer*> (self.get());

                         if (section == nullptr || chosen == 0)
                             return;

                         if (chosen == newChainItem)
                             section->StartNewEffectChain();
                         else if (chosen == saveAsItem)
                             section->OnSaveEffectPresetRequested (nullptr);
                         else if (chosen == manageItem)
                             ManageChainPresets (files);
                         else if (juce::isPositiveAndBelow (chosen - firstFileItem, files.size()))
                             section->LoadChainPreset (files[chosen - firstFileItem]);
                     });
}

void PSFxContainer::ManageChainPresets (const juce::Array<juce::File>& files)
{
    // The file manager shows the folder with the first of the menu's files selected, or the bare folder.
    if (! files.isEmpty() && RevealFile (files.getFirst()))
        return;

    if (const auto folder = GetEffectChainFolder(); folder.createDirectory())
        OpenFolder (folder);
}

void PSFxContainer::StartNewEffectChain()
{
    auto* module = GetModuleSection();

    if (module == nullptr)
        return;

    const UndoBatch batch (GetGui(), TRANS ("New Effect Chain"));
    module->StartNewChain();

    if (auto* chain = GetChain (GetVisibleChain()))
    {
        chain->isChainDirty = false;
        UpdatePresetLabelText (GetVisibleChain(), {}, true);
    }
}

void PSFxContainer::LoadChainPreset (const juce::File& file)
{
    const auto tree = ReadValueTree (file);
    auto* module = GetModuleSection();
    const auto moduleState = tree.getChildWithName ("fxContainer");
    // An invalid tree has no such child or property, so active becomes -1 and the test below ends
    // the load.
    const int active = moduleState.hasProperty ("activeEffectChain") ? (int) moduleState["activeEffectChain"] : -1;

    const int visible = GetVisibleChain();

    // A file that loads nothing, or no chain to load it into, leaves every chain's effects, name and mark as they were.
    if (module == nullptr || ! tree.isValid() || active < 0 || visible < 0)
    {
        Log ("PSFxContainer::LoadChainPreset: nothing to load from " + file.getFullPathName());
        return;
    }

    // Opened after the checks, so that a refused load starts no batch.
    const UndoBatch batch (GetGui(), TRANS ("Load Effect Chain"));

    // The flag spans both the effects and the header values; a return added in between would leave
    // it set. A file saved with chain 2 active, opened while chain 0 shows, loads from chain 2
    // into chain 0.
    isLoadingChainPreset = true;
    LoadFromPresetTree (tree, active, visible);
    CopyHeaderValues (moduleState.getChildWithName ("Fx Container Header"), active, visible);
    isLoadingChainPreset = false;

    if (auto* chain = GetChain (visible))
    {
        chain->isChainDirty = false;

        if (const auto name = file.getFileNameWithoutExtension(); name.isNotEmpty())
            UpdatePresetLabelText (visible, name, true);
    }
}

void PSFxContainer::CopyHeaderValues (const juce::ValueTree& header, int sourceChain, int destinationChain)
{
    auto* module = GetModuleSection();
    auto* panel = GetPanel();
    // Header controls are grouped by label slot, not by chain index: with 2 chains, chain 0 uses
    // slot 0 and chain 1 uses slot 3. The saved chain's slot is worked out from the present number
    // of chains.
    const int source = GetLabelSlot (sourceChain, GetNumChains());
    const int destination = GetLabelSlot (destinationChain, GetNumChains());

    if (module == nullptr || panel == nullptr || source < 0 || destination < 0)
        return;

    // All pairs are gathered before any value is loaded, so one missing control means that none
    // changes. The references are weak in case loading one control removes another.
    std::vector<std::pair<juce::WeakReference<PSComponent>, juce::WeakReference<PSComponent>>> pairs;

    for (int k = 0; k < numHeaderControlsPerChain; ++k)
    {
        auto from = panel->GetPSComponent (module->GetHeaderControl (source, k));
        auto to = panel->GetPSComponent (module->GetHeaderControl (destination, k));

        if (from == nullptr || to == nullptr)
            return;

        pairs.emplace_back (from, to);
    }

    // Each control of the destination takes the value that its counterpart had when the file was saved.
    for (const auto& [from, to] : pairs)
    {
        if (from == nullptr || to == nullptr)
            continue;

        // During the load the control bears its counterpart's name, so that it picks up the
        // counterpart's entry in header. Its own name is copied beforehand and must be put back,
        // or later lookups by name would miss it; the test covers a control that went away during
        // its load.
        const auto ownName = to->GetName();
        to->SetName (from->GetName());
        to->LoadFromPresetTree (header);

        if (to != nullptr)
            to->SetName (ownName);
    }
}

//======================================================================================================================
void PSFxContainer::OnSaveEffectPresetRequested (PSComponent*)
{
    const int maxLength = maxPathLength - GetEffectChainFolder().getFullPathName().length();
    saveChainDialog->showGetTextBox (saveDialogId, SafeMsgDialog::questionIcon, "Save Effect Chain As...",
                                     "Save the currently selected effect chain.", {}, {}, "Save", maxLength,
                                     allowedNameCharacters);
}

bool PSFxContainer::OnSafeMsgButtonClicked (const juce::String& dialogId, int code, const juce::var& value)
{
    if (dialogId == saveDialogId && code == SafeMsgDialog::ok)
    {
        // The name is joined to the folder literally, so "..", "~" or a slash cannot lead out of it.
        const auto name = saveChainDialog->GetTextResult();
        // The text from the last dot on is dropped: "Lead.fxc" becomes "Lead" and gets its
        // extension back below, while ".fxc" leaves nothing and ends without a save.
        const auto stem = name.containsChar ('.') ? name.upToLastOccurrenceOf (".", false, false) : name;

        if (stem.isEmpty())
            return true;

        const auto file = LiteralChild (GetEffectChainFolder(), stem + chainPresetExtension);

        // The full path travels with the question and comes back as value, so no member has to
        // remember the file.
        if (file.existsAsFile())
            overwriteChainDialog->showOkCancelBox (overwriteDialogId, SafeMsgDialog::warningIcon, "Overwrite File?",
                                                   "The effect chain preset file called '" + stem
                                                       + "' already exists. Do you want to overwrite it?",
                                                   "Yes", "No", file.getFullPathName());
        else
            SavePresetChain (file);
    }
    else if (dialogId == overwriteDialogId && code == SafeMsgDialog::ok)
    {
        SavePresetChain (juce::File (value.toString()));
    }

    return true;
}

bool PSFxContainer::SavePresetChain (const juce::File& file)
{
    juce::ValueTree tree (fileType);
    SaveToPresetTree (tree);

    // Written beside the old file and then put in its place, so that a failure leaves the old one whole.
    if (const auto result = ReplaceFile (file, ValueTreeToBytes (tree)); result.failed())
    {
        Log ("PSFxContainer::SavePresetChain: could not write " + file.getFullPathName() + ": "
             + result.getErrorMessage());

        // Told once the box whose answer asked for the save has closed, since that closing would take this one along.
        juce::MessageManager::callAsync (
            [container = juce::Component::SafePointer<PSFxContainer> (this), stem = file.getFileNameWithoutExtension()]
            {
                // The section can be deleted before this message runs, hence the SafePointer. The
                // sentence is translated with NAME still in it and the name is put in afterwards,
                // so one translation serves every file; at most 120 characters of the name are
                // shown.
                if (container != nullptr)
                    container->overwriteChainDialog->showMessageBox (
                        chainSaveFailedDialogId, SafeMsgDialog::warningIcon,
                        juce::translate ("Could Not Save Effect Chain"),
                        juce::translate ("The effect chain preset 'NAME' could not be saved: the disk may be full "
                                         "or read-only.")
                            .replace ("NAME", stem.substring (0, maxShownNameLength)));
            });

        return false;
    }

    if (auto* chain = GetChain (GetVisibleChain()))
    {
        chain->isChainDirty = false;
        UpdatePresetLabelText (GetVisibleChain(), file.getFileNameWithoutExtension(), true);
    }

    return true;
}
