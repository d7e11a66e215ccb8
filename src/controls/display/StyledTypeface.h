#pragma once

#include <juce_graphics/juce_graphics.h>

/** A typeface made bold or italic from its outlines.

    A font that was loaded from memory has only its one style, and asking the framework for another loses the typeface.
*/
class StyledTypeface final : public juce::Typeface
{
public:
    /** The typeface's font, with whichever of the two styles it does not have already. */
    static juce::Font MakeFont (const Ptr& typeface, bool bold, bool italic)
    {
        const juce::Font plain (typeface);
        bold = bold && ! plain.isBold();
        italic = italic && ! plain.isItalic();
        return bold || italic ? juce::Font (Ptr (new StyledTypeface (typeface, bold, italic))) : plain;
    }

    float getAscent() const override { return base->getAscent(); }
    float getDescent() const override { return base->getDescent(); }
    float getHeightToPointsFactor() const override { return base->getHeightToPointsFactor(); }
    float getStringWidth (const juce::String& text) override { return base->getStringWidth (text); }

    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& offsets) override
    {
        base->getGlyphPositions (text, glyphs, offsets);
    }

    bool getOutlineForGlyph (int glyph, juce::Path& path) override
    {
        if (! base->getOutlineForGlyph (glyph, path))
            return false;

        if (const auto plain = path; isBold)
            for (const auto shift : { -boldSpread, boldSpread })
                path.addPath (plain, juce::AffineTransform::translation (shift, 0.0f));

        if (isItalic)
            path.applyTransform (juce::AffineTransform::shear (italicSlant, 0.0f));

        return true;
    }

private:
    static constexpr float boldSpread = 0.02f; ///< Of the height.
    static constexpr float italicSlant = -0.2f;

    StyledTypeface (const Ptr& plain, bool bold, bool italic)
        : Typeface (plain->getName(), plain->getStyle() + (bold ? " Bold" : "") + (italic ? " Italic" : "")),
          base (plain), isBold (bold), isItalic (italic)
    {
    }

    const Ptr base;
    const bool isBold, isItalic;
};
