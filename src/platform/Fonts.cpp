#include "platform/Fonts.h"

juce::Typeface::Ptr GetSystemTypeface (const juce::Font& font)
{
    const auto& name = font.getTypefaceName();

    if (! name.startsWithIgnoreCase ("Arial") && name != juce::Font::getDefaultSansSerifFontName())
        return juce::Font::getDefaultTypefaceForFont (font);

    auto substitute = font;
    substitute.setTypefaceName ("Liberation Sans");
    return juce::Typeface::createSystemTypefaceFor (substitute);
}
