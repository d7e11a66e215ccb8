/*
 * Reads a GIF from its stream block by block and turns each picture into an ARGB image. Decode
 * checks the header and loops over the blocks; ReadImage sets up one picture, and ReadPixels pulls
 * colour indices from readLZWByte, which gets its codes from getCode, which draws bytes from
 * ReadSubBlock. The finished flag ends a run of sub-blocks and has to be set afresh before the
 * next run. ReservePixels must agree before any memory is taken for a picture.
 */
#include "controls/display/GifDecoder.h"

#include "support/Log.h"

#include <span>

namespace
{
constexpr juce::uint8 extensionIntroducer = 0x21;
constexpr juce::uint8 imageIntroducer = 0x2c;
constexpr juce::uint8 trailer = 0x3b;
constexpr juce::uint8 graphicControlLabel = 0xf9;
constexpr int hasColourTableFlag = 0x80;
constexpr int interlacedFlag = 0x40;

// A few bytes can ask for a picture of any size, and for any number of copies of it.
constexpr juce::int64 mostPixelsInAnImage = 4096 * 4096;
// Comes to 134,217,728 pixels for all pictures of one file together.
constexpr juce::int64 mostPixelsInAll = 8 * mostPixelsInAnImage;

struct Pass
{
    int firstRow, step;
};

constexpr std::array plainPasses { Pass { 0, 1 } };
// Interlaced rows are stored in four passes. For a picture 8 rows high the order is 0, 4, 2, 6, 1,
// 3, 5, 7.
constexpr std::array interlacedPasses { Pass { 0, 8 }, Pass { 4, 8 }, Pass { 2, 4 }, Pass { 1, 2 } };

// Low byte first: 0x2c, 0x01 gives 44 + 256 = 300.
int WordAt (const juce::uint8* bytes)
{
    return bytes[0] | bytes[1] << 8;
}
}

juce::Image GifDecoder::DecodeFirst (const void* data, size_t size)
{
    // The stream reads the caller's memory without copying it, which is enough because it ends
    // with this call.
    juce::MemoryInputStream stream (data, size, false);
    juce::Array<juce::Image> images;
    GifDecoder (stream).Decode (images);

    for (const auto& image : images)
        if (image.isValid())
            return image;

    return {};
}

bool GifDecoder::Decode (juce::Array<juce::Image>& images)
{
    juce::uint8 header[13];
    input.setPosition (0);

    if (! Read (header, sizeof (header))
        || (std::memcmp (header, "GIF87a", 6) != 0 && std::memcmp (header, "GIF89a", 6) != 0))
        return false;

    screen = { WordAt (header + 6), WordAt (header + 8) };

    if (screen.isEmpty())
        return false;

    globalColours = ReadColourTable (header[10]);
    juce::Image previous;

    // Bytes that introduce nothing known are passed over one at a time. Data that ends without a
    // trailer just ends the loop, and what was decoded so far is kept.
    for (juce::uint8 introducer = 0; Read (&introducer, 1) && introducer != trailer;)
    {
        if (introducer == extensionIntroducer)
            ReadExtension();
        else if (introducer == imageIntroducer)
            if (const auto image = ReadImage (previous))
                images.add (previous = *image);
    }

    return true;
}

GifDecoder::ColourTable GifDecoder::ReadColourTable (int flags)
{
    // The low three bits give the size: 0 stands for 2 colours, 7 for 256. If the data ends early
    // the table stays shorter, and ReadPixels stops at the first index beyond it.
    const size_t size = (flags & hasColourTableFlag) != 0 ? 2u << (flags & 7) : 0;
    ColourTable colours;

    for (juce::uint8 rgb[3]; colours.size() < size && Read (rgb, sizeof (rgb));)
        colours.emplace_back (0xff, rgb[0], rgb[1], rgb[2]);

    return colours;
}

bool GifDecoder::ReadSubBlock()
{
    juce::uint8 size = 0;
    // Once finished is set, nothing more is read from the stream. A size of 0 is the regular end
    // of a run; the largest size, 255, just fits the block.
    finished = finished || ! Read (&size, 1) || size == 0 || ! Read (block.data(), size);
    blockSize = finished ? 0 : size;
    blockPosition = 0;
    return ! finished;
}

void GifDecoder::SkipSubBlocks()
{
    while (ReadSubBlock())
        continue;
}

void GifDecoder::ReadExtension()
{
    juce::uint8 label = 0;
    finished = ! Read (&label, 1);

    // The length check makes sure that block[3] was filled by this sub-block and is not left from
    // an earlier one.
    if (label == graphicControlLabel && ReadSubBlock() && blockSize > 3 && (block[0] & 1) != 0)
        transparentIndex = block[3];

    SkipSubBlocks();
}

std::optional<juce::Image> GifDecoder::ReadImage (const juce::Image& previous)
{
    juce::uint8 descriptor[9];

    if (! Read (descriptor, sizeof (descriptor)))
        return {};

    const juce::Rectangle area (WordAt (descriptor), WordAt (descriptor + 2), WordAt (descriptor + 4),
                                WordAt (descriptor + 6));
    const int flags = descriptor[8];
    const auto colours = (flags & hasColourTableFlag) != 0 ? ReadColourTable (flags) : globalColours;

    juce::uint8 smallestCode = 0;
    finished = ! Read (&smallestCode, 1);

    // A picture drawn over the one before it is kept as a whole screen, whatever part of it it covers, and is decoded
    // whole first, so it counts as the larger of the two. One that covers part of the screen with nothing before it to
    // be drawn over is kept as an empty entry: it is not decoded, and costs nothing.
    const bool keepsNothing = area != screen && previous.isNull();
    const auto kept = keepsNothing ? juce::Rectangle<int>() : area != screen ? screen : area;

    // The limit on smallestCode keeps the first code size, one bit more, within 12 bits and so the
    // codes within the tables. The sub-blocks are skipped even for a refused picture, so that
    // Decode goes on at the next block.
    if (finished || smallestCode >= largestCodeSize || ! ReservePixels (area, kept))
    {
        SkipSubBlocks();
        return {};
    }

    if (keepsNothing)
    {
        SkipSubBlocks();
        return juce::Image();
    }

    minimumCodeSize = smallestCode;
    // Bits left over from the picture before would otherwise be read as the first codes of this
    // one.
    blockSize = blockPosition = numBits = 0;
    bits = 0;
    ResetCodeTable();

    // Starts out cleared, so transparent pixels and those that damaged data never reaches stay
    // transparent.
    juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    image.getProperties()->set ("originalImageHadAlpha", transparentIndex.has_value());
    ReadPixels (image, colours, (flags & interlacedFlag) != 0);
    SkipSubBlocks();

    return area == screen ? image : Compose (previous, image, area.getPosition());
}

bool GifDecoder::ReservePixels (juce::Rectangle<int> area, juce::Rectangle<int> kept)
{
    // Multiplied in 64 bits, because two sides of 65535 give 4,294,836,225, too much for an int.
    const auto pixels = (juce::int64) area.getWidth() * area.getHeight();
    // A patch of 10 by 10 on a screen of 1000 by 1000 costs 1,000,000 pixels, since Compose makes
    // a full copy of the screen for it.
    const auto cost = kept.isEmpty() ? 0 : std::max (pixels, (juce::int64) kept.getWidth() * kept.getHeight());

    if (pixels == 0 || pixels > mostPixelsInAnImage)
        return false;

    if (pixelsDecoded + cost > mostPixelsInAll)
    {
        if (! wasCut)
            Log ("GIF animation cut after " + juce::String (numPictures) + " pictures: the rest would take more than "
                 + juce::String (mostPixelsInAll) + " pixels");

        wasCut = true;
        return false;
    }

    pixelsDecoded += cost;
    ++numPictures;
    return true;
}

void GifDecoder::ReadPixels (juce::Image& image, const ColourTable& colours, bool interlaced)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    for (const auto pass : interlaced ? std::span<const Pass> (interlacedPasses) : std::span<const Pass> (plainPasses))
    {
        for (int y = pass.firstRow; y < pixels.height; y += pass.step)
        {
            for (int x = 0; x < pixels.width; ++x)
            {
                const int index = readLZWByte();

                if (index == transparentIndex)
                    continue;

                // Also catches endOfImage, which is negative. The rows decoded up to then remain
                // in the image.
                if (! juce::isPositiveAndBelow (index, colours.size()))
                    return;

                *reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y)) = colours[(size_t) index];
            }
        }
    }
}

std::optional<juce::Image> GifDecoder::Compose (const juce::Image& previous, const juce::Image& patch,
                                                juce::Point<int> position)
{
    if (previous.isNull())
        return juce::Image();

    // An Image shares its pixels when copied, so drawing straight onto the previous one would
    // change the picture already in the list.
    auto canvas = previous.createCopy();
    juce::Graphics (canvas).drawImageAt (patch, position.x, position.y);
    return canvas;
}

// With a minimum size of 8, codes start at 9 bits, 256 clears the table, 257 ends the picture and
// 258 is the first free code. Old table entries can stay, as PushString refuses codes not yet
// defined again.
void GifDecoder::ResetCodeTable()
{
    codeSize = minimumCodeSize + 1;
    clearCode = 1 << minimumCodeSize;
    nextFreeCode = clearCode + 2;
    oldCode.reset();
    stack.clear();
}

/** Pushes the code's colour indices, the last first. False for a code that has none. */
bool GifDecoder::PushString (int code)
{
    // Each entry's prefix is an earlier code, so a chain that starts at a known one ends within the table.
    if (code >= nextFreeCode)
        return false;

    // Follows the chain from the last index to the first, so popping yields them in picture order.
    // If code 6 has prefix 1 and suffix 2, then 2 and 1 are pushed, and 1 comes off first.
    for (; code >= clearCode; code = prefixes[(size_t) code])
        stack.push_back (suffixes[(size_t) code]);

    stack.push_back (firstIndex = code);
    return true;
}

int GifDecoder::readLZWByte()
{
    while (stack.empty())
    {
        const int code = getCode (codeSize);

        if (code == endOfImage || code == clearCode + 1)
            return endOfImage;

        if (code == clearCode)
        {
            ResetCodeTable();
            continue;
        }

        // The code that is just being defined is the last string, and that string's first index again.
        const bool isBeingDefined = oldCode && code == nextFreeCode;

        // Pushed before the string, so that it comes off the stack after it.
        if (isBeingDefined)
            stack.push_back (firstIndex);

        if (! PushString (isBeingDefined ? *oldCode : code))
            return endOfImage;

        // The new entry is the last string plus the first index of the current one, which
        // PushString has just set. The first code after a clear has no last string and defines
        // nothing; a full table stays as it is until the next clear code.
        if (oldCode && nextFreeCode < numCodes)
        {
            prefixes[(size_t) nextFreeCode] = *oldCode;
            suffixes[(size_t) nextFreeCode] = firstIndex;

            // Codes get one bit longer as soon as the next free one no longer fits: at 3 bits,
            // when nextFreeCode reaches 8.
            if (++nextFreeCode >= 1 << codeSize && codeSize < largestCodeSize)
                ++codeSize;
        }

        oldCode = code;
    }

    const int index = stack.back();
    stack.pop_back();
    return index;
}

int GifDecoder::getCode (int size)
{
    // Codes are packed from the lowest bit up and may run across sub-blocks. For 9 bits from 0x00,
    // 0x01 the code is 256, and 7 bits remain for the next call. At most 11 bits are held before a
    // byte is added, so 32 are plenty.
    for (; numBits < size; numBits += 8)
    {
        if (blockPosition == blockSize && ! ReadSubBlock())
            return endOfImage;

        bits |= (juce::uint32) block[(size_t) blockPosition++] << numBits;
    }

    const auto code = (int) (bits & ((1u << size) - 1));
    bits >>= size;
    numBits -= size;
    return code;
}
