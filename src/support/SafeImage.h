#pragma once

#include <juce_graphics/juce_graphics.h>

/** Decodes a PNG or JPEG image that cannot be trusted. Anything else, or a damaged or huge one, gives a null image.

    With the system's codecs the framework's own loaders crash on a damaged file, so that the codec is asked first.
*/
juce::Image DecodeImage (const void* data, size_t size);

bool HasPngSignature (const void* data, size_t size);
