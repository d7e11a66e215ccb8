/*
 * Turns components and images into pixels and PNG bytes that tests can compare.
 */
#include "Pictures.h"

juce::Image Snapshot (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds());
}

juce::Colour PixelOf (juce::Component& component, int x, int y)
{
    // Each call paints the whole component, so take one Snapshot to read many pixels.
    return Snapshot (component).getPixelAt (x, y);
}

bool SamePixels (const juce::Image& a, const juce::Image& b)
{
    // Comparing the encoded files makes the image size count as well as the colours.
    return ToPng (a) == ToPng (b);
}

int CountPixels (const juce::Image& image, juce::Colour colour)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += pixels.getPixelColour (x, y) == colour ? 1 : 0;

    return count;
}

juce::MemoryBlock ToPng (const juce::Image& image)
{
    juce::MemoryOutputStream stream;
    juce::PNGImageFormat().writeImageToStream (image, stream);
    return stream.getMemoryBlock();
}

juce::MemoryBlock Png (int width, int height, juce::Colour colour, juce::Rectangle<int> area)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    // The image starts out transparent and only this rectangle is filled: { 2, 2, 3, 3 } colours
    // nine pixels.
    image.clear (area.isEmpty() ? image.getBounds() : area, colour);
    return ToPng (image);
}
