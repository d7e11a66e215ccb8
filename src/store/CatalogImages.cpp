/*
 * Finds product pictures on disk and asks the client for those it lacks. GetImage reads the file
 * that StoreImage wrote from received bytes, and both take the path from GetImageFile, so one
 * naming check covers reading and writing.
 */
#include "store/Catalog.h"

#include "online/PSInternet.h"
#include "support/OutsideFile.h"
#include "support/SafeFile.h"
#include "support/SafeImage.h"
#include "support/SafeNames.h"

namespace
{
/** Far above any product picture of the store. */
constexpr size_t mostImageFileBytes = size_t { 64 } << 20;

juce::Image LoadThroughCache (const juce::File& file)
{
    auto image = juce::ImageCache::getFromHashCode (file.hashCode64());

    if (const auto bytes = image.isNull() ? ReadOutsideFile (file, mostImageFileBytes) : std::nullopt)
    {
        image = DecodeImage (bytes->getData(), bytes->getSize());
        juce::ImageCache::addImageToCache (image, file.hashCode64());
    }

    return image;
}
}

juce::File Catalog::GetImageFile (const juce::String& imageID) const
{
    const juce::ScopedLock lock (*this);
    // An ID that is not a plain file name gives an empty File, which never exists.
    return IsPlainFileName (imageID) ? LiteralChild (imagesFolder, imageID + ".png") : juce::File();
}

bool Catalog::GetImage (const juce::String& imageID, juce::Image& image, bool onlyCheckExists, bool)
{
    if (const auto file = GetImageFile (imageID); file.existsAsFile())
    {
        if (! onlyCheckExists)
            image = LoadThroughCache (file);

        // A file that exists but does not decode falls through to a new download.
        if (onlyCheckExists || image.isValid())
            return true;
    }

    client.DownloadImage (imageID);
    return false;
}

bool Catalog::StoreImage (const juce::String& imageID, std::string_view data)
{
    const auto image = DecodeImage (data.data(), data.size());

    const auto write = [&] (juce::OutputStream& output)
    {
        // PNG data is stored byte for byte; any other format that decoded is written as JPEG under
        // the same .png name.
        return HasPngSignature (data.data(), data.size()) ? output.write (data.data(), data.size())
                                                          : juce::JPEGImageFormat().writeImageToStream (image, output);
    };

    // Decoding comes first, so data that is no image never replaces a stored picture.
    return image.isValid() && ReplaceFile (GetImageFile (imageID), write).wasOk();
}
