/*
 * Carries the calls that modules make by handle to the PSRangeControl behind it. Each call looks
 * its control up anew with Find and does nothing when there is none; getters with a return value
 * then give 0 or false, and those with reference parameters leave them as they were. Most setters
 * pass a field and its new value to the control's Show, while a few that concern snapping or the
 * mouse assign the field directly. The helpers at the top convert colours, texts and fonts between
 * the module's plain types and JUCE's.
 */
#include "controls/framework/HostOperations.h"
#include "controls/framework/ModuleFont.h"
#include "controls/values/PSRangeControl.h"
#include "keyboards/PSKeyboard.h"

namespace
{
// The channels go out in the order in which the setters take them, with alpha last.
void WriteColour (juce::Colour colour, int& red, int& green, int& blue, int& alpha)
{
    red = colour.getRed();
    green = colour.getGreen();
    blue = colour.getBlue();
    alpha = colour.getAlpha();
}

/** Unlike CopyUtf8 this may fill the whole buffer, which is what modules expect of this family. */
void WriteText (const juce::String& text, char* buffer, int length)
{
    // strncpy writes no terminator when the text has length bytes or more: "C#-1" into a buffer of
    // 4 fills it entirely. A shorter text is padded with zeros to the end. The limit counts bytes
    // of UTF-8, so a cut may fall inside a character.
    if (buffer != nullptr && length > 0)
        std::strncpy (buffer, text.toRawUTF8(), (size_t) length);
}

void WriteFont (const juce::Font& font, int& size, bool& bold, bool& italic, char* typeface, int length)
{
    WriteText (font.getTypefaceName(), typeface, length);
    // The fraction of the height is cut off, so a font of 14.6 is reported as 14.
    size = (int) font.getHeight();
    bold = font.isBold();
    italic = font.isItalic();
}

juce::StringArray TextsFromModule (const char* const* texts, int count)
{
    juce::StringArray converted;

    // A null array gives an empty list whatever the count, and so does a count of 0 or less.
    for (int index = 0; texts != nullptr && index < count; ++index)
        converted.add (FromLatin1 (texts[index]));

    return converted;
}

juce::StringArray NoteNames (ValueSpan limits)
{
    static constexpr std::array pitchClasses { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    juce::StringArray names;

    // The counter is 64 bits wide, so that it can step past an upper limit equal to the largest
    // int and end the loop. If the end lies below the start, the list is empty.
    for (juce::int64 note = limits.start; note <= limits.end; ++note)
    {
        // The plain remainder of a negative note would be negative and could not index the array.
        // Note -1 gives 11 here, which is B.
        const auto pitchClass = juce::negativeAwareModulo (note, juce::int64 { 12 });
        // Taking the pitch class off first makes the division exact, also below zero. Note 60
        // gives 60 / 12 - 1 and reads C4; note -1 gives -12 / 12 - 1 and reads B-2.
        names.add (pitchClasses[(size_t) pitchClass] + juce::String ((note - pitchClass) / 12 - 1));
    }

    return names;
}
}

void PSHost::ModuleRangeControl_SetMinMaxRange (Handle handle, int min, int max)
{
    // The limits go through the control's own method and not through Show, as does the current
    // range below.
    if (auto range = Find<PSRangeControl> (handle))
        range->SetMinMaxRange (min, max);
}

void PSHost::ModuleRangeControl_GetMinMaxRange (Handle handle, int& min, int& max)
{
    // The pair is unpacked in the order lower, upper. An unknown handle writes neither, so a
    // caller should set both beforehand.
    if (auto range = Find<PSRangeControl> (handle))
        std::tie (min, max) = range->GetLimits().AsPair();
}

void PSHost::ModuleRangeControl_SetCurrentRange (Handle handle, int start, int end)
{
    if (auto range = Find<PSRangeControl> (handle))
        range->SetCurrentRange (start, end);
}

void PSHost::ModuleRangeControl_GetCurrentRange (Handle handle, int& start, int& end)
{
    // As with the limits, both outputs keep their old contents when the handle finds no control.
    if (auto range = Find<PSRangeControl> (handle))
        std::tie (start, end) = range->GetCurrentRange().AsPair();
}

void PSHost::ModuleRangeControl_SetBackgroundColor (Handle handle, int red, int green, int blue, int alpha)
{
    // The four ints become one colour before they reach the control, so a change of one channel
    // needs all four again.
    if (auto range = Find<PSRangeControl> (handle))
        range->Show (range->backgroundColour, ColourFromModule (red, green, blue, alpha));
}

void PSHost::ModuleRangeControl_SetBorderColor (Handle handle, int red, int green, int blue, int alpha)
{
    if (auto range = Find<PSRangeControl> (handle))
        range->Show (range->borderColour, ColourFromModule (red, green, blue, alpha));
}

void PSHost::ModuleRangeControl_SetBorderSize (Handle handle, int pixels)
{
    if (auto range = Find<PSRangeControl> (handle))
        range->Show (range->borderSize, pixels);
}

void PSHost::ModuleRangeControl_SetCornerSize (Handle handle, int pixels)
{
    if (auto range = Find<PSRangeControl> (handle))
        range->Show (range->cornerSize, pixels);
}

void PSHost::ModuleRangeControl_SetTrackColor (Handle handle, int red, int green, int blue, int alpha)
{
    if (auto range = Find<PSRangeControl> (handle))
        range->Show (range->trackColour, ColourFromModule (red, green, blue, alpha));
}

void PSHost::ModuleRangeControl_SetRangeColor (Handle handle, int red, int green, int blue, int alpha)
{
    if (auto range = Find<PSRangeControl> (handle))
        range->Show (range->rangeColour, ColourFromModule (red, green, blue, alpha));
}

void PSHost::ModuleRangeControl_SetTrackSize (Handle handle, int pixels)
{
    if (auto range = Find<PSRangeControl> (handle))
        range->Show (range->trackSize, pixels);
}

void PSHost::ModuleRangeControl_SetRangeTrackSize (Handle handle, int pixels)
{
    if (auto range = Find<PSRangeControl> (handle))
        range->Show (range->rangeTrackSize, pixels);
}

void PSHost::ModuleRangeControl_SetTrackOffset (Handle handle, int pixels)
{
    if (auto range = Find<PSRangeControl> (handle))
        range->Show (range->trackOffset, pixels);
}

void PSHost::ModuleRangeControl_SetSnapMap (Handle handle, const int* values, const int* positions, int count)
{
    // The new map replaces the old one entirely; entries are not merged.
    if (auto range = Find<PSRangeControl> (handle))
        range->snapMap = SnapMapFromArrays (values, positions, count);
}

void PSHost::ModuleRangeControl_SetTextForValues (Handle handle, const char* const* texts, int count)
{
    // The texts are converted into strings of the control's own, so the module's array is not
    // needed after the call.
    if (auto range = Find<PSRangeControl> (handle))
        range->Show (range->valueTexts, TextsFromModule (texts, count));
}

void PSHost::ModuleRangeControl_CreateKeyboardSnapMap (Handle handle, int firstNote, int lastNote, float whiteKeyWidth,
                                                       float blackKeyWidth, int startPosition)
{
    // Computes the map from key widths alone, with no keyboard control involved;
    // ModuleRangeControl_BuildSnapMapFromKeyboard is the way to follow a real one.
    if (auto range = Find<PSRangeControl> (handle))
        range->snapMap = SnapMapFromKeyWidths (firstNote, lastNote, whiteKeyWidth, blackKeyWidth, startPosition);
}

void PSHost::ModuleRangeControl_BuildSnapMapFromKeyboard (int rangeHandle, int keyboardHandle)
{
    const auto range = Find<PSRangeControl> (rangeHandle);
    const auto keyboard = Find<PSKeyboard> (keyboardHandle);

    // Both controls must exist before anything is changed, so a wrong keyboard handle leaves the
    // old snap map in place.
    if (! range || ! keyboard)
        return;

    range->pianoSnap = true;
    // Entries are appended below, so without this a second call would add to the first call's map.
    range->snapMap.clear();
    // Values count up from the lower limit and have nothing to do with note numbers. The wide type
    // lets the last increment pass the largest int without overflowing.
    juce::int64 value = range->GetLimits().start;

    // Black and white keys alike take one value each. With a lowest key of 36 and a lower limit of
    // 0, key 36 maps to 0 and key 37 to 1. The x positions are copied as whole pixels, so the map
    // does not follow a keyboard that is laid out anew; it has to be built again.
    for (int note = keyboard->GetLowestKey(); note <= keyboard->GetHighestKey(); ++note)
        range->snapMap.push_back ({ (int) keyboard->keyboardComponent.GetKeyRectangle (note).getX(), (int) value++ });
}

void PSHost::ModuleRangeControl_CreateKeyboardValuesForRange (Handle handle, int)
{
    // The unnamed argument is ignored. The names come from the limits at the time of the call, so
    // the limits should be set first: 60 to 62 gives C4, C#4 and D4.
    if (auto range = Find<PSRangeControl> (handle))
        range->valueTexts = NoteNames (range->GetLimits());
}

void PSHost::ModuleRangeControl_SetHandleFluffSize (Handle handle, int pixels)
{
    if (auto range = Find<PSRangeControl> (handle))
        range->Show (range->handleFluffSize, pixels);
}

void PSHost::ModuleRangeControl_SetTextColor (Handle handle, int red, int green, int blue, int alpha)
{
    if (auto range = Find<PSRangeControl> (handle))
        range->Show (range->textColour, ColourFromModule (red, green, blue, alpha));
}

void PSHost::ModuleRangeControl_SetFont (Handle handle, int size, bool bold, bool italic, const char* typeface)
{
    // The typeface name is read as Latin-1 and the size becomes the float height that MakeFont
    // takes.
    if (auto range = Find<PSRangeControl> (handle))
        range->Show (range->displayTextFont, MakeFont (FromLatin1 (typeface), (float) size, bold, italic));
}

void PSHost::ModuleRangeControl_SetDisplayText (Handle handle, const char* text)
{
    // Text comes in as Latin-1 but goes out through WriteText as UTF-8, so a character above ASCII
    // takes one byte here and two in the getter's buffer.
    if (auto range = Find<PSRangeControl> (handle))
        range->Show (range->displayText, FromLatin1 (text));
}

void PSHost::ModuleRangeControl_SetDisplayTextJustification (Handle handle, int flags)
{
    // The flags are passed on as the plain int they came as, without a check of their range.
    if (auto range = Find<PSRangeControl> (handle))
        range->Show (range->displayTextJustification, flags);
}

void PSHost::ModuleRangeControl_SetShowRangeValues (Handle handle, bool show)
{
    if (auto range = Find<PSRangeControl> (handle))
        range->Show (range->showRangeValues, show);
}

void PSHost::ModuleRangeControl_GetBackgroundColor (Handle handle, int& red, int& green, int& blue, int& alpha)
{
    // Colours are read through the control's getter, not from the field that the setter fills.
    if (auto range = Find<PSRangeControl> (handle))
        WriteColour (range->GetBackgroundColor(), red, green, blue, alpha);
}

void PSHost::ModuleRangeControl_GetBorderColor (Handle handle, int& red, int& green, int& blue, int& alpha)
{
    if (auto range = Find<PSRangeControl> (handle))
        WriteColour (range->GetBorderColor(), red, green, blue, alpha);
}

int PSHost::ModuleRangeControl_GetBorderSize (Handle handle)
{
    auto range = Find<PSRangeControl> (handle);
    // The 0 for an unknown handle cannot be told from a real size of 0, which holds for the other
    // int getters too.
    return range ? range->GetBorderSize() : 0;
}

int PSHost::ModuleRangeControl_GetCornerSize (Handle handle)
{
    auto range = Find<PSRangeControl> (handle);
    return range ? range->GetCornerSize() : 0;
}

int PSHost::ModuleRangeControl_GetTrackSize (Handle handle)
{
    auto range = Find<PSRangeControl> (handle);
    return range ? range->GetTrackSize() : 0;
}

int PSHost::ModuleRangeControl_GetTrackOffset (Handle handle)
{
    auto range = Find<PSRangeControl> (handle);
    return range ? range->GetTrackOffset() : 0;
}

int PSHost::ModuleRangeControl_GetRangeTrackSize (Handle handle)
{
    auto range = Find<PSRangeControl> (handle);
    return range ? range->GetRangeTrackSize() : 0;
}

void PSHost::ModuleRangeControl_GetTrackColor (Handle handle, int& red, int& green, int& blue, int& alpha)
{
    if (auto range = Find<PSRangeControl> (handle))
        WriteColour (range->GetTrackColor(), red, green, blue, alpha);
}

void PSHost::ModuleRangeControl_GetRangeColor (Handle handle, int& red, int& green, int& blue, int& alpha)
{
    if (auto range = Find<PSRangeControl> (handle))
        WriteColour (range->GetRangeColor(), red, green, blue, alpha);
}

void PSHost::ModuleRangeControl_GetTextColor (Handle handle, int& red, int& green, int& blue, int& alpha)
{
    if (auto range = Find<PSRangeControl> (handle))
        WriteColour (range->GetTextColor(), red, green, blue, alpha);
}

void PSHost::ModuleRangeControl_GetFont (Handle handle, int& size, bool& bold, bool& italic, char* typeface, int length)
{
    // The size comes back as a whole number, and the typeface name follows the rules of WriteText,
    // including the missing terminator when it fills the buffer.
    if (auto range = Find<PSRangeControl> (handle))
        WriteFont (range->GetFont(), size, bold, italic, typeface, length);
}

void PSHost::ModuleRangeControl_GetDisplayText (Handle handle, char* buffer, int length)
{
    // A null buffer or a length of 0 or less writes nothing, and the caller is not told how long
    // the text was.
    if (auto range = Find<PSRangeControl> (handle))
        WriteText (range->GetRangeDisplayText(), buffer, length);
}

int PSHost::ModuleRangeControl_GetDisplayTextJustification (Handle handle)
{
    auto range = Find<PSRangeControl> (handle);
    return range ? range->GetDisplayTextJustification() : 0;
}

bool PSHost::ModuleRangeControl_ShowRangeValues (Handle handle)
{
    auto range = Find<PSRangeControl> (handle);
    // The handle is tested first, so an unknown one reads as false and the control is not touched.
    return range && range->ShowRangeValues();
}

Handle PSHost::ModuleRangeControl_CreateRangeControlGUIObject (ModuleRangeControl* object)
{
    // The handle returned here is what the other range calls take to find the control again.
    return HandleOf (Create<PSRangeControl> (object));
}

void PSHost::ModuleRangeControl_SetHandleVerticalOffset (Handle handle, int pixels)
{
    if (auto range = Find<PSRangeControl> (handle))
        range->Show (range->handleVerticalOffset, pixels);
}

void PSHost::ModuleRangeControl_SetShowLeftHandle (Handle handle, bool show)
{
    // Each handle of the range has a switch of its own, so a control can show one, both or none.
    if (auto range = Find<PSRangeControl> (handle))
        range->Show (range->hasLeftHandle, show);
}

void PSHost::ModuleRangeControl_SetShowRightHandle (Handle handle, bool show)
{
    if (auto range = Find<PSRangeControl> (handle))
        range->Show (range->hasRightHandle, show);
}

void PSHost::ModuleRangeControl_SetRangeValueJustification (Handle handle, int placement)
{
    // The placement is passed on unchecked, as a plain int.
    if (auto range = Find<PSRangeControl> (handle))
        range->Show (range->rangeValueJustification, placement);
}

void PSHost::ModuleRangeControl_SetRangeValueFont (Handle handle, int size, bool bold, bool italic,
                                                   const char* typeface)
{
    // The font of the range values is separate from the one for the display text, and setting one
    // leaves the other alone.
    if (auto range = Find<PSRangeControl> (handle))
        range->Show (range->rangeValueFont, MakeFont (FromLatin1 (typeface), (float) size, bold, italic));
}

void PSHost::ModuleRangeControl_SetRangeValueColor (Handle handle, int red, int green, int blue, int alpha)
{
    if (auto range = Find<PSRangeControl> (handle))
        range->Show (range->rangeValueColour, ColourFromModule (red, green, blue, alpha));
}

void PSHost::ModuleRangeControl_SetRangeLabelPadding (Handle handle, int pixels)
{
    if (auto range = Find<PSRangeControl> (handle))
        range->Show (range->rangeLabelPadding, pixels);
}

void PSHost::ModuleRangeControl_GetRangeValueColor (Handle handle, int& red, int& green, int& blue, int& alpha)
{
    if (auto range = Find<PSRangeControl> (handle))
        WriteColour (range->GetRangeValueColor(), red, green, blue, alpha);
}

void PSHost::ModuleRangeControl_GetRangeValueFont (Handle handle, int& size, bool& bold, bool& italic, char* typeface,
                                                   int length)
{
    if (auto range = Find<PSRangeControl> (handle))
        WriteFont (range->GetRangeValueFont(), size, bold, italic, typeface, length);
}

int PSHost::ModuleRangeControl_GetHandleVerticalOffset (Handle handle)
{
    auto range = Find<PSRangeControl> (handle);
    return range ? range->GetHandleVerticalOffset() : 0;
}

bool PSHost::ModuleRangeControl_HasLeftHandle (Handle handle)
{
    auto range = Find<PSRangeControl> (handle);
    return range && range->HasLeftHandle();
}

bool PSHost::ModuleRangeControl_HasRightHandle (Handle handle)
{
    auto range = Find<PSRangeControl> (handle);
    return range && range->HasRightHandle();
}

int PSHost::ModuleRangeControl_GetRangeValueJustification (Handle handle)
{
    auto range = Find<PSRangeControl> (handle);
    return range ? range->GetRangeValueJustification() : 0;
}

int PSHost::ModuleRangeControl_GetRangeLabelPadding (Handle handle)
{
    auto range = Find<PSRangeControl> (handle);
    return range ? range->GetRangeLabelPadding() : 0;
}

void PSHost::ModuleRangeControl_SetDrawRangeLighterOnMouseOver (Handle handle, bool on)
{
    // Assigned directly, like the two settings after it, so nothing in this call asks the control
    // to update its look.
    if (auto range = Find<PSRangeControl> (handle))
        range->drawRangeLighterOnMouseOver = on;
}

void PSHost::ModuleRangeControl_AllowDragByClickingOnRangeBar (Handle handle, bool allow)
{
    if (auto range = Find<PSRangeControl> (handle))
        range->allowDragByClickingOnRangeBar = allow;
}

void PSHost::ModuleRangeControl_SetExtraRightRangeMargin (Handle handle, int pixels)
{
    if (auto range = Find<PSRangeControl> (handle))
        range->extraRightRangeMargin = pixels;
}

void PSHost::ModuleRangeControl_SetTrackPadding (Handle handle, int pixels)
{
    if (auto range = Find<PSRangeControl> (handle))
        range->Show (range->trackPadding, pixels);
}

int PSHost::ModuleRangeControl_GetTrackPadding (Handle handle)
{
    auto range = Find<PSRangeControl> (handle);
    return range ? range->GetTrackPadding() : 0;
}

int PSHost::ModuleRangeControl_GetCurrentMouseLocation (Handle handle)
{
    auto range = Find<PSRangeControl> (handle);
    // The location is cut to a whole number. An unknown handle gives 0, which is also a possible
    // location.
    return range ? (int) range->GetCurrentMouseLocation() : 0;
}
