/*
 * Carries the waveform cache over from one run to the next and keeps the list of playing sounds in
 * step with the mixer's inputs. The constructor reads the cache file and the destructor replaces
 * it. Adding and removing hold the playing lock over both list and mixer, so that no other holder
 * of that lock sees one changed without the other.
 */
#include "controls/display/sound/PSSoundManager.h"

#include "controls/display/sound/PSSound.h"
#include "settings/PSPrefs.h"
#include "support/OutsideFile.h"
#include "support/SafeFile.h"

PSSoundManager::PSSoundManager()
{
    formats.registerBasicFormats();

    // The cache holds a few hundred small pictures of sounds; anything else in its place is not read.
    constexpr size_t mostCacheBytes = size_t { 64 } << 20;

    if (const auto bytes = ReadOutsideFile (juce::File (GetThumbnailCacheFileLocation()), mostCacheBytes))
    {
        // The stream reads the bytes in place, so they have to outlive it.
        juce::MemoryInputStream stream (*bytes, false);
        thumbnailCache.readFromStream (stream);
    }
}

PSSoundManager::~PSSoundManager()
{
    const juce::File file (GetThumbnailCacheFileLocation());

    // A missing folder is not created, and the cache is then dropped.
    if (! file.getParentDirectory().isDirectory())
        return;

    // Waveforms that were not saved are only worked out again.
    std::ignore = ReplaceFile (file,
                               [this] (juce::OutputStream& stream)
                               {
                                   thumbnailCache.writeToStream (stream);
                                   return true;
                               });
}

juce::String PSSoundManager::GetThumbnailCacheFileLocation()
{
    const auto& prefs = *PSPrefs::get();
    return prefs.GetUserApplicationFolder ("Cache", prefs.ShouldUseCommonMachineLevelArea()) + "/PSSoundsThumb.db";
}

void PSSoundManager::AddPlaying (PSSound& sound)
{
    const juce::ScopedLock scope (GetPlayingLock());

    // Adding a sound twice leaves one mixer input; false keeps the mixer from deleting it.
    if (playing.addIfNotAlreadyThere (&sound))
        addInputSource (&sound, false);
}

bool PSSoundManager::RemovePlaying (PSSound& sound)
{
    const juce::ScopedLock scope (GetPlayingLock());

    if (! IsPlaying (sound))
        return false;

    removeInputSource (&sound);
    playing.removeFirstMatchingValue (&sound);
    return true;
}
