#include "gui/GuiManager.h"

#include "app/PSCore.h"
#include "gui/ArchiveChecker.h"
#include "gui/CollectionImporter.h"
#include "gui/SafeDialogManager.h"
#include "presets/PresetDB.h"
#include "presets/PresetFiles.h"
#include "presets/PresetManager.h"
#include "settings/PSPrefs.h"
#include "support/BoundedValueTree.h"
#include "support/Log.h"

#include <ModuleNotifications.h>

namespace
{
constexpr auto zipExtension = ".zip";
}

bool GuiManager::isInterestedInFileDrag (const juce::StringArray& files)
{
    const auto presetExtension = "." + presetManager->presetDB.presetExtension;

    for (const auto& path : files)
    {
        const auto extension = juce::File (path).getFileExtension();

        if (extension == presetExtension || extension == zipExtension || dropFileExtensions.contains (extension, true))
            return true;
    }

    return false;
}

void GuiManager::filesDropped (const juce::StringArray& files, int, int)
{
    Log (juce::String (files.size()) + " file(s) dropped.");

    // A drop made while an archive of an earlier one is checked waits for it, so that the user meets their answers in
    // the order of the files.
    droppedFilesWaiting.push_back ({ files });

    if (droppedFilesWaiting.size() == 1)
        HandleDroppedFiles();
}

void GuiManager::HandleDroppedFiles()
{
    const auto presetExtension = "." + presetManager->presetDB.presetExtension;

    while (! bShuttingDown && ! droppedFilesWaiting.empty())
    {
        auto& drop = droppedFilesWaiting.front();
        bool finished = false;

        while (! finished && drop.next < drop.files.size())
        {
            const int number = ++drop.next;
            const juce::File file (drop.files[number - 1]);
            const auto extension = file.getFileExtension();
            Log ("Dropped file #" + juce::String (number) + ": " + file.getFullPathName());

            // As for a file named on the command line: a link to a device or a pipe would be read without end.
            if (! IsExistingFile (file.getFullPathName()))
            {
                Log ("Not a regular file: " + file.getFullPathName());
                continue;
            }

            if (extension.equalsIgnoreCase (presetExtension))
            {
                if ((finished = DropPresetFile (file)))
                    continue;
            }
            else if (extension.equalsIgnoreCase (zipExtension))
            {
                // The rest of the drop goes on once the archive has been answered.
                return CheckDroppedArchive (file);
            }

            finished = DropModuleFile (file);
        }

        droppedFilesWaiting.pop_front();
    }
}

void GuiManager::CheckDroppedArchive (const juce::File& file)
{
    // A million entries take most of a second to read; the window goes on answering meanwhile.
    if (archiveChecker == nullptr)
        archiveChecker = std::make_unique<ArchiveChecker>();

    const auto answer = [this, file] (const ArchiveChecker::Verdict& verdict)
    {
        // An answer that came while a box was open waits for it, as an import's does.
        importAnswersWaiting.push_back (
            [this, file, verdict]
            {
                if (! AnswerDroppedArchive (file, verdict) || DropModuleFile (file))
                    droppedFilesWaiting.pop_front();

                HandleDroppedFiles();
            });

        GiveWaitingImportAnswers();
    };

    archiveChecker->Check (file, "." + presetManager->presetDB.presetExtension,
                           juce::File (presetManager->presetDB.GetUserPresetRoot()), answer);
}

bool GuiManager::DropPresetFile (const juce::File& file)
{
    const auto& path = file.getFullPathName();
    Log ("GuiManager::OnLoadFile -> " + path);

    const auto& current = presetManager->curPreset;
    const auto savePath =
        current.location.isEmpty()
            ? juce::String()
            : PresetManager::GetFilePathForSave (current.collection, current.category, current.name, false);
    const bool atRisk = bPresetDirty || (savePath.isNotEmpty() && PresetDB::HasFactoryPreset (savePath));

    if (atRisk && PSPrefs::get()->bAskToSave)
    {
        msgBox->showYesNoCancelBox (
            "droppedPresetFile", SafeMsgDialog::questionIcon, juce::translate ("Save Your Changes?"),
            juce::translate ("Would you like to save your changes before proceeding?"), {}, {}, {}, path);
        return true;
    }

    if (file.getFileExtension() != "." + presetManager->presetDB.presetExtension || ! LoadDroppedPreset (path))
        return false;

    if (! path.containsIgnoreCase (presetManager->presetDB.GetUserPresetRoot())
        && ! path.containsIgnoreCase (PresetDB::GetFactoryPresetFolder()))
        presetManager->DoSaveWindow();

    return true;
}

bool GuiManager::LoadDroppedPreset (const juce::String& path)
{
    // Read first: a file that is no preset must not cost the user the sound they have.
    const auto tree = juce::File::isAbsolutePath (path) ? ReadValueTree (juce::File (path)) : juce::ValueTree();

    if (! tree.isValid() || ! tree.getChildWithName ("pd").isValid())
    {
        Log ("Not a preset: " + path);
        return false;
    }

    presetManager->ClearPreset();
    bIgnoreNextUndoChange = false;
    SetPresetDirty (false);
    return presetManager->LoadPreset (path, true);
}

bool GuiManager::AnswerDroppedArchive (const juce::File& file, const ArchiveChecker::Verdict& check)
{
    if (check.reason.isNotEmpty())
    {
        msgBox->showMessageBox ("wrongZipFile", SafeMsgDialog::warningIcon,
                                juce::translate ("Unable to import presets!"), check.reason);
        return false;
    }

    droppedPresetPath = file.getFullPathName();
    msgBox->showGetTextBox ("importPresetName", SafeMsgDialog::questionIcon,
                            juce::translate ("Import Preset Collection?"),
                            "Import this collection of " + juce::String (check.numPresets) + " presets?",
                            check.proposedName, check.proposedName, "Import");
    return true;
}

void GuiManager::ImportDroppedCollection (const juce::String& typedName)
{
    const auto name = juce::File::createLegalFileName (typedName);

    const auto show = [this, name] (bool imported)
    {
        if (! imported)
            return msgBox->showMessageBox ("errorImporting", SafeMsgDialog::warningIcon,
                                           juce::translate ("Presets Were Not Imported From Zip File!"),
                                           juce::translate ("There was a problem importing the presets from the zip "
                                                            "file. Ensure they are in the correct folder structure!"));

        presetManager->SetCollection (name);
    };

    // These would import into the preset root itself, or above it.
    if (name.isEmpty() || name == "." || name == "..")
        return show (false);

    // The import ends whenever it ends; a question that is open then keeps its place, and the answer waits for it.
    const auto answer = [this, show] (bool imported)
    {
        importAnswersWaiting.push_back ([show, imported] { show (imported); });
        GiveWaitingImportAnswers();
    };

    // Tens of thousands of presets take a while to write; the window goes on answering meanwhile.
    if (collectionImporter == nullptr)
        collectionImporter = std::make_unique<CollectionImporter> (presetManager->presetDB);

    collectionImporter->Import (juce::File (droppedPresetPath), name, answer);
}

void GuiManager::GiveWaitingImportAnswers()
{
    // Each may open a box of its own, which the next waits for.
    while (! bShuttingDown && ! importAnswersWaiting.empty() && SafeDialogManager::get()->modalDialogs.isEmpty())
    {
        const auto give = std::move (importAnswersWaiting.front());
        importAnswersWaiting.pop_front();
        give();
    }
}

bool GuiManager::DropModuleFile (const juce::File& file)
{
    if (! dropFileExtensions.contains (file.getFileExtension(), true) || core.GetModule() == nullptr)
        return false;

    auto path = file.getFullPathName().toStdString();
    core.SendModuleMessage (ModuleNotifications::fileDropped, { .data = path.data() });
    return true;
}
