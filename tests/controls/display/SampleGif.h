/*
 * Supplies a small animated GIF as bytes, and the formula for the pixels of its first picture, so
 * a test can compare a decoded frame with computed colours instead of a stored image. Both
 * functions are inline, so several test sources can include them.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

/** Written by ImageMagick, interlaced, 40 by 27. Its pictures are GifNoiseAt all over; a patch of 10 by 3 at (8, 4)
    whose left half is blue and whose right half is transparent; and white above row 20, transparent below.
*/
inline juce::MemoryBlock SampleGif()
{
    juce::MemoryOutputStream bytes;
    /* The text is decoded straight into the stream, and the caller gets its own copy of the bytes. */
    juce::Base64::convertFromBase64 (bytes,
                                     "R0lGODlhKAAbAPQQAAD/AHCPAOAfAFCvAMA/ADDPAKBfABDvAIB/APAPAGCfANAvAEC/ALBPACDf"
                                     "AJBvAP///wAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAACH5BAAA"
                                     "AAAAIf8LTkVUU0NBUEUyLjADAQAAACH/C0ltYWdlTWFnaWNrDWdhbW1hPTAuNDU0NTUALAAAAAAo"
                                     "ABsAQAX+IBAIA1EYB5IoC9M4j0iaqMq6sFyeaaAMjILjAEgIFoSG4YHwAYVEI1LJdAaHOlpq1XrF"
                                     "RrsaF/ed8Zq/a/SYXKKfWGm7moYyEoYBoKE4EAIOCwgFAg93eXt9f4GDhYd6fH4JDgMIDQIHDAEG"
                                     "CwAFCg8Ek5WXmZudn6GjlpiPiX6AgoSGeJCKsY20iJEGBQQDAgEADw4NDAsKCQgHvb/Bw8XHycvN"
                                     "wMIPAg0IAw4JBA8KBQALBgEMB9nb3d/h4+Xn6dzexAUMAwoBCA8GDQQLAgkAHHBQ716+ff3+BRxY"
                                     "EJ8+BQ0ADDCQgAG2AggWOAhA4ABEiRQtCsCokaPHiBP+K+7zZQ2aMWTKmLF8RuzlNJnOrsVbB04c"
                                     "OXPotMlj5/NdUHXzCNpziNAfQIFKDerj53RhVKYLBmTdqrUr169ew4LlGuBAgwEJHhRYUPZs2rVt"
                                     "0apla1Yu3LpvFxxY8GDA3r5//fIVDHhw4MOGBzd4EGBAgQMJFixu/DjyZMeQJTPGbHlz5awDQose"
                                     "Tbq06dOiExwoMCDAgwYLVLN2DVt269exV9+urZs2X70DHgAXfiD48OPFiRtPjtzxgwQDGhwIsKDA"
                                     "8+jTq1+XTt06dO7av2cfK7Y8+fNd4+ZVP5f9Xbft8c5FXLg+4fv08Sv2nPnyZ//98dcZZZmhZuCB"
                                     "BoYBAAAh+QQBAAABACH/C0ltYWdlTWFnaWNrDWdhbW1hPTAuNDU0NTUALAgABAAKAAMAwAAA/wAA"
                                     "AAIIhB2ZhxoMXCgAIfkEAQAAAQAh/wtJbWFnZU1hZ2ljaw5nYW1tYT0wLjQ1NDU0NQAsAAAAACgA"
                                     "GwDA////AAAAAjGEj6nL7Q+jnKHai7Ped/oPStxIjuGJpurKtmcJx/JsuvaN5/rO9/4PbNCGxKLx"
                                     "aCkAADs=");
    return bytes.getMemoryBlock();
}

/* Red takes one of 16 steps from 0 to 240, and green is its complement, from 255 down to 15. At
   (1, 2) the sum is 7 + 26 + 2 = 35, which leaves 3 modulo 16, so red is 48 and green 207.
   Coordinates must not be negative, or the remainder could be too. */
inline juce::Colour GifNoiseAt (int x, int y)
{
    const int red = (x * 7 + y * 13 + x * y) % 16 * 16;
    return { (juce::uint8) red, (juce::uint8) (255 - red), 0 };
}
