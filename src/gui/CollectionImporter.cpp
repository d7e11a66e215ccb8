/*
 * Queues database work so that imports and other jobs run one at a time, in the order requested.
 */
#include "gui/CollectionImporter.h"

#include "presets/PresetDB.h"
#include "support/ZipArchive.h"

CollectionImporter::CollectionImporter (PresetDB& db) : database (db) {}

void CollectionImporter::Import (const juce::File& archive, const juce::String& name, Answer answer)
{
    RunAfterImports (
        [this, archive, name]
        {
            // Opened inside the job, so the archive's directory is read away from the message
            // thread.
            const ZipArchive zip (archive);
            return database.ImportCollection (zip, name, false);
        },
        std::move (answer));
}

void CollectionImporter::RunAfterImports (std::function<bool()> work, Answer answer)
{
    imports.Run (std::move (work), std::move (answer));
}
