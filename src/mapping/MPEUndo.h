#pragma once

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "mapping/MPEManager.h"

/** The adding, removal or change of one MPE mapping, which has been made already. */
class MPEUndo final : public juce::UndoableAction
{
public:
    /** Nothing before is an addition, and nothing after a removal. */
    using State = std::optional<TMPEMapping>;

    MPEUndo (PSCore& instance, State before, State after)
        : core (instance), oldMapping (std::move (before)), newMapping (std::move (after))
    {
    }

    bool perform() override { return std::exchange (skipFirstCall, false) || Apply (newMapping); }
    bool undo() override { return Apply (oldMapping); }
    int getSizeInUnits() override { return 152; }

private:
    bool Apply (const State& state) const
    {
        // Found again by name: undoing an effect's removal makes new controls.
        const auto control =
            core.GetPanel()->GetPSComponentByName ((oldMapping ? oldMapping : newMapping)->controlName);

        if (control != nullptr && state)
            core.mpeManager->AddOrUpdateMapping (control, *state, false);
        else if (control != nullptr)
            core.mpeManager->RemoveMapping (control, false, true);

        return true;
    }

    PSCore& core;
    const State oldMapping, newMapping;
    bool skipFirstCall = true;
};
