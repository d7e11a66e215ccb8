/*
 * Owns the list of mappings and carries out the edits that come from the message thread. An edit
 * first resolves its control by name, then changes the list under the lock, and finally repaints
 * the control and triggers an async update. Readers receive copies, so they hold the lock only
 * while copying. Undo records collect in a queue guarded by the same lock, and handleAsyncUpdate
 * passes them to the history, refreshes the learn display and the table, and saves the global
 * mappings of a plug-in.
 */
#include "mapping/ControlMappingManager.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "gui/GuiManager.h"

ControlMappingManager::ControlMappingManager (PSCore& instance) : core (instance) {}

ControlMappingManager::~ControlMappingManager()
{
    // Both callbacks use members of this class, so they must be stopped before those members are
    // destroyed.
    stopTimer();
    cancelPendingUpdate();
}

PSContainer* ControlMappingManager::GetPanel() const
{
    return core.GetPanel();
}

// Looks up by name, not by the stored handle, so a record still finds its control after handles
// have changed. The result is null without a panel.
juce::WeakReference<PSComponent> ControlMappingManager::FindControl (const MapData& record) const
{
    return GetPanel() != nullptr ? GetPanel()->GetPSComponentByName (record.controlName) : nullptr;
}

void ControlMappingManager::RepaintControl (const MapData& record) const
{
    if (const auto control = FindControl (record))
        control->thread_safe_repaint();
}

std::vector<ControlMapping> ControlMappingManager::GetMappings() const
{
    const juce::ScopedLock scope (lock);
    return mappings;
}

std::optional<ControlMapping> ControlMappingManager::GetMappingOf (const PSComponent& control) const
{
    const auto name = control.GetName();
    const juce::ScopedLock scope (lock);

    for (const auto& mapping : mappings)
        if (mapping.GetData().controlName == name)
            return mapping;

    return {};
}

std::optional<ControlMapping> ControlMappingManager::GetRow (int row) const
{
    const juce::ScopedLock scope (lock);
    // A negative row or one past the end gives nothing, so a row number that has outlived its
    // mapping is harmless here.
    return juce::isPositiveAndBelow (row, (int) mappings.size()) ? std::optional (mappings[(size_t) row])
                                                                 : std::nullopt;
}

std::optional<ControlMapping::MapData> ControlMappingManager::FindRecord (int id) const
{
    const juce::ScopedLock scope (lock);

    for (const auto& mapping : mappings)
        if (mapping.GetData().id == id)
            return mapping.GetData();

    return {};
}

// Completes a record: the current handle if the control exists, otherwise the old one stays, and
// an id if it has none. A nonzero id is kept, as Replace and RemoveMapping find the entry by it.
// It takes no lock, and Learn also counts lastID up on the audio thread, which is why that is
// atomic.
ControlMapping ControlMappingManager::MakeMapping (MapData record)
{
    const auto control = FindControl (record);

    if (control != nullptr)
        record.controlHandle = control->GetID();

    if (record.id == 0)
        record.id = ++lastID;

    return { record, DoesMappingControlBelongToAnEffectModule (control) };
}

void ControlMappingManager::AddMapping (MapData record)
{
    // Built before the lock is taken, so the audio thread does not wait for the search through the
    // controls.
    auto mapping = MakeMapping (record);
    {
        const juce::ScopedLock scope (lock);
        mappings.push_back (std::move (mapping));
    }

    RepaintControl (record);
    triggerAsyncUpdate();
}

bool ControlMappingManager::Replace (const MapData& record)
{
    const juce::ScopedLock scope (lock);

    for (auto& mapping : mappings)
    {
        if (mapping.GetData().id == record.id)
        {
            // Changed in place, so the entry keeps its row, and also its lastControllerValue if
            // the source is the same.
            mapping.SetData (record);
            return true;
        }
    }

    return false;
}

void ControlMappingManager::UpdateMapping (MapData record)
{
    // A record whose id is not in the list changes nothing. That includes id 0, since MakeMapping
    // then hands out a new id that no entry has yet.
    if (Replace (MakeMapping (record).GetData()))
    {
        RepaintControl (record);
        triggerAsyncUpdate();
    }
}

void ControlMappingManager::RemoveMapping (const MapData& record)
{
    {
        const juce::ScopedLock scope (lock);
        auto found = std::find_if (mappings.rbegin(), mappings.rend(),
                                   [&] (const auto& mapping) { return mapping.GetData().id == record.id; });

        // Falls back to control and source when no entry has the record's id.
        if (found == mappings.rend())
            found = std::find_if (mappings.rbegin(), mappings.rend(),
                                  [&] (const auto& mapping) {
                                      return mapping.GetData().controlName == record.controlName
                                             && mapping.GetData().HasSameSourceAs (record);
                                  });

        // The base of a reverse iterator is the element after it. With A, B, C and found at B,
        // found.base() is C, while std::next (found).base() is B, the one to erase.
        if (found != mappings.rend())
            mappings.erase (std::next (found).base());
    }

    RepaintControl (record);
    triggerAsyncUpdate();
}

void ControlMappingManager::ClearMappings (bool perPresetOnly)
{
    const juce::ScopedLock scope (lock);

    // With perPresetOnly, global mappings stay, and so do those whose type is still unset.
    // Otherwise the list is emptied.
    std::erase_if (mappings,
                   [&] (const ControlMapping& mapping)
                   {
                       return ! perPresetOnly
                              || (mapping.GetData().controlType != ControlMapping::unset
                                  && ! mapping.GetData().isGlobal);
                   });

    // Badges on the controls show their mappings during learning, so they have to be redrawn when
    // the list shrinks.
    learnStateChanged = learnStateChanged || learnMode;
    triggerAsyncUpdate();
}

void ControlMappingManager::RefreshControlHandles()
{
    // Runs over a copy, because UpdateMapping changes the list itself. MakeMapping does the actual
    // lookup of the new handle.
    for (const auto& mapping : GetMappings())
        UpdateMapping (mapping.GetData());
}

void ControlMappingManager::QueueUndo (ControllerMappingUndo::State before, ControllerMappingUndo::State after)
{
    queuedUndo.push_back (std::make_unique<ControllerMappingUndo> (*this, std::move (before), std::move (after)));
}

void ControlMappingManager::RecordQueuedUndo()
{
    decltype (queuedUndo) records;
    {
        const juce::ScopedLock scope (lock);
        // Swapping keeps the order and empties the queue at once, so the history is filled without
        // holding up the audio thread.
        records.swap (queuedUndo);
    }

    for (auto& record : records)
        core.gui->undoManager.Record (std::move (record));
}

void ControlMappingManager::UnlearnControl (PSComponent* control, bool undoable)
{
    // This is a copy, so it is still valid for the undo record after the mapping has been removed.
    const auto mapping = control != nullptr ? GetMappingOf (*control) : std::nullopt;

    if (! mapping)
        return;

    RemoveMapping (mapping->GetData());

    if (undoable)
    {
        const juce::ScopedLock scope (lock);
        QueueUndo (mapping->GetData(), {});
    }

    RecordQueuedUndo();
    sendChangeMessage();
}

void ControlMappingManager::UnlearnAll()
{
    {
        // One lock spans both the queueing and the clearing. Otherwise a mapping learned in
        // between would be removed without an undo record. ClearMappings takes the lock again,
        // which works because juce::CriticalSection is re-entrant.
        const juce::ScopedLock scope (lock);

        // From the last, so that undo puts them back in their order.
        for (auto mapping = mappings.rbegin(); mapping != mappings.rend(); ++mapping)
            QueueUndo (mapping->GetData(), {});

        ClearMappings (false);
    }

    RecordQueuedUndo();
    sendChangeMessage();
}

void ControlMappingManager::handleAsyncUpdate()
{
    // ShowLearnState uses the panel unchecked, so this test must come first. Queued undo records
    // and the learn flag simply wait for a later update.
    if (GetPanel() == nullptr)
        return;

    RecordQueuedUndo();
    ShowLearnState();

    if (tableListBox != nullptr)
    {
        tableListBox->updateContent();
        tableListBox->repaint();
    }

    if (! core.IsStandalone())
        SaveGlobalMappings (false);
}
