#include "store/Catalog.h"

#include "app/ModuleDataFile.h"
#include "online/StoreMessages.h"
#include "platform/CodeImage.h"
#include "presets/PresetDB.h"
#include "settings/PSPrefs.h"
#include "support/Log.h"
#include "support/PrivateFolder.h"
#include "support/SafeFile.h"
#include "support/SafeNames.h"
#include "support/ZipExtraction.h"

#include <fcntl.h>
#include <unistd.h>

namespace
{
/** Differs from every build, and unlike 0 does not say that no module is installed. */
constexpr int unknownRevision = -1;

bool Fail (const juce::String& reason)
{
    Log (reason);
    return false;
}

bool Copy (const juce::File& source, const juce::File& target)
{
    juce::FileInputStream input (source);

    const auto write = [&] (juce::OutputStream& output)
    { return input.openedOk() && output.writeFromInputStream (input, -1) == input.getTotalLength(); };

    return ReplaceFile (target, write).wasOk();
}

/** Copies only where the two are on different disks. */
bool Move (const juce::File& source, const juce::File& target)
{
    return RenameOver (source, target).wasOk() || Copy (source, target);
}

/** Waits until the file's bytes are on the disk. A file renamed over another has them written first, and that rename
    is made with the catalog's lock held, which the interface takes too: a downloaded build is written out before. */
bool WriteOut (const juce::File& file)
{
    const int descriptor = open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    const bool written = descriptor >= 0 && fdatasync (descriptor) == 0;

    if (descriptor >= 0)
        close (descriptor);

    return written;
}

juce::String LocalFileName (const juce::String& serverName, const juce::String& productID)
{
    const auto name = SafeFileName (serverName.replaceCharacter ('\\', '/').fromLastOccurrenceOf ("/", false, false));
    return name.isNotEmpty() ? name : productID;
}
}

juce::File Catalog::GetProductUnfinishedDownloadFile (const TCatItem& item, bool createFolder) const
{
    const juce::File folder (GetProductDownloadFolder (item.productID));

    if (folder == juce::File())
        return {};

    if (createFolder)
        folder.createDirectory();

    return folder.getChildFile (item.productID + "-" + juce::String (item.compatibleBuild) + ".unfinished");
}

bool Catalog::DeleteProductUnfinishedDownloadFile (const TCatItem& item) const
{
    if (const auto file = GetProductUnfinishedDownloadFile (item, false); file.exists())
    {
        if (! file.deleteFile())
            return false;

        Log ("Catalog::DeleteProductUnfinishedDownloadFile() -> Deleted unfinished download file for " + item.name);
    }

    // This removes a folder only when it is wholly empty.
    if (const juce::File folder (GetProductDownloadFolder (item.productID)); ! folder.isSymbolicLink())
        folder.deleteFile();

    return true;
}

bool Catalog::SaveProductFromDownloadFile (const TCatItem& item, bool zipped, const juce::String& fileName)
{
    AwaitCache();
    const bool installed = InstallDownload (item, zipped, fileName);

    // A refused download is of no more use than an installed one: the next attempt fetches it anew.
    DeleteProductUnfinishedDownloadFile (item);
    return installed;
}

// The lock is taken for the record only: the interface must be able to read the catalog while a big build is unpacked.
bool Catalog::InstallDownload (const TCatItem& item, bool zipped, const juce::String& fileName)
{
    const auto source = GetProductUnfinishedDownloadFile (item, true);

    if (source.getSize() == 0)
        return Fail ("Catalog::SaveProductFromDownloadFile: Does not exist or is 0 KB " + source.getFullPathName());

    if (juce::FileInputStream (source).failedToOpen())
        return Fail ("Catalog::SaveProductFromDownloadFile: Could not open file " + source.getFullPathName());

    if (TCatItem record; GetItemByID (item.productID, record) < 0)
        return Fail ("Not installing " + item.name + ": it is no longer in the catalog.");

    bool installed = false;

    if (item.productType == ProductTypes::presets)
        installed = InstallPresets (item, source);
    else if (item.productType == ProductTypes::plugins)
        installed = InstallModule (item, source, zipped);
    else
        installed = InstallFiles (item, source, zipped, fileName);

    WriteCatalog();
    return installed;
}

void Catalog::RecordInstallation (const TCatItem& item, const juce::File& installed)
{
    ChangeItem (item.productID,
                [&] (TCatItem& record)
                {
                    if (item.productType == ProductTypes::plugins && record.revisionNumber != item.compatibleBuild)
                        record.acquiredDate = juce::Time::getCurrentTime();

                    record.filePath = installed.getFullPathName();
                    record.revisionNumber = item.compatibleBuild;
                });
}

bool Catalog::InstallPresets (const TCatItem& item, const juce::File& source)
{
    const auto folderName = SafeFileName (item.name);

    if (folderName.isEmpty())
        return Fail ("No preset collection can be named " + item.name.quoted());

    const ZipArchive archive (source);

    if (! PresetDB::ImportFromStore (archive, item.name))
        return Fail ("Failed to import the presets of " + item.name);

    RecordInstallation (item, LiteralChild (PresetDB::GetFactoryPresetFolder(), folderName));
    return true;
}

bool Catalog::InstallModule (const TCatItem& item, const juce::File& source, bool zipped)
{
    const auto module = zipped ? UnzipModule (item, source) : source;
    const auto code = ModuleDataFile::FindCode (module);

    if (! code)
        return Fail ("The download of " + item.name + " is not a module data file.");

    // A build whose code does not even link must never take the place of one that plays. Only the code is copied
    // for that, and never into this process's memory, however big the build is.
    if (const auto checked = CodeImage::Check (module, *code); checked.failed())
        return Fail ("The download of " + item.name + " was refused: " + checked.getErrorMessage() + ".");

    const auto target = GetModuleDataFile();
    target.getParentDirectory().createDirectory();

    const PrivateFolder beside (target.getParentDirectory());
    const auto incoming = beside / "module";

    if (! (zipped ? Copy (module, incoming) : Move (module, incoming) && WriteOut (incoming))
        || ! CommitModule (item, incoming))
        return Fail ("Failed to write module to : " + target.getFullPathName());

    return true;
}

juce::File Catalog::UnzipModule (const TCatItem& item, const juce::File& source) const
{
    const ZipArchive archive (source);
    const juce::File cache (GetProductCacheFolder ("Plugins"));
    const auto check = CheckZip (archive, cache);

    const auto extracted = check.wasOk() && archive.getNumEntries() == 1 && IsSafeZipEntry (*archive.getEntry (0))
                               ? ResolveInside (cache, archive.getEntry (0)->filename)
                               : std::nullopt;

    if (! extracted)
        Log ("Bad zip file for product " + item.name + (check.failed() ? ": " + check.getErrorMessage() : ""));
    else if (ExtractZipEntry (archive, 0, *extracted).failed())
        Log ("Failed to unzip module to : " + extracted->getFullPathName());
    else
        return *extracted;

    return {};
}

bool Catalog::CommitModule (const TCatItem& item, const juce::File& checkedFile)
{
    const juce::ScopedLock lock (*this);
    const int installedRevision = GetPluginModuleInfo().revisionNumber;
    const bool isUpdate = installedRevision != 0 && moduleDataFile.existsAsFile();

    // A build that replaces the module data file at once stays until the new one has loaded; it keeps its place
    // until the new one is renamed over it, so that no moment leaves the place empty.
    const bool setAside = ! isUpdate && moduleDataFile.existsAsFile();

    if (setAside && KeepCopy (moduleDataFile, GetPreviousFile()).failed())
        return false;

    if (RenameOver (checkedFile, isUpdate ? GetUpdateFile() : moduleDataFile).failed())
    {
        if (setAside)
            GetPreviousFile().deleteFile();

        return false;
    }

    if (isUpdate)
    {
        revisionBeforeUpdate = revisionBeforeUpdate.value_or (installedRevision);
    }
    else
    {
        // An update that still waits is older than this.
        GetUpdateFile().deleteFile();
        revisionBeforeUpdate.reset();
    }

    RecordInstallation (item, moduleDataFile);
    sendActionMessage (isUpdate ? CATALOG_PLUGIN_UPDATED : CATALOG_PLUGIN_DOWNLOADED);
    return true;
}

bool Catalog::InstallFiles (const TCatItem& item, const juce::File& source, bool zipped, const juce::String& fileName)
{
    const juce::File folder (GetProductDownloadFolder (item.productID));
    const auto name = LocalFileName (fileName, item.productID);
    const auto installed = zipped ? folder : LiteralChild (folder, name);

    const PrivateFolder beside (folder.getParentDirectory());
    const auto incoming = beside / "new";

    const auto fill = [&]
    {
        if (! zipped)
            return Move (source, LiteralChild (incoming, name));

        const ZipArchive archive (source);
        return ExtractZip (archive, incoming).wasOk();
    };

    if (incoming == juce::File() || incoming.createDirectory().failed() || ! fill()
        || ReplaceFolder (folder, incoming).failed())
        return Fail ((zipped ? "Failed to unzip product to : " : "Failed to write product to : ")
                     + installed.getFullPathName());

    Log ("Wrote product file to " + installed.getFullPathName());
    RecordInstallation (item, installed);

    if (item.productType == ProductTypes::software)
        sendActionMessage (CATALOG_INSTALLER_DOWNLOADED);

    return true;
}

void Catalog::ReadyUpdatedPluginForLoadingIfAvailable()
{
    const juce::ScopedLock lock (*this);
    const auto update = GetUpdateFile();

    // Left so by a run of an earlier version that ended between setting the old build aside and putting the new one
    // in its place.
    if (! moduleDataFile.existsAsFile() && GetPreviousFile().existsAsFile())
        PutPreviousBack();

    if (! update.existsAsFile())
        return;

    Log ("Update found - initiating plugin replacement.");

    if (update.getSize() == 0)
    {
        Log ("Found update file of 0 kb.  Deleting and aborting the update.");
        DeleteAnyUpdateFiles();
        return;
    }

    // The build that it replaces stays until the update has loaded.
    const bool replaces = moduleDataFile.existsAsFile();
    const bool setAside = replaces && KeepCopy (moduleDataFile, GetPreviousFile()).wasOk();

    if ((setAside || ! replaces) && RenameOver (update, moduleDataFile).wasOk())
        return Log ("Updated plugin successfully replaced!");

    if (setAside)
        GetPreviousFile().deleteFile();

    Log ("Attempted to copy the update file and failed. Aborting the update.");
}

void Catalog::KeepLoadedModule()
{
    const juce::ScopedLock lock (*this);
    GetPreviousFile().deleteFile();

    if (! GetUpdateFile().existsAsFile())
        revisionBeforeUpdate.reset();
}

bool Catalog::PutPreviousBack()
{
    if (const auto moved = RenameOver (GetPreviousFile(), moduleDataFile); moved.failed())
    {
        Log ("The module's previous build could not be put back: " + moved.getErrorMessage());
        return false;
    }

    return true;
}

bool Catalog::RestorePreviousModule()
{
    const juce::ScopedLock lock (*this);

    if (! GetPreviousFile().existsAsFile() || ! PutPreviousBack())
        return false;

    Log ("The new build of the module did not load: the one before it is installed again.");
    RevertModuleRevision();
    return true;
}

void Catalog::DeleteAnyUpdateFiles()
{
    const juce::ScopedLock lock (*this);

    if (GetUpdateFile().existsAsFile() && GetUpdateFile().deleteFile())
        RevertModuleRevision();
}

void Catalog::RevertModuleRevision()
{
    const int revision = std::exchange (revisionBeforeUpdate, std::nullopt).value_or (unknownRevision);

    // A record that the cache file has yet to bring is changed when it comes, and never waited for here.
    if (IsCachePending()
        || ! ChangeItem (PSPrefs::get()->identity.moduleProductID,
                         [&] (auto& item) { item.revisionNumber = revision; }))
        revisionAfterCache = revision;
    else
        AskToWrite();
}
