/*
 * Looks the envelope up by name at each undo or redo, and answers false when the panel, the
 * envelope or the segment cannot be found.
 */
#include "controls/display/editors/PSEnvelopeUndo.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"

bool PSEnvelopeUndo::Apply (Values values) const
{
    const auto* panel = core.GetPanel();

    if (panel == nullptr)
        return false;

    const auto control = panel->UseByName (envelopeName);
    auto* envelope = dynamic_cast<PSGuiEnvelope*> (control.get());
    return envelope != nullptr && envelope->ApplyEdit (segmentIndex, values, true);
}
