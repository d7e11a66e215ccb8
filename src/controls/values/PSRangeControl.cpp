/*
 * Holds the limits and the current range, and converts between values and pixels for painting and
 * mouse handling. A new range is clamped by LimitRange and goes through ApplyRange, which stores
 * it and tells the module only if something changed; SetCurrentRange adds the undo step. ValueToX
 * and OffsetToValue use the snap map when it has entries and a linear scale otherwise.
 * GetShownRange lays the dragged value over the current range, so the handles follow a drag while
 * the current range stays as it was.
 */
#include "controls/values/PSRangeControl.h"

#include "controls/values/PSRangeUndo.h"
#include "gui/GuiManager.h"

#include <ModuleNotifications.h>

using enum TRangeMouseSpot;

namespace
{
bool IsWhiteKey (juce::int64 note)
{
    // In C++ the remainder of a negative note is negative or zero; a negative one, such as -1 for
    // note -1, is refused before the MIDI lookup.
    return note % 12 >= 0 && ! juce::MidiMessage::isMidiNoteBlack ((int) (note % 12));
}
}

PSRangeControl::PSRangeControl (PSCore* instance) : PanelControl (instance)
{
    saveToPresetTree = true;
}

int PSRangeControl::LimitValue (juce::int64 value) const
{
    // Takes 64 bits so that a sum or a converted pixel offset is clamped before it is narrowed to
    // int.
    return (int) juce::jlimit<juce::int64> (limits.start, limits.end, value);
}

ValueSpan PSRangeControl::LimitRange (ValueSpan range) const
{
    // A reversed pair collapses onto its start instead of being swapped: within 0 to 127, 80 to 20
    // becomes 80 to 80.
    return { LimitValue (range.start), LimitValue (std::max (range.start, range.end)) };
}

void PSRangeControl::SetMinMaxRange (int min, int max)
{
    limits = { min, std::max (min, max) };
    Show (current, LimitRange (current));
}

bool PSRangeControl::ApplyRange (ValueSpan range)
{
    // The clamped range is compared, so a request that ends where the range already is neither
    // repaints nor sends a message.
    if (LimitRange (range) == current)
        return false;

    Show (current, LimitRange (range));
    SendModuleMessage (ModuleNotifications::rangeChanged);
    return true;
}

void PSRangeControl::SetCurrentRange (int start, int end, bool)
{
    // Copied before ApplyRange overwrites it, because the undo record needs both ranges.
    const auto oldRange = current;
    const auto newRange = LimitRange ({ start, end });
    auto* gui = GetGui();

    // ApplyRange has to stand first: the range must take effect even when undo is off or there is
    // no GUI.
    if (! ApplyRange (newRange) || ! allowUndo || gui == nullptr)
        return;

    gui->undoManager.BeginStep (juce::translate ("Adjust") + " " + GetDisplayName());
    gui->undoManager.Record (std::make_unique<PSRangeUndo> (*core, GetName(), oldRange, newRange));
}

void PSRangeControl::SaveToPresetTree (juce::ValueTree& tree)
{
    SetPresetProperty (tree, "-");
    SetPresetProperty (tree, current.start, "-currentStart");
    SetPresetProperty (tree, current.end, "-currentEnd");
    SetPresetProperty (tree, limits.start, "-maxStart");
    SetPresetProperty (tree, limits.end, "-maxEnd");
}

void PSRangeControl::LoadFromPresetTree (const juce::ValueTree& tree)
{
    if (! IsInPresetTree (tree))
        return;

    const auto read = [&] (const char* suffix) { return (int) GetPresetProperty (tree, suffix); };
    // The limits go in before the range, which is clamped to them: a saved 40 to 60 would shrink
    // to 40 to 50 under old limits that end at 50.
    Show (limits, { read ("-maxStart"), std::max (read ("-maxStart"), read ("-maxEnd")) });
    ApplyRange ({ read ("-currentStart"), read ("-currentEnd") });
}

juce::Rectangle<int> PSRangeControl::GetTrackRectangle() const
{
    return { trackPadding, trackOffset, std::max (GetTrackWidth(), 0), std::max (trackSize, 0) };
}

int PSRangeControl::ValueToX (juce::int64 value) const
{
    if (! snapMap.empty())
    {
        const auto* entry = FindNearest (snapMap, &SnapEntry::value, value);
        return trackPadding + (entry != nullptr ? entry->position : GetTrackWidth());
    }

    if (limits.GetWidth() == 0 || GetTrackWidth() <= 0)
        return trackPadding;

    // Each product is cut off by itself, which is where the skins of existing panels expect the handles.
    const auto scale = (float) GetTrackWidth() / (float) limits.GetWidth();
    // With limits 11 to 111 on a track of 150 pixels the scale is 1.5, so value 12 lands at 18 -
    // 16 = 2, where cutting off the difference once would give 1.
    return trackPadding + (int) ((juce::int64) ((float) value * scale) - (juce::int64) ((float) limits.start * scale));
}

juce::int64 PSRangeControl::OffsetToValue (int offset) const
{
    if (! snapMap.empty())
    {
        const auto* entry = FindNearest (snapMap, &SnapEntry::position, offset);
        return entry != nullptr ? entry->value : limits.end;
    }

    if (GetTrackWidth() <= 0)
        return limits.start;

    return limits.start + (juce::int64) ((float) offset * ((float) limits.GetWidth() / (float) GetTrackWidth()));
}

int PSRangeControl::KeyToX (juce::int64 note) const
{
    // A note below the minimum wraps round to a huge index, so the size check catches it as well
    // as one past the end of the map.
    const auto index = (size_t) (note - limits.start);
    return trackPadding + (index < snapMap.size() ? snapMap[index].position : 0);
}

ValueSpan PSRangeControl::GetShownRange() const
{
    switch (dragging ? location : none)
    {
        case leftHandle: return { dragValue, current.end };
        case rightHandle: return { current.start, dragValue };
        // The bar keeps its width: with 20 to 50 as the current range, a drag value of 30 shows 30
        // to 60.
        case rangeBar: return { dragValue, LimitValue (dragValue + current.GetWidth()) };
        case track:
        case none: break;
    }

    return current;
}

juce::Rectangle<int> PSRangeControl::GetHandleRectangle (TRangeMouseSpot spot) const
{
    const auto& images = spot == leftHandle ? leftHandleImages : rightHandleImages;
    const auto area =
        (images.GetBounds().toFloat() * handleMultiplier).getSmallestIntegerContainer().withY (handleVerticalOffset);
    const auto [start, end] = GetShownRange();

    if (spot == leftHandle)
        return area.withX ((pianoSnap && IsWhiteKey (start) && start < limits.end ? KeyToX (start) : ValueToX (start))
                           - handleFluffSize);

    // The right handle marks the far edge of the last value: for a white key, where the next white one begins.
    const auto next = juce::int64 { end } + 1;

    if (! pianoSnap || ! IsWhiteKey (end))
        return area.withRightX (ValueToX (next) + handleFluffSize);

    // No two black keys are neighbours, so one further step is enough: after 60 comes 61, which is
    // black, hence 62; after 64 comes 65, which is white already.
    const auto nextWhite = IsWhiteKey (next) ? next : next + 1;
    return area.withRightX ((nextWhite > limits.end ? getWidth() - trackPadding : KeyToX (nextWhite))
                            + handleFluffSize);
}

juce::String PSRangeControl::GetValueText (int value) const
{
    const auto index = juce::int64 { value } - limits.start;
    return index >= 0 && index < valueTexts.size() ? valueTexts[(int) index] : juce::String (value);
}

juce::String PSRangeControl::GetTooltipText()
{
    return dragging ? juce::String() : GetValueText (current.start) + "-" + GetValueText (current.end);
}

juce::Point<int> PSRangeControl::GetToolTipBubbleLocationRelativeToControl()
{
    if (location == leftHandle || location == rightHandle)
        return GetHandleRectangle (location).getCentre();

    return { GetTrackRectangle().getCentreX(), getHeight() / 2 };
}
