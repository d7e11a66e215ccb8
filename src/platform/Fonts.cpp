#include "platform/Fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

juce::Typeface::Ptr GetSystemTypeface (const juce::Font& font)
{
    const auto& name = font.getTypefaceName();

    if (! name.startsWithIgnoreCase ("Arial") && name != juce::Font::getDefaultSansSerifFontName())
        return juce::Font::getDefaultTypefaceForFont (font);

    auto substitute = font;
    substitute.setTypefaceName ("Liberation Sans");
    return juce::Typeface::createSystemTypefaceFor (substitute);
}

juce::Typeface::Ptr LoadTypeface (const juce::MemoryBlock& bytes)
{
    // The framework uses the face without looking whether it opened.
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    if (FT_Init_FreeType (&library) != 0)
        return nullptr;

    const bool isFont =
        FT_New_Memory_Face (library, static_cast<const FT_Byte*> (bytes.getData()), (FT_Long) bytes.getSize(), 0, &face)
            == 0
        && face->num_charmaps > 0;
    FT_Done_FreeType (library);

    return isFont ? juce::Typeface::createSystemTypefaceFor (bytes.getData(), bytes.getSize()) : nullptr;
}
