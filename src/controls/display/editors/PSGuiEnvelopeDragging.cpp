/*
 * Turns the dragging of a node into new values for its segment. A press stores the point, the
 * limits and the values in dragStart, and later positions are measured from there, so
 * OnNodeMouseDown has to come first. Movements go straight to ApplyEdit, while the release goes
 * through FinishDrag, which records an undo step where one is wanted. The undo action works
 * through ApplyEdit as well.
 */
#include "controls/display/editors/PSGuiEnvelope.h"

#include "controls/display/editors/PSEnvelopeUndo.h"
#include "gui/GuiManager.h"

namespace
{
double FractionOf (juce::Range<float> limits, float pixel)
{
    return (double) (pixel - limits.getStart()) / limits.getLength();
}
}

void PSGuiEnvelope::OnNodeMouseDown (SegmentNode* node)
{
    const auto& segment = *GetSegment (node->segmentIndex);

    dragStart = { .point = segment.end,
                  .xLimits = segment.time.limits,
                  .yLimits = node->movesInY ? segment.level.limits : juce::Range<float>::emptyRange (segment.end.y),
                  .values = { segment.time.value, segment.level.value } };
}

void PSGuiEnvelope::OnSegmentNodeDragged (SegmentNode* node, juce::Point<int> pressed, juce::Point<int> current,
                                          bool finished)
{
    const auto& segment = *GetSegment (node->segmentIndex);

    // In the envelope's own pixels, so that the node stays under the pointer at any zoom.
    const auto offset = getLocalPoint (nullptr, current.toFloat()) - getLocalPoint (nullptr, pressed.toFloat());
    const juce::Point target (dragStart.xLimits.clipValue (dragStart.point.x + offset.x),
                              node->movesInY ? dragStart.yLimits.clipValue (dragStart.point.y + offset.y)
                                             : segment.end.y);

    // A movement that leaves the node in place is skipped. A release is skipped only if the node
    // is also back where it was pressed; otherwise the edit must still be reported as finished,
    // though the last movement has already applied it.
    if (target == segment.end && (! finished || target == dragStart.point))
        return;

    SegmentValues values { segment.time.value, segment.level.value };

    // A coordinate that did not move keeps its exact value instead of one worked back from a
    // pixel. With limits from 4 to 103, an x of 53.5 gives the fraction 0.5. Empty limits would
    // mean a division by 0.
    if (target.x != segment.end.x && ! dragStart.xLimits.isEmpty())
        values.time = segment.time.GetValueDrawnAt (FractionOf (dragStart.xLimits, target.x));

    if (target.y != segment.end.y && ! dragStart.yLimits.isEmpty())
        values.level = segment.level.GetValueDrawnAt (1.0 - FractionOf (dragStart.yLimits, target.y));

    if (finished)
        FinishDrag (node->segmentIndex, values);
    else
        ApplyEdit (node->segmentIndex, values, false);
}

void PSGuiEnvelope::FinishDrag (int segmentIndex, SegmentValues values)
{
    auto* gui = GetGui();

    // A drag that ends at its first values leaves no undo step, but is still applied and reported
    // as finished.
    if (gui == nullptr || ! allowUndo || values == dragStart.values)
    {
        ApplyEdit (segmentIndex, values, true);
        return;
    }

    gui->undoManager.BeginStep (juce::translate ("Adjust") + " " + GetDisplayName());
    gui->undoManager.Record (
        std::make_unique<PSEnvelopeUndo> (*core, GetName(), segmentIndex, dragStart.values, values));
}

bool PSGuiEnvelope::ApplyEdit (int segmentIndex, SegmentValues values, bool finished)
{
    auto* segment = GetSegment (segmentIndex);

    if (segment == nullptr)
        return false;

    segment->time.value = values.time;
    segment->level.value = values.level;

    // Keeps the stored level of a flat segment equal to the one at which it is drawn.
    if (auto* next = GetSegment (segmentIndex + 1); next != nullptr && next->flat)
        next->level.value = values.level;

    UpdateSegments();
    // Comes last, so that an override finds both the values and the points up to date.
    OnNodeDragged (finished);
    return true;
}
