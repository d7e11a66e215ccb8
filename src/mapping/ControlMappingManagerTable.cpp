/*
 * Acts as the model of the mapping table: it supplies the rows, paints names and meters, and puts
 * an editor into each cell that can be changed. Editors carry the id of their mapping, not its
 * row, so an edit still finds its record after sorting. Their callbacks go through EditCell, which
 * looks up the record, replaces it and, when given a step name, records undo. The timer turns
 * control values into the levels that paintCell draws. Access to the mapping list itself is
 * guarded by the lock.
 */
#include "mapping/ControlMappingManager.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "gui/GuiManager.h"
#include "mapping/CellContainer.h"
#include "mapping/KnobContainer.h"
#include "mapping/MappingPainting.h"
#include "mapping/MyComboBox.h"
#include "mapping/MyCurveControl.h"
#include "platform/Modifiers.h"

namespace
{
using Kind = ControlMapping::Kind;

constexpr auto changeStep = "Mapped MIDI Control Changed";
constexpr auto typeChangeStep = "Mapped MIDI Control Type Changed";
constexpr auto mappingIDKey = "mappingID";
// The meter is drawn one pixel higher than its level, so a control at 0 still shows a pixel and
// one at 1 fills rowHeight.
constexpr int fullLevel = MappingPainting::rowHeight - 1;

const juce::Colour presetRowColour (0xff7e7389);

/** What a mapping gets when the user chooses another kind for it. */
ControlMapping::Source FirstSourceOf (Kind kind)
{
    // The old number is not carried over: a mapping on controller 7 that becomes a note starts at
    // 48. Pressure gets 0, as its row has no Value editor.
    constexpr int noteOrController = 48;
    return { kind, kind == Kind::key              ? 'A'
                   : kind == Kind::machineControl ? juce::MidiMessage::mmc_play
                   : kind == Kind::pressure       ? 0
                                                  : noteOrController };
}

/** The numbers that the Value editor offers. */
std::vector<int> NumbersOf (Kind kind)
{
    if (kind == Kind::key)
    {
        // The characters serve as key codes, so 'A' is offered as 65.
        constexpr std::string_view keys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        return { keys.begin(), keys.end() };
    }

    // Every other kind gets 0 to 127, and none gets an empty list. RefreshValueCell then leaves
    // out numbers that have no text.
    std::vector<int> numbers (kind == Kind::none ? 0 : 128);
    std::iota (numbers.begin(), numbers.end(), 0);
    return numbers;
}

// A reused editor may now show another mapping, so each refresh has to call this. Otherwise
// EditCell would change the mapping shown there before.
void Tag (juce::Component& editor, const ControlMapping& mapping)
{
    editor.getProperties().set (mappingIDKey, mapping.GetData().id);
}
}

int ControlMappingManager::getNumRows()
{
    const juce::ScopedLock scope (lock);
    return (int) mappings.size();
}

void ControlMappingManager::paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected)
{
    const auto mapping = GetRow (row);
    MappingPainting::PaintRow (g, width, height,
                               mapping && ! mapping->GetData().isGlobal ? presetRowColour : MappingPainting::rowColour,
                               selected);
}

void ControlMappingManager::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    // The other columns are drawn by the components that refreshComponentForCell supplies.
    const auto mapping = GetRow (row);

    if (column != nameColumn || ! mapping)
        return;

    // timerCallback sizes this list, so it can be shorter than the table until the next tick. A
    // row without a level gets no meter yet.
    if (row < (int) rowLevels.size())
        MappingPainting::PaintMeter (g, { height - rowLevels[(size_t) row] - 1, height }, height,
                                     juce::Colours::hotpink, juce::Colours::darkgrey);

    MappingPainting::PaintName (g, mapping->DisplayName (*GetPanel()), width, height);
}

// Under the table's contract this method owns the component passed in: it must return it or delete
// it. Columns that do not apply to the mapping's kind, and rows without a mapping, return null and
// so become empty cells.
juce::Component* ControlMappingManager::refreshComponentForCell (int row, int column, bool, juce::Component* existing)
{
    juce::Component* cell = nullptr;

    if (const auto mapping = GetRow (row))
    {
        const auto kind = mapping->GetSource().kind;

        if (column == typeColumn)
            cell = RefreshTypeCell (*mapping, existing);
        else if (column == valueColumn && kind != Kind::pressure)
            cell = RefreshValueCell (*mapping, existing);
        else if (column == presetColumn && ! mapping->belongsToEffectModule)
            cell = RefreshPresetCell (*mapping, existing);
        else if ((column == minColumn || column == maxColumn) && kind != Kind::none && kind != Kind::machineControl)
            cell = RefreshKnobCell (*mapping, column == maxColumn, existing);
        else if (column == curveColumn && (kind == Kind::controller || kind == Kind::pressure))
            cell = RefreshCurveCell (*mapping, existing);
    }

    // A helper returns either the old component or a different one. The old one is deleted here
    // and nowhere else in these helpers' shown callers, so a helper must not delete it itself.
    if (cell != existing)
        delete existing;

    return cell;
}

juce::Component* ControlMappingManager::RefreshTypeCell (const ControlMapping& mapping, juce::Component* existing)
{
    auto& cell = CellContainer<MyComboBox>::Reuse (
        existing, true,
        [this] (MyComboBox& box)
        {
            for (const auto kind : { Kind::note, Kind::controller, Kind::machineControl, Kind::pressure, Kind::key })
                box.addItem (ControlMapping::GetKindLabel (kind), (int) kind);

            box.onChange = [this, &box]
            {
                EditCell (
                    box,
                    [kind = (Kind) box.getSelectedId()] (MapData& record)
                    {
                        // Choosing the present kind leaves the record as it is, so its number
                        // survives and EditCell finds no difference to record.
                        if (kind > Kind::none && kind != record.GetSource().kind)
                            record.SetSource (FirstSourceOf (kind));
                    },
                    typeChangeStep);
            };
        },
        "type", core.gui.get());

    Tag (cell.child, mapping);
    // Silent, because a notification would run onChange and treat the refresh as an edit by the
    // user.
    cell.child.setSelectedId ((int) mapping.GetSource().kind, juce::dontSendNotification);
    return &cell;
}

juce::Component* ControlMappingManager::RefreshValueCell (const ControlMapping& mapping, juce::Component* existing)
{
    auto& cell = CellContainer<MyComboBox>::Reuse (
        existing, true,
        [this] (MyComboBox& box)
        {
            box.onChange = [this, &box]
            {
                // Item ids are the number plus 1, since ComboBox keeps 0 for no selection. Note 60
                // has id 61, and an empty selection gives -1 and is ignored.
                if (const int number = box.getSelectedId() - 1; number >= 0)
                    EditCell (
                        box,
                        [number] (MapData& record) {
                            // The kind is read from the record at the time of the edit, so the
                            // callback stays right when the box is reused for another kind.
                            record.SetSource ({ record.GetSource().kind, number });
                        },
                        changeStep);
            };
        },
        "type", core.gui.get());

    auto& box = cell.child;
    const auto [kind, current] = mapping.GetSource();

    // set() returns true just when the stored value changes, so the list of up to 128 items is
    // rebuilt for a new kind and not at each refresh.
    if (box.getProperties().set ("kind", (int) kind))
    {
        box.minimumColumns = kind == Kind::note ? 11 : kind == Kind::machineControl ? 1 : 7;
        box.clear (juce::dontSendNotification);

        for (const int number : NumbersOf (kind))
            if (const auto text = ControlMapping::GetSourceText ({ kind, number }, false); text.isNotEmpty())
                box.addItem (text, number + 1);
    }

    // A learned key need not be one of those on offer.
    Tag (box, mapping);
    box.setTextWhenNothingSelected (kind == Kind::key ? mapping.GetDataDisplayString (true) : juce::String());
    // A number outside 0 to 127 selects nothing, and the box shows the text set above. Key code 65
    // selects id 66, while 200 gives 0.
    box.setSelectedId (juce::isPositiveAndBelow (current, 128) ? current + 1 : 0, juce::dontSendNotification);
    return &cell;
}

juce::Component* ControlMappingManager::RefreshPresetCell (const ControlMapping& mapping, juce::Component* existing)
{
    auto& cell = CellContainer<juce::ToggleButton>::Reuse (
        existing, false,
        [this] (juce::ToggleButton& toggle)
        {
            toggle.setSize (31, 17);
            toggle.getProperties().set ("style", "custom_checkbox_slider");
            toggle.onClick = [this, &toggle]
            {
                // The column shows the opposite of what is stored: a ticked box means isGlobal is
                // false. The setToggleState call below inverts it the same way, and the two must
                // agree.
                EditCell (
                    toggle, [&] (MapData& record) { record.isGlobal = ! toggle.getToggleState(); }, changeStep);
            };
        });

    Tag (cell.child, mapping);
    cell.child.setToggleState (! mapping.GetData().isGlobal, juce::dontSendNotification);
    return &cell;
}

juce::Component* ControlMappingManager::RefreshKnobCell (const ControlMapping& mapping, bool isMax,
                                                         juce::Component* existing)
{
    // Lets one function serve both columns. The callbacks keep the bound they were created with,
    // so a cell made for Min must not be reused for Max.
    const auto bound = isMax ? &MapData::controller_max : &MapData::controller_min;
    auto* cell = dynamic_cast<KnobContainer*> (existing);

    if (cell == nullptr)
    {
        cell = new KnobContainer();
        auto& knob = cell->AddKnob (core, isMax ? "max" : "min", false);
        const auto setTo = [bound] (double value)
        { return [bound, value] (MapData& record) { record.*bound = value; }; };

        // Applies each movement at once but gives no step name, so a drag does not fill the undo
        // history.
        knob.onValueChange = [this, &knob, setTo]
        {
            // While learning, movements of the knob do not change the mapping.
            if (! learnMode)
                EditCell (knob, setTo (knob.getValue()));
        };

        knob.onDragEnd = [this, &knob, setTo]
        {
            // By now the record already holds the last dragged value, so the start value is passed
            // as the revert. After a drag from 0.2 to 0.7, undo goes back to 0.2.
            if (! learnMode)
                EditCell (knob, setTo (knob.getValue()), changeStep, setTo (knob.dragStartValue));
        };
    }

    Tag (*cell->knobs[0], mapping);
    cell->knobs[0]->Show (mapping.GetData().*bound);
    return cell;
}

juce::Component* ControlMappingManager::RefreshCurveCell (const ControlMapping& mapping, juce::Component* existing)
{
    auto& cell = CellContainer<MyCurveControl>::Reuse (
        existing, false,
        [this] (MyCurveControl& editor)
        {
            const auto setTo = [] (float curve) { return [curve] (MapData& record) { record.curve = curve; }; };

            // A value before the edit marks its end and gives one undo step. Without it the edit
            // is applied with no step, and value_or merely fills an argument that EditCell then
            // does not use.
            editor.onEdit = [this, &editor, setTo] (float curve, std::optional<float> curveBefore)
            { EditCell (editor, setTo (curve), curveBefore ? changeStep : "", setTo (curveBefore.value_or (curve))); };
        },
        &core);

    Tag (cell.child, mapping);
    cell.child.Show ((float) mapping.GetData().curve);
    return &cell;
}

// Applies a change to the record an editor is tagged with. An empty step name ends the work after
// the change; otherwise one undo step is recorded, from the record as found, or as altered by
// revert, to the new one.
void ControlMappingManager::EditCell (const juce::Component& editor, const std::function<void (MapData&)>& change,
                                      const juce::String& stepName, const std::function<void (MapData&)>& revert)
{
    // The mapping may have been removed while its editor was still on screen; then nothing
    // happens.
    auto before = FindRecord (editor.getProperties()[mappingIDKey]);

    if (! before || FindControl (*before) == nullptr)
        return;

    auto after = *before;
    change (after);
    // Comes before the test of the step name, so that unrecorded edits during a drag take effect
    // too.
    Replace (after);

    if (stepName.isEmpty())
        return;

    // Alters just the copy that undo will restore, not the mapping in the list.
    if (revert)
        revert (*before);

    // Compared after the revert, so a drag that ends where it began leaves no undo step.
    if (after.IsEquivalentTo (*before))
        return;

    // Called ahead of BeginStep, so that what it records does not land in the step opened next.
    RecordQueuedUndo();
    core.gui->undoManager.BeginStep (juce::translate (stepName));
    // The change has been made already; ControllerMappingUndo therefore skips its first perform.
    core.gui->undoManager.Record (std::make_unique<ControllerMappingUndo> (*this, before, after));
    RepaintControl (after);
    triggerAsyncUpdate();
}

void ControlMappingManager::cellClicked (int row, int, const juce::MouseEvent& event)
{
    const auto mapping = GetRow (row);
    // A mapping can name a control that is not found, and a click on its row then does nothing.
    const auto control = mapping ? FindControl (mapping->GetData()) : nullptr;

    if (control == nullptr)
        return;

    // A popup click opens the control's own menu at the mouse. Another click points the control
    // out, provided that its component is visible.
    if (IsPopupClick (event.mods))
        control->DoContextPopupMenu (event.getScreenPosition(), true);
    else if (auto* component = control->GetComponent(); component != nullptr && component->isVisible())
        MappingPainting::FadeIn (*component);
}

void ControlMappingManager::sortOrderChanged (int column, bool forwards)
{
    // The comparison works on a copy outside the lock, and just the resulting order is applied
    // under it.
    auto sorted = GetMappings();

    std::stable_sort (sorted.begin(), sorted.end(),
                      [&] (const auto& a, const auto& b) {
                          // Backwards swaps the operands instead of reversing the list, so that
                          // equal rows keep their order in both directions.
                          return (forwards ? a.CompareAgainst (b, column, *GetPanel())
                                           : b.CompareAgainst (a, column, *GetPanel()))
                                 < 0;
                      });

    // Maps each id to its distance from the end. For sorted ids 7, 3, 9 the values are 3, 2, 1,
    // and sorting by descending value restores that order.
    std::unordered_map<int, size_t> stepsFromEnd;

    for (size_t i = 0; i < sorted.size(); ++i)
        stepsFromEnd[sorted[i].GetData().id] = sorted.size() - i;

    // One that was learned meanwhile counts 0, and stays at the end.
    const juce::ScopedLock scope (lock);
    // operator[] creates a 0 for an id it does not know, which is below every counted value.
    std::stable_sort (mappings.begin(), mappings.end(),
                      [&] (const auto& a, const auto& b)
                      { return stepsFromEnd[a.GetData().id] > stepsFromEnd[b.GetData().id]; });
    triggerAsyncUpdate();
}

void ControlMappingManager::timerCallback()
{
    const auto rows = GetMappings();
    rowLevels.resize (rows.size());

    for (size_t row = 0; row < rows.size(); ++row)
    {
        if (const auto control = FindControl (rows[row].GetData()))
        {
            // Converted to whole pixels, so small movements that do not change the bar cause no
            // repaint.
            const int level = (int) (control->GetComponentNormalizedValue() * fullLevel);

            // The level is stored first, even when no table exists. The page clears tableListBox
            // on destruction, hence the null test.
            if (std::exchange (rowLevels[row], level) != level && tableListBox != nullptr)
                tableListBox->repaintRow ((int) row);
        }
    }
}
