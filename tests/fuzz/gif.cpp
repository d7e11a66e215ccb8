// The pictures that a module's resources or a module's own calls hand to an image control.
#include "FuzzSupport.h"

#include "controls/display/GifDecoder.h"

#include <SampleGif.h>

void WriteSeeds (const juce::File& folder)
{
    WriteSeed (folder, "sample.gif", SampleGif());
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (! GifDecoder::IsGif (data, size))
        return 0;

    juce::MemoryInputStream stream (data, size, false);
    juce::Array<juce::Image> images;
    GifDecoder (stream).Decode (images);

    // Each picture is drawn, as the image control does.
    juce::Image canvas (juce::Image::ARGB, 8, 8, true);
    juce::Graphics g (canvas);

    for (const auto& image : images)
        if (image.isValid())
            g.drawImageAt (image, 0, 0);

    return 0;
}
