#pragma once

#include <juce_graphics/juce_graphics.h>

/** Draws an opaque picture at whole pixels as the framework's software renderer does, to the same pixels, but row by
    row rather than pixel by pixel through its general edge-table filler, which turns each pixel of a picture without
    alpha into one with it on its own: a picture that fills an area many times a second costs several times more to
    convert that way than to copy. Message thread.
*/
namespace OpaqueBlit
{
/** The picture's top left at that place of the context. False, having drawn nothing, for any case it does not cover:
    another renderer, a transform other than a move by whole pixels, transparency, a clip other than rectangles, or a
    picture with alpha; the caller then draws it as usual. */
bool Draw (juce::Graphics& g, const juce::Image& picture, juce::Point<int> place);
}
