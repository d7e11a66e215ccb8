/*
 * Carries a cable from the moment a jack is pulled until it is dropped, and also handles
 * quick-connect and cables that dodge the pointer. A drag start unplugs the grabbed end and puts
 * the cable on the drag layer, pointer moves stretch what lies on that layer, and the drop settles
 * those cables one at a time. Start, continue and end must come in that order, as they share the
 * drag layer, the source jack and the flag that a drag is on. A reconnection is made by deleting
 * the old cable and connecting a new one, so that undo sees both halves.
 */
#include "cables/CableMgr.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "cables/CableMgrCableDrawer.h"
#include "cables/PSJack.h"
#include "cables/PSMultiJack.h"
#include "gui/GuiManager.h"

namespace
{
constexpr int dragLayerOrder = 300;
constexpr int farDragPixels = 10;
constexpr float snapHalfWidth = 10.0f;
constexpr int moveAwayReach = 20;
constexpr float plugClearance = 10.0f;
constexpr float pushDistance = 100.0f;
constexpr int pushDelayFrames = 10;
constexpr float steepSlope = 5.0f;
constexpr float flatSlope = 0.2f;

// Works in whole pixels: the second point is cut to integers and so is the result. From (10, 10)
// to (13.9, 14.2) counts as the way to (13, 14), which is 5.
int DistanceTo (juce::Point<float> from, juce::Point<float> point)
{
    return (int) std::hypot (from.x - (float) (int) point.x, from.y - (float) (int) point.y);
}
}

void CableMgr::PickUp (Cable& cable, PSJack& jack, bool changesSource)
{
    auto* first = cable.getJack1 (true);
    auto* second = cable.getJack2 (true);

    // The ends of the cable under the pointer; the others of a bundle keep their own in their connected ends.
    if (changesSource)
    {
        dragOrigJack1ID = first != nullptr ? first->GetID() : 0;
        dragOrigJack2ID = second != nullptr ? second->GetID() : 0;
    }

    // The end that stays plugged changes sides. A cable from 7 to 9 becomes 9 and 0 when pulled at
    // 7, and 0 and 7 when pulled at 9, so later code must not rely on the order of the ends.
    if (first == &jack)
    {
        if (changesSource)
            dragSourceJack = second;

        cable.setJacks (second != nullptr ? second->GetID() : 0, 0, false);
    }
    else
    {
        if (changesSource)
            dragSourceJack = first;

        cable.setJacks (0, first != nullptr ? first->GetID() : 0, false);
    }
}

void CableMgr::OnCableDrag_Start (PSJack* jack, juce::Point<float> point, bool withSiblings)
{
    if (jack == nullptr)
        return;

    // While this is false, OnPrefsChanged leaves the cable layer's buffer alone.
    noDragInProgress = false;
    // One step is opened for the whole drag, before anything is recorded, so that the deletions
    // and connections made at the drop fall under it.
    BeginUndoStep (juce::translate ("Connect Cable"));
    cableDrawer->DropBuffer();

    if (core.gui != nullptr)
        core.gui->EnableAutoScroll (true);

    Cable* cable = jack->GetCable();

    if (cable != nullptr)
    {
        dragCreatedCable = false;
        PickUp (*cable, *jack, true);
    }
    else
    {
        // An empty jack starts a new cable with its second end loose. The zero original ends and
        // dragCreatedCable mark that there is no earlier connection to go back to.
        cable = AddCable (CableTypeOf (jack->jackType));
        cable->setJacks (jack->GetID(), 0, false);
        dragSourceJack = jack;
        dragCreatedCable = true;
        dragOrigJack1ID = dragOrigJack2ID = 0;
    }

    // Must come before dragCable is set below, as it compares the cable with the one dragged
    // before.
    if (GetDragCable() == cable)
        dragDrawer.repaint (cable->getBounds());
    else
        cableDrawer->InvalidateRect (cable->getBounds());

    dragCable = cable;
    hoverCableID = cable->GetID();
    cable->StretchCableDuringDragTo (point);

    addAndMakeVisible (dragDrawer, dragLayerOrder);
    // resized() does not size this layer, so it takes the manager's size as each drag starts.
    dragDrawer.setSize (getWidth(), getHeight());
    dragDrawer.AddCable (*cable);

    if (auto* multiJack = jack->GetMultiJack(); withSiblings && multiJack != nullptr)
    {
        // The count is asked for on each pass and null slots are skipped, so the loop stays within
        // bounds even if unplugging changes the multi-jack.
        for (int i = 0; i < multiJack->GetNumJacks(); ++i)
        {
            auto* sibling = multiJack->GetJack (i);

            if (sibling == nullptr || sibling == jack)
                continue;

            if (auto* siblingCable = sibling->GetCable())
            {
                // Passing false keeps the source jack and the original ends of the cable under the
                // pointer.
                PickUp (*siblingCable, *sibling, false);
                siblingCable->StretchCableDuringDragTo (point);
                dragDrawer.AddCable (*siblingCable);
            }
        }
    }

    dragMovedFar = false;
    lastDragPoint = point;
}

PSJack* CableMgr::JackAt (juce::Point<float> point, PSMultiJack*& candidate, bool forDrop)
{
    candidate = nullptr;
    auto* parent = getParentComponent();

    if (parent == nullptr)
        return nullptr;

    // The search starts at the parent because the manager lets clicks through, so the hit is the
    // jack beneath and not this overlay.
    auto* found = parent->getComponentAt (parent->getLocalPoint (this, point).roundToInt());

    // A jack hit directly is returned even when it holds a cable, and candidate then stays null.
    // EndDragOf deals with the cable already there.
    if (auto* jack = dynamic_cast<PSJack*> (found); jack != nullptr && jack->isVisible())
        return jack;

    candidate = dynamic_cast<PSMultiJack*> (found);

    if (candidate == nullptr)
        if (auto* jack = dynamic_cast<PSJack*> (found))
            candidate = jack->GetMultiJack();

    if (candidate == nullptr || ! candidate->IsEffectivelyEnabled())
        return nullptr;

    // On an open platter a drop counts only on a jack itself; beside the jacks it finds none.
    if (forDrop && candidate->isPlatterOpen)
        return nullptr;

    auto* empty = candidate->GetNextEmptyJack();

    if (empty == nullptr && forDrop)
    {
        juce::LookAndFeel::getDefaultLookAndFeel().playAlertSound();
        candidate->AnimateToPlatter (false);
    }

    return empty;
}

void CableMgr::OnCableDrag_Continue (PSJack*, juce::Point<float> point, const juce::MouseEvent& event)
{
    auto* cable = GetDragCable();

    if (point == lastDragPoint || cable == nullptr)
        return;

    PSMultiJack* candidate = nullptr;

    if (auto* target = JackAt (point, candidate, false))
    {
        auto* first = cable->getJack1 (true);
        auto* second = cable->getJack2();
        // A loose end gives null, so the end still plugged decides whether the target fits.
        const bool partner = (first != nullptr && PartnerOf (first->jackType) == (int) target->jackType)
                             || (second != nullptr && PartnerOf (second->jackType) == (int) target->jackType);
        const auto local = target->getLocalPoint (this, point);
        const auto centre = target->getLocalBounds().getCentre().toFloat();

        // The snap zone is 20 pixels square and leaves out its far edges. With the centre at 12,
        // it runs from 2 up to but not including 22.
        if (partner && local.x >= centre.x - snapHalfWidth && local.x < centre.x + snapHalfWidth
            && local.y >= centre.y - snapHalfWidth && local.y < centre.y + snapHalfWidth)
            point = CentreOf (*target, false) + juce::Point (0.5f, 0.5f);
    }

    // Multi-jacks are disabled once per drag, and only after the pointer has gone more than 10
    // pixels from the press: 10.4 rounds to 10 and does nothing, 10.6 rounds to 11 and does. A
    // plain click thus leaves them enabled.
    if (! dragMovedFar
        && juce::roundToInt (event.getMouseDownPosition().getDistanceFrom (event.getPosition())) > farDragPixels)
    {
        UpdateJacksForDrag (true, nullptr);
        dragMovedFar = true;
    }

    for (auto* dragged : dragDrawer.GetCables())
        dragged->StretchCableDuringDragTo (point);

    if (candidate != nullptr)
    {
        candidate->OnMouseOverMultiJack (true);

        // Only a different multi-jack takes the highlight away from the earlier one; with no
        // candidate this block is not reached.
        if (hoverMultiJack != nullptr && hoverMultiJack != candidate)
            hoverMultiJack->OnMouseOverMultiJack (false);

        hoverMultiJack = candidate;
    }
}

void CableMgr::Restore (Cable& cable, Handle end1, Handle end2)
{
    // Ends in swapped order count as different and are set again. Nothing is recorded for undo
    // here.
    if (FindJack (end1) != cable.getJack1 (true) || FindJack (end2) != cable.getJack2 (true))
        cable.setJacks (end1, end2, false);
}

void CableMgr::EndDragOf (Cable& cable, juce::Point<float> point)
{
    // Copied now, since the steps below change the cable's ends and may destroy the cable.
    const auto e1 = cable.connectedJack1ID, e2 = cable.connectedJack2ID;
    const auto cableID = cable.GetID();
    cable.StretchCableDuringDragTo (point);
    const auto shape = cable.controlPoint;

    PSMultiJack* candidate = nullptr;
    auto* target = JackAt (point, candidate, true);
    // The end that is still plugged, whichever side it is on. It is watched by a safe pointer
    // because the deletions below can take jacks away.
    juce::Component::SafePointer<PSJack> fixed = cable.getJack1 (true);

    if (fixed == nullptr)
        fixed = cable.getJack2 (true);

    const bool compatible =
        target != nullptr && fixed != nullptr && PartnerOf (fixed->jackType) == (int) target->jackType;

    if (compatible)
    {
        const auto w = target->GetID(), g = fixed->GetID();

        // The cable came back to the pair it had, in either order, so it is plugged in again and
        // not replaced. If that is refused, control falls through to the deletion at the bottom.
        if ((w == e1 && g == e2) || (w == e2 && g == e1))
        {
            if (cable.setJacks (e1, e2, true))
                return;
        }
        else
        {
            // Noted before anything is deleted: pulling a cable out can take its jack out of a multi-jack.
            juce::Component::SafePointer<PSMultiJack> targetMultiJack = target->GetMultiJack();
            juce::Component::SafePointer<PSMultiJack> fixedMultiJack = fixed->GetMultiJack();
            juce::Component::SafePointer<PSJack> targetJack = target;

            if (auto* occupant = target->GetCable(); occupant != nullptr && occupant != &cable)
            {
                const auto occupantID = occupant->GetID();
                Restore (cable, e1, e2);
                DeleteCable (occupantID, true);
            }

            // DeleteCable records the ends that the cable has at that moment, and only when there
            // are two. Back on its original jacks, the cable leaves a record from which undo can
            // rebuild the old connection.
            Restore (cable, e1, e2);
            // The next line destroys the cable, so its colour must be copied first and the
            // reference must not be used after it.
            const auto colour = cable.baseColour;
            DeleteCable (cableID, ! dragCreatedCable);

            const auto nextEmpty = [] (PSMultiJack* multiJack, PSJack* jack) -> Handle
            {
                // With a multi-jack, any free jack of it will do, so the cable may land on another
                // than the one it was dropped on. A single jack counts only if it still exists and
                // is empty; otherwise the result is 0.
                if (multiJack != nullptr)
                {
                    auto* empty = multiJack->GetNextEmptyJack();
                    return empty != nullptr ? empty->GetID() : 0;
                }

                return jack != nullptr && ! jack->HoldsCable() ? jack->GetID() : 0;
            };

            const auto k = nextEmpty (targetMultiJack, targetJack);
            const auto m = nextEmpty (fixedMultiJack, fixed);

            // A zero handle makes this return null, and the old cable then stays deleted.
            if (auto* made = AddAndConnectCable (k, m, true, &colour))
            {
                // The new cable takes over the shape it had at the drop, so that it starts from
                // there.
                made->controlPoint = shape;
                made->UpdateAnimation (true);
            }

            return;
        }
    }

    // Dropped where it cannot connect, a new cable vanishes without a trace in the undo history.
    // An older one is first put back on its jacks, so that its deletion can be undone.
    if (dragCreatedCable)
    {
        DeleteCable (cableID, false);
    }
    else
    {
        Restore (cable, e1, e2);
        DeleteCable (cableID, true);
    }
}

void CableMgr::OnCableDrag_End (PSJack*, juce::Point<float> point, const juce::MouseEvent&)
{
    noDragInProgress = true;

    if (core.gui != nullptr)
        core.gui->EnableAutoScroll (false);

    // Handles are noted first, because EndDragOf deletes and makes cables. FindCable then passes
    // over any that has gone in the meantime.
    std::vector<Handle> dragged;

    for (auto* cable : dragDrawer.GetCables())
        dragged.push_back (cable->GetID());

    for (const auto handle : dragged)
        if (auto* cable = FindCable (handle))
            EndDragOf (*cable, point);

    // Comes after the drops: JackAt turns down a disabled multi-jack, so those disabled for the
    // drag must stay so until the cables have landed.
    UpdateJacksForDrag (false, nullptr);
    removeChildComponent (&dragDrawer);
    dragCable = nullptr;
    dragSourceJack = nullptr;

    for (auto* cable : dragDrawer.GetCables())
        cableDrawer->InvalidateRect (cable->getBounds());

    dragDrawer.Clear();
    // Comes after the drag layer is emptied, so that the fresh buffer paints the cables in their
    // settled state.
    cableDrawer->RenewBuffer();
}

void CableMgr::UpdateJacksForDrag (bool dragging, PSJack* source)
{
    if (source == nullptr)
        source = dragSourceJack;

    const int wanted = source != nullptr ? PartnerOf (source->jackType) : noJackType;

    // A multi-jack comes up once for each of its jacks in the list; the disabledForDrag flag keeps
    // the repeats from doing anything.
    for (auto* jack : jacks)
    {
        auto* multiJack = jack->GetMultiJack();

        if (multiJack == nullptr)
            continue;

        if (dragging && ! multiJack->isPlatterOpen && (int) multiJack->jackType != wanted)
        {
            // The flag is set only on a multi-jack that was enabled until now, so the end of the
            // drag does not enable one that was disabled for another reason.
            if (multiJack->IsEffectivelyEnabled() && ! multiJack->disabledForDrag)
            {
                multiJack->disabledForDrag = true;
                multiJack->setEnabled (false);
            }
        }
        else if (multiJack->disabledForDrag)
        {
            multiJack->disabledForDrag = false;
            multiJack->setEnabled (true);
        }
    }
}

void CableMgr::SetQuickConnectMode (bool on)
{
    if (on == quickConnectMode)
        return;

    quickConnectMode = on;

    if (on)
    {
        BeginUndoStep (juce::translate ("Connect Cable"));
        return;
    }

    quickSourceType = noJackType;
    quickSourceMultiJack = nullptr;
    quickSourceJack = nullptr;
    // Enables again whatever was disabled to show the fitting jacks.
    UpdateJacksForDrag (false, nullptr);
}

void CableMgr::mouseUp (const juce::MouseEvent& event)
{
    if (! quickConnectMode || event.mods.isCommandDown())
        return;

    auto* pressed = event.originalComponent;

    // What counts is where the press began, so a release after pressing a jack or a multi-jack
    // keeps the mode on.
    if (dynamic_cast<PSJack*> (pressed) == nullptr && dynamic_cast<PSMultiJack*> (pressed) == nullptr)
        EndQuickConnect();
}

void CableMgr::HandleMouseMoveCableLogic (const juce::MouseEvent& event)
{
    const auto position = getLocalPoint (event.eventComponent, event.getPosition()).toFloat();
    hoverCableID = 0;
    const auto& settings = Prefs();

    if (getLocalBounds().contains (position.roundToInt()))
    {
        for (auto& owned : cables)
        {
            auto& cable = *owned;

            if (cable.isStretching)
                continue;

            if (settings.cablesMoveAway)
            {
                // A cable already pushed away always goes on to the test below, since that is
                // where it is let back.
                bool near = cable.isPushedAway;

                if (! near)
                {
                    juce::Point<float> nearest;
                    cable.mainPath.getNearestPoint (position, nearest);
                    near = DistanceTo (position, nearest) < moveAwayReach;
                }

                if (near)
                {
                    if (cable.jack1ID == 0 || cable.jack2ID == 0)
                        continue;

                    if (! settings.animateCables)
                        cable.Invalidate();

                    const auto mouse = getLocalPoint (nullptr, juce::Desktop::getMousePosition()).toFloat();
                    // Measured against the resting shape and not the present one. Otherwise a
                    // cable that has moved aside would count as far away and come straight back
                    // under the pointer.
                    cable.restPath.getNearestPoint (mouse, cable.nearestRestPoint);
                    const auto nearest = cable.nearestRestPoint;

                    // Within 10 pixels of either plug the cable is not pushed, so it holds still
                    // there.
                    if (DistanceTo (mouse, nearest) < moveAwayReach
                        && nearest.getDistanceFrom (cable.plug1) >= plugClearance
                        && nearest.getDistanceFrom (cable.plug2) >= plugClearance)
                    {
                        const float run = cable.plug2.x - cable.plug1.x;
                        // Plugs straight above each other would divide by zero, so they get a
                        // slope of 100, which counts as steep.
                        const float slope = run == 0.0f ? 100.0f : std::abs ((cable.plug2.y - cable.plug1.y) / run);

                        if (slope > steepSlope)
                        {
                            // The side is chosen once, as the push begins, and kept, so the cable
                            // does not jump across when the pointer crosses it.
                            const bool side = cable.isPushedAway ? cable.pushSide : nearest.x > mouse.x;
                            cable.pushSide = side;
                            cable.targetControlPoint = { cable.plug1.x + (side ? pushDistance : -pushDistance),
                                                         nearest.y };
                        }
                        else if (slope < flatSlope)
                        {
                            cable.targetControlPoint = { nearest.x, cable.plug1.y - pushDistance };
                        }
                        else
                        {
                            // Mirrors the resting control point about the height midway between
                            // the plugs. With plugs at heights 0 and 100 and the control point at
                            // 150, the target is -50.
                            cable.targetControlPoint = { nearest.x,
                                                         cable.plug1.y + cable.plug2.y - cable.restControlPoint.y };
                        }

                        // The delay is set only when the state changes; setting it at each move
                        // would keep putting the motion off.
                        if (! cable.isPushedAway)
                            cable.animationDelay = pushDelayFrames;

                        cable.isPushedAway = true;
                    }
                    else
                    {
                        if (cable.isPushedAway)
                            cable.animationDelay = pushDelayFrames;

                        cable.isPushedAway = false;
                        cable.targetControlPoint = cable.restControlPoint;
                    }

                    if (! settings.animateCables)
                        cable.Invalidate();

                    continue;
                }
            }

            // A later cable overwrites an earlier one, so where cables cross the last in the list
            // wins, which is also the one painted on top.
            if (cable.mainPath.contains (position))
                hoverCableID = cable.GetID();
        }
    }

    if (quickConnectMode && ! event.mods.isCommandDown())
        EndQuickConnect();
}
