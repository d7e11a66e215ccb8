/*
 * Decodes an image twice from the same bytes: first a trial pass by libpng or libjpeg whose pixels
 * are thrown away, then, only if that reached the end without an error, the framework's own
 * loader. In both trials a codec error jumps back to the setjmp in the function that reads, which
 * returns false. Its caller owns the decoder's structures and destroys them whichever way the
 * reading ended.
 */
#include "support/SafeImage.h"

#include <csetjmp>
#include <jpeglib.h>
#include <png.h>

#include <jerror.h>

namespace
{
/** A few bytes can claim a size that no memory holds. A film strip is narrow, so the limit is on the area. */
constexpr juce::uint64 mostPixels = 1 << 26;

void ReadPngBytes (png_structp decoder, png_bytep destination, size_t size)
{
    // libpng expects the whole size or no return at all, and png_error jumps away instead of
    // returning.
    if (static_cast<juce::InputStream*> (png_get_io_ptr (decoder))->read (destination, size) != (ssize_t) size)
        png_error (decoder, "cut off");
}

bool ReadPngToEnd (png_structp decoder, png_infop info)
{
    if (setjmp (png_jmpbuf (decoder)) != 0)
        return false;

    png_read_info (decoder, info);
    const juce::uint64 height = png_get_image_height (decoder, info);

    // Multiplied in 64 bits, so that large sides cannot wrap: 8192 by 8192 is exactly 1 << 26 and
    // passes, 8193 by 8192 fails.
    if (height * png_get_image_width (decoder, info) > mostPixels)
        return false;

    // An interlaced image needs seven passes, any other just one: 100 rows make 700 reads or 100.
    for (auto rows = height * (juce::uint64) png_set_interlace_handling (decoder); rows > 0; --rows)
        png_read_row (decoder, nullptr, nullptr);

    png_read_end (decoder, info);
    return true;
}

bool IsSoundPng (const void* data, size_t size)
{
    const auto onError = [] (png_structp decoder, png_const_charp) { png_longjmp (decoder, 1); };
    const auto onWarning = [] (png_structp, png_const_charp) {};

    juce::MemoryInputStream input (data, size, false);
    auto* decoder = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    auto* info = png_create_info_struct (decoder);
    png_set_read_fn (decoder, static_cast<juce::InputStream*> (&input), ReadPngBytes);

    // A null decoder gives a null info as well, so this one test covers both before setjmp touches
    // the decoder.
    const bool isSound = info != nullptr && ReadPngToEnd (decoder, info);
    png_destroy_read_struct (&decoder, &info, nullptr);
    return isSound;
}

bool ReadJpegToEnd (jpeg_decompress_struct& decoder, const void* data, size_t size)
{
    std::jmp_buf onError;
    decoder.client_data = &onError;
    // Nothing may jump back here once this has returned.
    const juce::ScopeGuard forgetJump { [&decoder] { decoder.client_data = nullptr; } };

    if (setjmp (onError) != 0)
        return false;

    jpeg_create_decompress (&decoder);
    jpeg_mem_src (&decoder, static_cast<const unsigned char*> (data), size);
    jpeg_read_header (&decoder, TRUE);

    if ((juce::uint64) decoder.image_width * decoder.image_height > mostPixels)
        return false;

    decoder.out_color_space = JCS_RGB;
    jpeg_start_decompress (&decoder);
    auto* row = decoder.mem->alloc_sarray ((j_common_ptr) &decoder, JPOOL_IMAGE,
                                           decoder.output_width * (JDIMENSION) decoder.output_components, 1);

    while (decoder.output_scanline < decoder.output_height)
        jpeg_read_scanlines (&decoder, row, 1);

    jpeg_finish_decompress (&decoder);
    return true;
}

bool IsSoundJpeg (const void* data, size_t size)
{
    jpeg_error_mgr errors {};
    // Zeroed, so that destroying it does nothing when jpeg_create_decompress failed before it set
    // up any memory.
    jpeg_decompress_struct decoder {};
    decoder.err = jpeg_std_error (&errors);

    // The default handler of libjpeg would end the process.
    errors.error_exit = [] (j_common_ptr info) { std::longjmp (*static_cast<std::jmp_buf*> (info->client_data), 1); };

    // To the codec a missing end is only worth a warning.
    errors.emit_message = [] (j_common_ptr info, int)
    {
        if (info->err->msg_code == JWRN_JPEG_EOF)
            info->err->error_exit (info);
    };

    const bool isSound = ReadJpegToEnd (decoder, data, size);
    jpeg_destroy_decompress (&decoder);
    return isSound;
}
}

bool HasPngSignature (const void* data, size_t size)
{
    return png_sig_cmp (static_cast<png_const_bytep> (data), 0, size) == 0;
}

juce::Image DecodeImage (const void* data, size_t size)
{
    const bool isSound = HasPngSignature (data, size) ? IsSoundPng (data, size) : IsSoundJpeg (data, size);
    return isSound ? juce::ImageFileFormat::loadFrom (data, size) : juce::Image();
}
