/*
 * Takes back or repeats the adding or removing of one jack. Removal goes by handle; bringing back
 * asks the module for a new jack and gives it the old handle and place, so that other records can
 * still find it.
 */
#include "cables/MultiJackUndo.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "cables/CableMgr.h"
#include "cables/PSJack.h"
#include "cables/PSMultiJack.h"

#include <controls/ModuleMultiJack.h>

// For a removal, build this while the jack is still in its multi-jack: afterwards there would be
// no name or place to read.
MultiJackUndo::MultiJackUndo (PSCore& instance, TMultiJackUndoType type, PSJack& jack)
    : core (instance), kind (type), jackID (jack.GetID())
{
    auto* multiJack = jack.GetMultiJack();
    multiJackName = multiJack != nullptr ? multiJack->GetName() : juce::String();
    jackIndex = multiJack != nullptr ? multiJack->IndexOf (jack) : -1;
}

PSMultiJack* MultiJackUndo::FindMultiJack() const
{
    auto* panel = core.GetPanel();
    auto* manager = panel != nullptr ? panel->GetCableMgr() : nullptr;
    return manager != nullptr ? manager->FindMultiJack (multiJackName) : nullptr;
}

// Fails if the module refuses with a handle of 0 or less, or if the new jack is not in this
// multi-jack. A jack taken from place 2 returns to place 2, wherever the module put the new one.
bool MultiJackUndo::ReAdd (PSMultiJack& multiJack) const
{
    const auto object = multiJack.GetObject<ModuleMultiJack>();
    const auto handle = object ? object->AddJack() : 0;

    if (handle <= 0)
        return false;

    PSJack* jack = nullptr;

    // The search goes by the new handle, so it has to come before the old one is restored.
    for (int i = 0; i < multiJack.GetNumJacks() && jack == nullptr; ++i)
        if (auto* candidate = multiJack.GetJack (i); candidate != nullptr && candidate->GetID() == handle)
            jack = candidate;

    if (jack == nullptr)
        return false;

    // The records that follow name the jack by its place, and the module by its handle.
    jack->SetID (jackID, true);
    multiJack.MoveJack (*jack, jackIndex);
    return true;
}

bool MultiJackUndo::perform()
{
    if (std::exchange (skipFirstPerform, false))
        return true;

    auto* multiJack = FindMultiJack();

    if (multiJack == nullptr)
        return false;

    switch (kind)
    {
        case removeJack: multiJack->RemoveJack (jackID, false); return true;
        case addJack: return ReAdd (*multiJack);
        case noChange: return true;
    }

    return true;
}

bool MultiJackUndo::undo()
{
    auto* multiJack = FindMultiJack();

    if (multiJack == nullptr)
        return false;

    switch (kind)
    {
        case addJack: multiJack->RemoveJack (jackID, false); break;
        // The result is dropped: if the module refuses, the undo still counts as done and
        // juce::UndoManager keeps its history.
        case removeJack: ReAdd (*multiJack); break;
        case noChange: break;
    }

    return true;
}
