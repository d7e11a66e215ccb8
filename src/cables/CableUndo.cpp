/*
 * Replays connecting, disconnecting and recolouring for the undo history. Each record keeps names
 * and places instead of pointers, and looks up the manager, both jacks and the cable anew at every
 * perform or undo. Connect and disconnect mirror each other: one's undo does what the other's
 * perform does.
 */
#include "cables/CableUndo.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "cables/CableMgr.h"
#include "cables/PSJack.h"
#include "cables/PSMultiJack.h"

CableUndo::End CableUndo::End::Of (const PSJack* jack)
{
    if (jack == nullptr)
        return {};

    // The multi-jack's own name: the module may have named its jacks otherwise.
    if (auto* multiJack = jack->GetMultiJack())
        return { multiJack->GetName(), multiJack->IndexOf (*jack) };

    return { jack->GetName(), -1 };
}

// Turns the record back into a jack. A place of 0 or more is looked up in the named multi-jack,
// while -1 searches the jacks outside any multi-jack, where the first of several with the same
// name wins. An empty record finds nothing.
PSJack* CableUndo::End::Find (CableMgr& manager) const
{
    if (name.isEmpty())
        return nullptr;

    if (index < 0)
    {
        for (auto* jack : manager.GetJacks())
            if (jack->GetMultiJack() == nullptr && jack->GetName() == name)
                return jack;

        return nullptr;
    }

    auto* multiJack = manager.FindMultiJack (name);
    return multiJack != nullptr ? multiJack->GetJack (index) : nullptr;
}

// The handles are resolved here, while they are still valid, and not kept. Without a manager both
// ends stay empty, and later lookups find no jack.
CableUndo::CableUndo (PSCore& instance, TCableUndoType type, Handle jack1ID, Handle jack2ID, juce::Colour colour)
    : core (instance), undoType (type), oldColour (colour), newColour (colour), skipFirstPerform (true)
{
    if (auto* manager = GetCableMgr())
    {
        end1 = End::Of (manager->FindJack (jack1ID));
        end2 = End::Of (manager->FindJack (jack2ID));
    }
}

// The old colour is read from the cable now, so the record must be built before the cable is
// recoloured.
CableUndo::CableUndo (PSCore& instance, Cable& cable, juce::Colour colour)
    : core (instance), end1 (End::Of (cable.getJack1())), end2 (End::Of (cable.getJack2())), undoType (colourChange),
      oldColour (cable.baseColour), newColour (colour), skipFirstPerform (false)
{
}

CableMgr* CableUndo::GetCableMgr() const
{
    auto* panel = core.GetPanel();
    return panel != nullptr ? panel->GetCableMgr() : nullptr;
}

void CableUndo::Reconnect (CableMgr& manager, PSJack& jack1, PSJack& jack2) const
{
    const auto colour = manager.CableColor();
    auto* cable = manager.AddCable (CableTypeOf (jack1.jackType));

    // A cable that could not take its jacks is deleted again, so that no unconnected one stays
    // behind.
    if (! cable->setJacks (jack1.GetID(), jack2.GetID(), false))
    {
        manager.DeleteCable (cable->GetID(), false);
        return;
    }

    cable->SetColor (colour);
    cable->SetColor (oldColour);
}

// Either jack is enough to find the cable; the first one's cable is preferred. Recolouring and
// disconnecting can thus be performed with one end missing, while connecting needs both.
Cable* CableUndo::CableAt (PSJack* jack1, PSJack* jack2)
{
    if (jack1 != nullptr)
        if (auto* cable = jack1->GetCable())
            return cable;

    return jack2 != nullptr ? jack2->GetCable() : nullptr;
}

bool CableUndo::perform()
{
    // juce::UndoManager performs an action as it is handed over. For a change already made, that
    // call only clears the flag, and a later redo does the work.
    if (std::exchange (skipFirstPerform, false))
        return true;

    auto* manager = GetCableMgr();

    if (manager == nullptr)
        return false;

    auto* jack1 = end1.Find (*manager);
    auto* jack2 = end2.Find (*manager);

    switch (undoType)
    {
        case connect:
            if (jack1 == nullptr || jack2 == nullptr)
                return false;

            Reconnect (*manager, *jack1, *jack2);
            return true;

        case colourChange:
            if (auto* cable = CableAt (jack1, jack2))
            {
                cable->SetColor (newColour);
                return true;
            }

            return false;

        case disconnect:
            if (auto* cable = CableAt (jack1, jack2))
            {
                manager->DeleteCable (cable->GetID(), false);
                return true;
            }

            return false;
    }

    return false;
}

bool CableUndo::undo()
{
    auto* manager = GetCableMgr();

    if (manager == nullptr)
        return true;

    auto* jack1 = end1.Find (*manager);
    auto* jack2 = end2.Find (*manager);

    // A lost end still counts as undone, because juce::UndoManager clears its whole history when
    // an undo returns false.
    if (jack1 == nullptr || jack2 == nullptr)
        return true;

    switch (undoType)
    {
        case colourChange:
            if (auto* cable = CableAt (jack1, jack2))
                cable->SetColor (oldColour);
            break;

        case disconnect: Reconnect (*manager, *jack1, *jack2); break;

        case connect:
            if (auto* cable = CableAt (jack1, jack2))
                manager->DeleteCable (cable->GetID(), false);
            break;
    }

    return true;
}
