/*
 * Creates labels for a module and carries its later settings to the PSLabel behind a handle. A
 * setter finds the label first and does nothing when there is none. Background, border and editing
 * colours go in under juce::Label's colour ids, while text, hover and theme colours take PSLabel's
 * own methods. The number editor calls work on the same label, whose text and number are meant to
 * agree.
 */
#include "controls/display/PSLabel.h"
#include "controls/framework/HostOperations.h"

#include <controls/ModuleLabel.h>

Handle PSHost::ModuleLabel_CreateLabelGUIObject (ModuleLabel* object, const char* text)
{
    return HandleOf (Create<PSLabel> (object, FromLatin1 (text)));
}

// The bytes go on as they are and PSLabel decides how to read them, unlike the text at creation,
// which is taken as Latin-1 here.
void PSHost::ModuleLabel_SetNativeText (Handle handle, const char* text)
{
    if (auto label = Find<PSLabel> (handle))
        label->SetNativeText (text);
}

void PSHost::ModuleLabel_SetTextColor (Handle handle, int red, int green, int blue, int alpha)
{
    if (auto label = Find<PSLabel> (handle))
        label->SetTextColor (ColourFromModule (red, green, blue, alpha));
}

void PSHost::ModuleLabel_SetBackgroundColor (Handle handle, int red, int green, int blue, int alpha)
{
    if (auto label = Find<PSLabel> (handle))
        label->setColour (juce::Label::backgroundColourId, ColourFromModule (red, green, blue, alpha));
}

void PSHost::ModuleLabel_SetBorderColor (Handle handle, int red, int green, int blue, int alpha)
{
    if (auto label = Find<PSLabel> (handle))
        label->setColour (juce::Label::outlineColourId, ColourFromModule (red, green, blue, alpha));
}

void PSHost::ModuleLabel_SetEditBackColor (Handle handle, int red, int green, int blue, int alpha)
{
    if (auto label = Find<PSLabel> (handle))
        label->setColour (juce::Label::backgroundWhenEditingColourId, ColourFromModule (red, green, blue, alpha));
}

void PSHost::ModuleLabel_SetFont (Handle handle, const char* typeface, int size, bool bold, bool italic)
{
    if (auto label = Find<PSLabel> (handle))
        label->SetFont (FromLatin1 (typeface), (float) size, bold, italic);
}

void PSHost::ModuleLabel_SetJustificationFlags (Handle handle, int flags)
{
    // The int turns into a juce::Justification without translation, so the module's flags must
    // have JUCE's bit values.
    if (auto label = Find<PSLabel> (handle))
        label->setJustificationType (flags);
}

void PSHost::ModuleLabel_SetTextHoverColor (Handle handle, int red, int green, int blue, int alpha)
{
    if (auto label = Find<PSLabel> (handle))
        label->SetTextHoverColor (ColourFromModule (red, green, blue, alpha));
}

void PSHost::ModuleLabel_SetHasCustomTextHoverColor (Handle handle, bool on)
{
    if (auto label = Find<PSLabel> (handle))
        label->SetHasCustomTextHoverColor (on);
}

void PSHost::ModuleLabel_SetIsNumberEditor (Handle handle, bool on)
{
    if (auto label = Find<PSLabel> (handle))
    {
        label->SetEditorFunctionEnabled (on);

        // Switching on makes the number agree with the text. The text 42 is adopted as it stands,
        // while abc or a number outside the range gives way to the editor's current number, which
        // is shown instead.
        if (on)
            label->SetNumberEditorValue (label->getText());
    }
}

void PSHost::ModuleLabel_SetNumberEditorRange (Handle handle, int minimum, int maximum)
{
    if (auto label = Find<PSLabel> (handle))
        label->SetNumberEditorRange (minimum, maximum);
}

void PSHost::ModuleLabel_SetNumberEditorInterval (Handle handle, int interval)
{
    // Written straight to the field, so nothing is shown again and the next drag or wheel step
    // uses it. With 1 or less a drag is not snapped.
    if (auto label = Find<PSLabel> (handle))
        label->interval = interval;
}

void PSHost::ModuleLabel_SetNumberEditorUsesMouseWheel (Handle handle, bool on)
{
    if (auto label = Find<PSLabel> (handle))
        label->usesMouseWheel = on;
}

void PSHost::ModuleLabel_SetEditTextColor (Handle handle, int red, int green, int blue, int alpha)
{
    if (auto label = Find<PSLabel> (handle))
        label->setColour (juce::Label::textWhenEditingColourId, ColourFromModule (red, green, blue, alpha));
}

void PSHost::ModuleLabel_SetEditOutlineColor (Handle handle, int red, int green, int blue, int alpha)
{
    if (auto label = Find<PSLabel> (handle))
        label->setColour (juce::Label::outlineWhenEditingColourId, ColourFromModule (red, green, blue, alpha));
}

void PSHost::ModuleLabel_SetBorderSize (Handle handle, int pixels)
{
    // One width serves all four sides: 3 takes 6 pixels from both the width and the height left
    // for the text.
    if (auto label = Find<PSLabel> (handle))
        label->setBorderSize (juce::BorderSize (pixels));
}

void PSHost::ModuleLabel_SetEditable (Handle handle, bool onSingleClick, bool onDoubleClick)
{
    if (auto label = Find<PSLabel> (handle))
        label->SetEditable (onSingleClick, onDoubleClick);
}

void PSHost::ModuleLabel_SetMultiLineEdit (Handle handle, bool on)
{
    if (auto label = Find<PSLabel> (handle))
        label->SetMultiLineEdit (on);
}

void PSHost::ModuleLabel_SetHorizontalScale (Handle handle, double scale)
{
    // Zero, a negative scale and NaN all fail the test and give the natural width of 1.0. The
    // changed font is a copy of the current one, so typeface, size and kerning stay.
    if (auto label = Find<PSLabel> (handle))
        label->setFont (label->getFont().withHorizontalScale (scale > 0.0 ? (float) scale : 1.0f));
}

void PSHost::ModuleLabel_SetKerning (Handle handle, float kerning)
{
    // The factor is a share of the font height, not a pixel count: 0.1 adds 2 pixels between
    // letters at height 20.
    if (auto label = Find<PSLabel> (handle))
        label->setFont (label->getFont().withExtraKerningFactor (kerning));
}

void PSHost::ModuleLabel_SetLeading (Handle handle, float leading)
{
    // Leading goes in as a named drawing property and not through the font. The name is a key that
    // the reader must spell the same way.
    if (auto label = Find<PSLabel> (handle))
        label->SetDrawingProperty ("leading", leading);
}

void PSHost::ModuleLabel_SetMaxLines (Handle handle, int lines)
{
    if (auto label = Find<PSLabel> (handle))
        label->SetDrawingProperty ("maxLines", lines);
}

void PSHost::ModuleLabel_SetAllowHorizontalCompression (Handle handle, bool on)
{
    if (auto label = Find<PSLabel> (handle))
        label->SetDrawingProperty ("allowHorizontalCompression", on ? "1" : "0");
}

void PSHost::ModuleLabel_SetColorsForTheme (Handle handle, const char* theme, int textRed, int textGreen, int textBlue,
                                            int textAlpha, int hoverRed, int hoverGreen, int hoverBlue, int hoverAlpha,
                                            int backRed, int backGreen, int backBlue, int backAlpha, int outlineRed,
                                            int outlineGreen, int outlineBlue, int outlineAlpha)
{
    // The braces fill the theme entry by position: name, text, hover, background, outline. A
    // swapped pair of colours would still compile, since all four have one type.
    if (auto label = Find<PSLabel> (handle))
        label->SetColorsForTheme ({ FromLatin1 (theme), ColourFromModule (textRed, textGreen, textBlue, textAlpha),
                                    ColourFromModule (hoverRed, hoverGreen, hoverBlue, hoverAlpha),
                                    ColourFromModule (backRed, backGreen, backBlue, backAlpha),
                                    ColourFromModule (outlineRed, outlineGreen, outlineBlue, outlineAlpha) });
}
