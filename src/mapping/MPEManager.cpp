/*
 * Holds the MPE mappings of controls and the pitch bend settings, and passes changes on to the
 * controls, the module, the undo history and the side panel. Mappings can outlive their control,
 * so a null component marks a dead entry that lookups pass over. The methods that take a control
 * find its index and work on the list under the lock, while undo steps are recorded after it is
 * released. Save and Load carry the same state through a value tree.
 */
#include "mapping/MPEManager.h"

#include "gui/GuiManager.h"
#include "mapping/MPEPitchUndo.h"
#include "mapping/MPEUndo.h"
#include "mapping/MappingPainting.h"
#include "mapping/TabbedPanel.h"
#include "settings/PSPrefs.h"

#include <ModuleNotifications.h>

namespace
{
/** A number that is missing or is none reads as 0. */
double ReadNumber (const juce::ValueTree& tree, const char* key, double lowest)
{
    const double value = tree[key];
    // With a lowest of 0, a stored -0.3 becomes 0 and 1.7 becomes 1.
    return std::isfinite (value) ? juce::jlimit (lowest, 1.0, value) : 0.0;
}

template <typename Enumeration>
Enumeration ReadChoice (const juce::ValueTree& tree, const char* key, Enumeration last)
{
    // The last argument must be the highest enumerator: a stored 99 becomes that one, and -1
    // becomes 0.
    return (Enumeration) juce::jlimit (0, (int) last, (int) tree[key]);
}
}

bool MPEManager::IsModeOn()
{
    const auto& prefs = *PSPrefs::get();
    // The preference has no effect unless the product has the feature.
    return prefs.identity.features.mpe && prefs.bMPEMode;
}

juce::String MPEManager::GetParamString (TMPEParamType type, bool withName)
{
    switch (type)
    {
        case TMPEParamType::pitch: return withName ? "X (Pitch)" : "X";
        case TMPEParamType::timbre: return withName ? "Y (Timbre)" : "Y";
        case TMPEParamType::pressure: return withName ? "Z (Pressure)" : "Z";
    }

    return {};
}

// Counting also removes dead entries, so indices obtained earlier may no longer fit.
int MPEManager::GetNumMappings()
{
    const juce::ScopedLock scope (lock);

    // The module can free a mapped control at any time.
    std::erase_if (mappings, [] (const TMPEMapping& mapping) { return mapping.component == nullptr; });
    return (int) mappings.size();
}

// Takes no lock, so callers hold it already. The null test matters, because a null control would
// otherwise match a dead entry.
int MPEManager::IndexOf (const PSComponent* control) const
{
    for (size_t i = 0; i < mappings.size() && control != nullptr; ++i)
        if (mappings[i].component.get() == control)
            return (int) i;

    return -1;
}

bool MPEManager::GetItem (const PSComponent* control, TMPEMapping& out) const
{
    // The overload below locks again, which is fine because a JUCE CriticalSection can be entered
    // repeatedly by one thread.
    const juce::ScopedLock scope (lock);
    return GetItem (IndexOf (control), out);
}

bool MPEManager::GetItem (int index, TMPEMapping& out) const
{
    const juce::ScopedLock scope (lock);

    // A dead entry counts as not found, so after true the component in the copy was not null.
    if (! juce::isPositiveAndBelow (index, (int) mappings.size()) || mappings[(size_t) index].component == nullptr)
        return false;

    out = mappings[(size_t) index];
    return true;
}

void MPEManager::AddOrUpdateMapping (PSComponent* control, const TMPEMapping& mapping, bool addUndo)
{
    auto stored = mapping;
    // The identity comes from the control and replaces what the caller passed; just the settings
    // are taken from the argument. The control must not be null.
    stored.controlID = control->GetID();
    stored.controlName = control->GetName();
    stored.component = control;
    MPEUndo::State before;

    {
        const juce::ScopedLock scope (lock);

        // An existing entry keeps its place in the list. When there is none, before stays empty,
        // which marks an addition for the message, the step name and the undo record below.
        if (const int index = IndexOf (control); index >= 0)
            before = std::exchange (mappings[(size_t) index], stored);
        else
            mappings.push_back (stored);

        control->SetMPEInfo (&stored);

        if (! before)
            core.SendModuleMessage (ModuleNotifications::applyMPESettings);
    }

    if (addUndo)
    {
        core.gui->undoManager.BeginStep (juce::translate (before ? "Change MPE" : "Add MPE"));
        core.gui->undoManager.Record (std::make_unique<MPEUndo> (core, before, stored));
    }

    RefreshTab();
}

void MPEManager::AddOrUpdateMapping (PSComponent* control, TMPEParamType type, TMPEPolarity polarity,
                                     TMPERelativeMode relativeMode)
{
    // Starts from the values For gives the control, not from a mapping it may already have, and
    // then sets the three choices.
    auto mapping = TMPEMapping::For (*control);
    mapping.paramType = type;
    mapping.polarity = polarity;
    mapping.relativeMode = relativeMode;
    AddOrUpdateMapping (control, mapping, true);
}

void MPEManager::RemoveMapping (PSComponent* control, bool addUndo, bool beginTransaction)
{
    const int index = [&]
    {
        const juce::ScopedLock scope (lock);
        return IndexOf (control);
    }();

    // A step is opened just when there is something to remove, so no empty one is left. Without
    // beginTransaction the removal joins the step that is already open.
    if (index >= 0 && addUndo && beginTransaction)
        core.gui->undoManager.BeginStep (juce::translate ("Remove MPE"));

    RemoveMapping (index, addUndo);
}

// An index that is out of range, such as the -1 for a control without a mapping, removes nothing,
// but the tab and the module are still notified.
void MPEManager::RemoveMapping (int index, bool addUndo)
{
    std::optional<TMPEMapping> removed;

    {
        const juce::ScopedLock scope (lock);

        if (TMPEMapping found; GetItem (index, found))
        {
            mappings.erase (mappings.begin() + index);
            found.component->SetMPEInfo (nullptr);
            // Kept outside the block, so that the undo step can be recorded once the lock is free.
            removed = std::move (found);
        }
    }

    if (removed && addUndo)
        core.gui->undoManager.Record (std::make_unique<MPEUndo> (core, *removed, std::nullopt));

    RefreshTab();
    core.SendModuleMessage (ModuleNotifications::applyMPESettings);
}

void MPEManager::Clear (bool addUndo)
{
    // Opens one step for the whole operation. The removals and the pitch reset below open none of
    // their own, so a single undo restores everything.
    if (addUndo)
        core.gui->undoManager.BeginStep (juce::translate ("Clear MPE"));

    // From the last, so that undo puts them back in their order.
    for (int index = GetNumMappings(); --index >= 0;)
        RemoveMapping (index, addUndo);

    SetPitchSettings ({}, addUndo);
}

void MPEManager::Sort (TMPEColType column, bool forward)
{
    {
        const juce::ScopedLock scope (lock);
        // Called for its side effect of dropping dead entries before the comparison.
        GetNumMappings();
        std::stable_sort (mappings.begin(), mappings.end(),
                          [&] (const auto& a, const auto& b) { return a.CompareAgainst (b, column, forward) < 0; });
    }

    RefreshTab();
}

void MPEManager::SetPitchUsePitchBend (bool use, bool addUndo, bool beginTransaction)
{
    // Keeps the present range, so switching pitch bend off and on again brings the same range
    // back.
    SetPitchSettings ({ pitch.pitchBendRange, use }, addUndo, beginTransaction ? "Use MPE Pitch Range" : "");
}

void MPEManager::SetPitchBendRange (int range, bool addUndo, bool beginTransaction)
{
    // Choosing a range also switches pitch bend on, and a range outside the limits is moved to the
    // nearest one.
    SetPitchSettings ({ juce::jlimit (minPitchBendRange, maxPitchBendRange, range), true }, addUndo,
                      beginTransaction ? "Set MPE Pitch Range" : "");
}

// Every change of the pitch settings but that of Load passes through here. With undo wanted and an
// empty step name, the change is recorded in the step already open.
void MPEManager::SetPitchSettings (PitchSettings settings, bool addUndo, const juce::String& stepName)
{
    const auto before = std::exchange (pitch, settings);

    // Equal settings record no undo step and send no message.
    if (before == settings)
        return;

    if (addUndo && stepName.isNotEmpty())
        core.gui->undoManager.BeginStep (juce::translate (stepName));

    if (addUndo)
        core.gui->undoManager.Record (std::make_unique<MPEPitchUndo> (*this, before, settings));

    SendPitchBendRange();
    RefreshTab();
}

void MPEManager::SendPitchBendRange() const
{
    // A range of 0 tells the module that pitch bend is not used: 48 is sent as 48 when switched on
    // and as 0 when off.
    core.SendModuleMessage (ModuleNotifications::pitchBendRange,
                            { .value = pitch.usesPitchBend ? pitch.pitchBendRange : 0.0 });
}

void MPEManager::NotifyPluginMPESettings() const
{
    core.SendModuleMessage (ModuleNotifications::mpeMode, { .value = IsModeOn() ? 1.0 : 0.0 });
    SendPitchBendRange();
    // Sent last, after the mode and the range it is to apply.
    core.SendModuleMessage (ModuleNotifications::applyMPESettings);
}

void MPEManager::RefreshTab() const
{
    if (core.gui->sidePanel != nullptr)
        core.gui->sidePanel->UpdateMPE();
}

void MPEManager::Save (juce::ValueTree& tree) const
{
    const juce::ScopedLock scope (lock);
    juce::ValueTree controls ("controls");
    tree.setProperty ("pitchBendRange", pitch.pitchBendRange, nullptr);
    tree.setProperty ("usesPitchBend", pitch.usesPitchBend, nullptr);
    // A ValueTree is a handle to shared data, so children added to controls afterwards also appear
    // in tree.
    tree.appendChild (controls, nullptr);

    // Dead entries are left out. The names count the children written so far, so they run c0, c1
    // without gaps.
    for (const auto& mapping : mappings)
        if (mapping.component != nullptr)
            controls.appendChild ({ "c" + juce::String (controls.getNumChildren()),
                                    { { "mpeControlName", mapping.component->GetName() },
                                      { "paramType", (int) mapping.paramType },
                                      { "polarity", (int) mapping.polarity },
                                      { "relativeMode", (int) mapping.relativeMode },
                                      { "min", mapping.min },
                                      { "max", mapping.max },
                                      { "amount", mapping.amount },
                                      { "curve", (double) mapping.curve } } },
                                  nullptr);
}

void MPEManager::Load (const juce::ValueTree& tree)
{
    // Removes the old mappings, and tells their controls, without recording undo.
    Clear (false);

    {
        const juce::ScopedLock scope (lock);
        // Set directly instead of through SetPitchSettings, so the range is sent below even if it
        // has not changed.
        pitch = { tree["pitchBendRange"], tree["usesPitchBend"] };

        // Without a "controls" child this is an invalid tree, and the loop does not run.
        for (const auto& child : tree.getChildWithName ("controls"))
        {
            // Older presets name the control by its handle.
            const auto name = child["mpeControlName"].toString();
            const auto control = name.isNotEmpty()
                                     ? core.GetPanel()->GetPSComponentByName (name)
                                     : core.GetPanel()->GetPSComponent ((juce::int64) child["mpeControlID"]);

            // A control that the panel does not have is skipped. If two entries name the same
            // control, the first one counts.
            if (control == nullptr || IndexOf (control) >= 0)
                continue;

            auto mapping = TMPEMapping::For (*control);
            mapping.paramType = ReadChoice (child, "paramType", TMPEParamType::pressure);
            mapping.polarity = ReadChoice (child, "polarity", TMPEPolarity::bipolar);
            mapping.relativeMode = ReadChoice (child, "relativeMode", TMPERelativeMode::absolute);
            mapping.min = ReadNumber (child, "min", 0.0);
            mapping.max = ReadNumber (child, "max", 0.0);
            // Amount and curve may run from -1 to 1, while min and max start at 0.
            mapping.amount = ReadNumber (child, "amount", -1.0);
            mapping.curve = (float) ReadNumber (child, "curve", -1.0);

            mappings.push_back (mapping);
            control->SetMPEInfo (&mapping);
        }
    }

    // The tab and the module are notified once the lock is released and the list is complete.
    RefreshTab();
    SendPitchBendRange();
    core.SendModuleMessage (ModuleNotifications::applyMPESettings);
}

void MPEManager::ShowMPEControls (bool show)
{
    // The flag is stored even without a panel, and a repaint follows just when it changes.
    if (std::exchange (showMPEControls, show) != show && core.GetPanel() != nullptr)
        core.GetPanel()->RepaintAll();
}

void MPEManager::PaintMPEHighlight (juce::Graphics& g, PSComponent* control) const
{
    if (! showMPEControls || ! IsModeOn() || ! control->IsMPECapable())
        return;

    const auto area = control->GetComponent()->getLocalBounds();
    g.setColour (juce::Colour (0xff33559d).withAlpha (0.5f));
    g.fillRect (area);

    // Works on a copy, so the lock is not held while painting.
    if (TMPEMapping mapping; GetItem (control, mapping))
    {
        auto square = area.reduced (1);
        // Cuts the longer side down around the centre. An area of 60 by 21 becomes 58 by 19, the
        // surplus is 19 on each side, and 20 by 19 remains. For a tall area the surplus is
        // negative and the height is cut instead.
        const int surplus = (square.getWidth() - square.getHeight()) / 2;
        square.reduce (std::max (surplus, 0), std::max (-surplus, 0));

        // A square larger than badgeSize is reduced to about that size, and a smaller one is used
        // as it is.
        MappingPainting::PaintBadge (g,
                                     square.reduced (std::max (square.getWidth() - MappingPainting::badgeSize, 0) / 2),
                                     juce::Colour (0xffffe600), GetParamString (mapping.paramType, false));
    }
}
