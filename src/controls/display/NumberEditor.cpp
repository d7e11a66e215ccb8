/*
 * Keeps a label's whole number within its range while it is dragged, wheeled or typed. Drag and
 * wheel work out a 64-bit candidate, which ChangeTo limits and reports only when the number
 * differs. Typed text is adopted or refused as a whole.
 */
#include "controls/display/NumberEditor.h"

#include "settings/PSPrefs.h"

#include <charconv>

namespace
{
constexpr int normalDragPixels = 200;
constexpr int fineDragPixels = 1000;
constexpr int longestTypedNumber = 12;

std::optional<juce::int64> ParseNumber (const std::string& text)
{
    if (text == "-")
        return 0;

    juce::int64 number = 0;
    const auto* end = text.data() + text.size();
    // The whole text must be a number: 12a stops short of the end and, like an empty text, gives
    // no value.
    const auto result = std::from_chars (text.data(), end, number);
    return result.ec == std::errc() && result.ptr == end ? std::optional (number) : std::nullopt;
}
}

int CNumberEditor::Limit (juce::int64 number) const
{
    // std::clamp needs its lower bound first, so a reversed range is sorted here.
    return (int) std::clamp<juce::int64> (number, std::min (minimum, maximum), std::max (minimum, maximum));
}

void CNumberEditor::ChangeTo (juce::int64 number)
{
    if (const int limited = Limit (number); std::exchange (value, limited) != limited)
        OnNumberEditorValueChanged (limited);
}

void CNumberEditor::ShowLimitedValue()
{
    value = Limit (value);
    OnNumberEditorValueChanged (value);
}

void CNumberEditor::SetNumberEditorValue (const juce::String& text)
{
    // A number out of range is refused, not limited: with 0 to 100 and a current 40, typing 150
    // brings 40 back.
    if (const auto number = ParseNumber (text.toStdString()); number && *number == Limit (*number))
        value = (int) *number;
    else
        ShowLimitedValue();
}

void CNumberEditor::SetNumberEditorRange (int newMinimum, int newMaximum)
{
    minimum = newMinimum;
    maximum = newMaximum;

    if (value < minimum || value > maximum)
        ShowLimitedValue();
}

void CNumberEditor::StartNumberDrag (const juce::MouseEvent& event)
{
    if (numberEditorOn && event.mods.isLeftButtonDown())
        drag = Drag { event.y, value, event.mods.isCommandDown() ? fineDragPixels : normalDragPixels };
}

void CNumberEditor::ContinueNumberDrag (const juce::MouseEvent& event)
{
    if (! numberEditorOn || ! drag || minimum == maximum)
        return;

    const int pixelsUp = drag->startY - event.y;
    // With 0 to 100, 50 pixels up give 100 * 50 / 200 = 25, which an interval of 10 cuts to 20.
    // The step counts from the start value, so 33 becomes 53.
    auto step = ((juce::int64) maximum - minimum) * pixelsUp / drag->pixelsForWholeRange;

    // A drag of the full length reaches the end even where that is off the grid.
    if (interval > 1 && pixelsUp < drag->pixelsForWholeRange)
        step -= step % interval;

    ChangeTo (drag->startValue + step);
}

void CNumberEditor::WheelNumber (const juce::MouseWheelDetails& wheel)
{
    // A wheel step during a drag would be lost at the next move, which counts from the drag's
    // start value.
    if (! PSPrefs::get()->bMouseWheelingOverControlsAdjustsValue || ! numberEditorOn || ! usesMouseWheel || drag)
        return;

    const bool downward = wheel.deltaY < 0.0f || (wheel.deltaY > 0.0f && wheel.isReversed);
    ChangeTo (value + (juce::int64) interval * (downward ? -1 : 1));
}

void CNumberEditor::RestrictToNumbers (juce::TextEditor& editor) const
{
    editor.setInputRestrictions (longestTypedNumber, minimum < 0 || maximum < 0 ? "0123456789-" : "0123456789");
}
