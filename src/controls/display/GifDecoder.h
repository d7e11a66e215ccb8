#pragma once

#include <juce_graphics/juce_graphics.h>

/** Decodes every picture of a GIF that cannot be trusted. Delays and disposal methods are ignored. */
class GifDecoder
{
public:
    explicit GifDecoder (juce::InputStream& source) : input (source) {}

    static bool IsGif (const void* data, size_t size) { return size > 3 && std::memcmp (data, "GIF", 3) == 0; }

    /** Appends what there is, which for damaged data may be nothing, or end in a partial picture. False for no GIF.

        A picture that covers only part of the screen is drawn over the one before it, and is null if there is none.
    */
    bool Decode (juce::Array<juce::Image>& images);

    /** The first whole picture of a GIF, or a null image. The framework's own GIF reader must never see data from
        outside: it reads past its buffers on a file that is cut off. */
    static juce::Image DecodeFirst (const void* data, size_t size);

private:
    using ColourTable = std::vector<juce::PixelARGB>;

    static constexpr int largestCodeSize = 12;
    static constexpr int numCodes = 1 << largestCodeSize;
    static constexpr int endOfImage = -1;

    bool Read (void* bytes, int size) { return input.read (bytes, size) == size; }
    ColourTable ReadColourTable (int flags);
    bool ReadSubBlock();
    void SkipSubBlocks();
    void ReadExtension();

    std::optional<juce::Image> ReadImage (const juce::Image& previous);
    /** Counts a picture of that area against the budget by the area that is kept of it. */
    bool ReservePixels (juce::Rectangle<int> area, juce::Rectangle<int> kept);
    void ReadPixels (juce::Image& image, const ColourTable& colours, bool interlaced);
    std::optional<juce::Image> Compose (const juce::Image& previous, const juce::Image& patch,
                                        juce::Point<int> position);

    void ResetCodeTable();
    bool PushString (int code);
    int readLZWByte();
    int getCode (int size);

    juce::InputStream& input;
    juce::Rectangle<int> screen;
    ColourTable globalColours;
    std::optional<int> transparentIndex;
    juce::int64 pixelsDecoded = 0;
    int numPictures = 0;
    bool wasCut = false;

    std::array<juce::uint8, 255> block {};
    int blockSize = 0;
    int blockPosition = 0;
    bool finished = false; ///< The current run of sub-blocks has ended, or broken off.
    juce::uint32 bits = 0;
    int numBits = 0;

    int minimumCodeSize = 0;
    int codeSize = 0;
    int clearCode = 0;
    int nextFreeCode = 0;
    int firstIndex = 0;         ///< Of the last code's string.
    std::optional<int> oldCode; ///< None at the start and after a clear code.
    std::array<int, numCodes> prefixes {}, suffixes {};
    std::vector<int> stack;
};
