/*
 * Reads pixels from the root window of the X display, over one connection that is opened at first
 * use and then kept.
 */
#include "RealScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
Display* Connection()
{
    static auto* const display = XOpenDisplay (nullptr);
    return display;
}
}

std::vector<std::uint32_t> RealScreen::Pixels (int x, int y, int width, int height)
{
    auto* display = Connection();
    std::vector<std::uint32_t> pixels;
    auto* image =
        XGetImage (display, DefaultRootWindow (display), x, y, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap);

    if (image == nullptr)
        return pixels;

    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            pixels.push_back ((std::uint32_t) XGetPixel (image, column, row) & 0xffffffu);

    XDestroyImage (image);
    return pixels;
}
