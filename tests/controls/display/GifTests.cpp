/*
 * Runs GIF bytes through the decoder and compares the pictures that come out. The input is a
 * sample file, tiny files put together from hex blocks, and cut or randomly damaged copies of the
 * sample. The first two kinds are checked pixel by pixel, while for the damaged ones it is enough
 * that decoding ends.
 */
#include "InstanceTest.h"
#include "SampleGif.h"

#include "controls/display/GifDecoder.h"

namespace
{
juce::Array<juce::Image> Decode (const juce::MemoryBlock& bytes)
{
    // The stream reads the caller's bytes without copying them, which holds because decoding is
    // over before this returns.
    juce::MemoryInputStream stream (bytes, false);
    juce::Array<juce::Image> images;
    GifDecoder (stream).Decode (images);
    return images;
}

/** A screen of 2 by 1 whose colours are red and blue, followed by the blocks. */
juce::MemoryBlock TinyGif (const juce::String& blocks)
{
    juce::MemoryBlock bytes;
    // Spaces are skipped when the hex is read, so they only group the digits, and blocks can be
    // joined as strings.
    bytes.loadFromHexString ("474946383961 0200 0100 80 00 00 ff0000 0000ff" + blocks);
    return bytes;
}
}

TEST (Gif, AnotherProgramsFileDecodesToItsPixels)
{
    const auto images = Decode (SampleGif());
    ASSERT_EQ (images.size(), 3);

    for (int y = 0; y < 27; ++y)
    {
        for (int x = 0; x < 40; ++x)
        {
            const bool inPatch = juce::Rectangle (8, 4, 5, 3).contains (x, y);
            ASSERT_EQ (images[0].getPixelAt (x, y), GifNoiseAt (x, y));
            ASSERT_EQ (images[1].getPixelAt (x, y), inPatch ? juce::Colours::blue : GifNoiseAt (x, y));
            ASSERT_EQ (images[2].getPixelAt (x, y), y < 20 ? juce::Colours::white : juce::Colour());
        }
    }
}

TEST (Gif, ABadImageIsPassedOverAndTheNextIsStillRead)
{
    const juce::String redThenBlue ("2c 0000 0000 0200 0100 00 02 02 440a 00");

    for (const auto* bad : { "2c 0000 0000 0000 0100 00 02 02 2c3b 00",   // No width.
                             "2c 0000 0000 ffff ffff 00 02 02 2c3b 00",   // 17 gigabytes.
                             "2c 0000 0000 0200 0100 00 0c 02 2c3b 00" }) // Codes too long for the table.
    {
        const auto images = Decode (TinyGif (bad + redThenBlue));
        // A bad image leaves no empty entry behind, so the good one that follows is the only
        // picture.
        ASSERT_EQ (images.size(), 1) << bad;
        EXPECT_EQ (images[0].getPixelAt (1, 0), juce::Colours::blue);
    }

    // The end code comes after one pixel, and the sub-block after it looks like a trailer.
    const auto images = Decode (TinyGif ("2c 0000 0000 0200 0100 00 02 02 4403 01 3b 00" + redThenBlue));
    ASSERT_EQ (images.size(), 2);
    EXPECT_EQ (images[0].getPixelAt (0, 0), juce::Colours::red);
    // The pixel that the data never reached stays transparent.
    EXPECT_EQ (images[0].getPixelAt (1, 0), juce::Colour());
}

// The address sanitizer is the judge of most of this.
TEST (Gif, CutAndCorruptedFilesEndCleanly)
{
    const auto whole = SampleGif();
    int numImagesSoFar = 0;

    for (size_t size = 0; size < whole.getSize(); ++size)
    {
        // Each prefix is copied to a block of exactly its size, so a read past the cut leaves the
        // allocation.
        const int numImages = Decode ({ whole.getData(), size }).size();
        // Compares with the count of the prefix one byte shorter and then stores the new one: more
        // bytes may never give fewer pictures.
        ASSERT_GE (numImages, std::exchange (numImagesSoFar, numImages)) << size;
    }

    // The fixed seed makes every run damage the same bytes, so a failure can be repeated.
    juce::Random random (8);

    for (int round = 0; round < 2000; ++round)
    {
        auto damaged = whole;

        // Picks one to four positions, depending on the round. A position may come up twice or get
        // its old value back.
        for (int i = 0; i <= round % 4; ++i)
            damaged[random.nextInt ((int) whole.getSize())] = (char) random.nextInt (256);

        Decode (damaged);
    }
}
