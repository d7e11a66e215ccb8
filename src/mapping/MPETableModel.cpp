/*
 * Feeds the table from the manager and writes cell edits back to it. Names and meters are painted,
 * while the other columns hold live editors that are reused from refresh to refresh. Each refresh
 * tags an editor with its control's name, and EditCell later finds the mapping by that tag, not by
 * row, so sorting or removal cannot misdirect an edit. A timer polls the controls' values for the
 * meters and also notices when the number of mappings has changed.
 */
#include "mapping/MPETableModel.h"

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
// With rows of 36 pixels this is 35, and a bipolar meter gets 17 pixels each way from the middle.
constexpr int fullMeter = MappingPainting::rowHeight - 1;

// What one knob edits: its label, the mapping's member that it writes, the low end of a range
// whose top is 1, and the value that it returns to by default.
struct KnobRole
{
    const char* name;
    double TMPEMapping::*field;
    double lowest;
    double rest;
};

// The number of roles also tells RefreshKnobCell whether an existing cell still fits: two for an
// absolute mapping, one for a relative one.
std::vector<KnobRole> KnobRolesFor (const TMPEMapping& mapping)
{
    if (mapping.IsAbsolute())
        return { { "Min", &TMPEMapping::min, 0.0, 0.5 }, { "Max", &TMPEMapping::max, 0.0, 0.5 } };

    return { { "Amount", &TMPEMapping::amount, -1.0, 0.0 } };
}

// Must run at every refresh, since a reused editor may now stand for another mapping.
void Tag (juce::Component& editor, const TMPEMapping& mapping)
{
    editor.getProperties().set ("name", mapping.component->GetName());
}
}

MPETableModel::MPETableModel (PSCore& instance, juce::TableListBox& shownIn)
    : core (instance), manager (*instance.mpeManager), table (shownIn)
{
    startTimer (MappingPainting::meterIntervalMs);
}

void MPETableModel::paintRowBackground (juce::Graphics& g, int, int width, int height, bool selected)
{
    MappingPainting::PaintRow (g, width, height, MappingPainting::rowColour, selected);
}

void MPETableModel::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    TMPEMapping mapping;

    if ((TMPEColType) column != TMPEColType::name || ! manager.GetItem (row, mapping))
        return;

    // A mapping added since the last timer tick has no meter value yet, so its row gets only the
    // name.
    if (row < (int) meterValues.size())
    {
        // Heights grow downwards. In a row 36 high, a unipolar value of 10 fills 25 to 36, and a
        // bipolar value of -5 fills 17 to 22, below the middle.
        const int value = meterValues[(size_t) row], middle = (height - 1) / 2;
        const auto bar = mapping.IsBipolar() ? juce::Range<int>::between (middle, middle - value)
                                             : juce::Range (height - 1 - value, height);
        MappingPainting::PaintMeter (g, bar, height, juce::Colours::aquamarine, juce::Colours::grey);
    }

    MappingPainting::PaintName (g, mapping.component->GetDisplayName(), width, height);
}

void MPETableModel::timerCallback()
{
    // The vector's size doubles as the row count last seen. Comparing it at each tick finds
    // mappings that were added or removed elsewhere.
    if (const auto count = (size_t) manager.GetNumMappings(); count != meterValues.size())
    {
        meterValues.resize (count);
        table.updateContent();
    }

    TMPEMapping mapping;

    // GetItem is part of the condition because the list may have become shorter since it was
    // counted.
    for (int row = 0; row < (int) meterValues.size() && manager.GetItem (row, mapping); ++row)
    {
        const auto object = mapping.component->GetObject();
        const auto level = object ? object->GetMPEValue() : 0.0;
        // The cast drops the fraction: a level of 0.5 gives 17 in a unipolar row and 8 in a
        // bipolar one. A level beyond 1 either way shows as 0.
        const int value =
            std::abs (level) <= 1.0 ? (int) (level * (mapping.IsBipolar() ? fullMeter / 2 : fullMeter)) : 0;

        // Only a change of a whole pixel repaints the row, which keeps the frequent ticks cheap.
        if (std::exchange (meterValues[(size_t) row], value) != value)
            table.repaintRow (row);
    }
}

// The table hands over ownership of the existing component, which must be either returned or
// deleted here. A row without a mapping, like the name column, ends up with no component.
juce::Component* MPETableModel::refreshComponentForCell (int row, int column, bool, juce::Component* existing)
{
    juce::Component* cell = nullptr;

    if (TMPEMapping mapping; manager.GetItem (row, mapping))
    {
        switch ((TMPEColType) column)
        {
            case TMPEColType::param: cell = RefreshParamCell (mapping, existing); break;
            case TMPEColType::absolute: cell = RefreshToggleCell (mapping, true, existing); break;
            case TMPEColType::bipolar:
                // Polarity is offered for relative mappings only; returning null takes the toggle
                // away once a mapping turns absolute.
                cell = mapping.IsAbsolute() ? nullptr : RefreshToggleCell (mapping, false, existing);
                break;
            case TMPEColType::amount: cell = RefreshKnobCell (mapping, existing); break;
            case TMPEColType::curve: cell = RefreshCurveCell (mapping, existing); break;
            case TMPEColType::name: break;
        }
    }

    if (cell != existing)
        delete existing;

    return cell;
}

juce::Component* MPETableModel::RefreshParamCell (const TMPEMapping& mapping, juce::Component* existing)
{
    auto& cell = CellContainer<MyComboBox>::Reuse (
        existing, true,
        [this] (MyComboBox& box)
        {
            // The ids are the types plus one, as ComboBox keeps 0 for no selection. The callback
            // takes the one off again.
            for (const auto type : { TMPEParamType::pitch, TMPEParamType::timbre, TMPEParamType::pressure })
                box.addItem (MPEManager::GetParamString (type, true), (int) type + 1);

            box.onChange = [this, &box] {
                EditCell (box,
                          [&] (TMPEMapping& edited) { edited.paramType = (TMPEParamType) (box.getSelectedId() - 1); });
            };
        },
        "param", core.gui.get());

    Tag (cell.child, mapping);
    // A notification here would run onChange and turn a mere refresh into an edit.
    cell.child.setSelectedId ((int) mapping.paramType + 1, juce::dontSendNotification);
    return &cell;
}

juce::Component* MPETableModel::RefreshToggleCell (const TMPEMapping& mapping, bool isMode, juce::Component* existing)
{
    auto& cell = CellContainer<juce::ToggleButton>::Reuse (
        existing, false,
        [this, isMode] (juce::ToggleButton& toggle)
        {
            toggle.setSize (20, 16);
            // One function serves both toggle columns, so the callback keeps isMode to know which
            // setting it writes.
            toggle.onClick = [this, &toggle, isMode]
            {
                EditCell (toggle,
                          [&] (TMPEMapping& edited)
                          {
                              if (isMode)
                                  edited.relativeMode =
                                      toggle.getToggleState() ? TMPERelativeMode::absolute : TMPERelativeMode::relative;
                              else
                                  edited.polarity =
                                      toggle.getToggleState() ? TMPEPolarity::bipolar : TMPEPolarity::unipolar;
                          });
            };
        });

    Tag (cell.child, mapping);
    cell.child.setToggleState (isMode ? mapping.IsAbsolute() : mapping.IsBipolar(), juce::dontSendNotification);
    return &cell;
}

juce::Component* MPETableModel::RefreshKnobCell (const TMPEMapping& mapping, juce::Component* existing)
{
    const auto roles = KnobRolesFor (mapping);
    auto* cell = dynamic_cast<KnobContainer*> (existing);

    // A knob never changes its own row's mode, so none is replaced from inside its own callback.
    if (cell == nullptr || cell->knobs.size() != (int) roles.size())
    {
        cell = new KnobContainer();

        for (const auto& role : roles)
        {
            // Makes a change that writes one value to this knob's member. The member pointer is
            // copied because the roles are gone by the time a callback runs.
            const auto setTo = [field = role.field] (double value)
            { return [field, value] (TMPEMapping& edited) { edited.*field = value; }; };
            auto& knob = cell->AddKnob (core, role.name, true);

            knob.SetRange (role.lowest, 1.0, role.rest, role.lowest < 0.0, 0);
            knob.defaultValue = role.rest;
            // While the knob moves, the mapping follows without undo steps. The end of the drag
            // records a single one: from 0.2 to 0.6, say, whatever came between.
            knob.onValueChange = [this, &knob, setTo] { EditCell (knob, setTo (knob.getValue()), false); };
            knob.onDragEnd = [this, &knob, setTo]
            { EditCell (knob, setTo (knob.getValue()), true, setTo (knob.dragStartValue)); };
        }
    }

    for (int i = 0; i < cell->knobs.size(); ++i)
    {
        Tag (*cell->knobs[i], mapping);
        cell->knobs[i]->Show (mapping.*roles[(size_t) i].field);
    }

    return cell;
}

juce::Component* MPETableModel::RefreshCurveCell (const TMPEMapping& mapping, juce::Component* existing)
{
    auto& cell = CellContainer<MyCurveControl>::Reuse (
        existing, false,
        [this] (MyCurveControl& editor)
        {
            const auto setTo = [] (float curve) { return [curve] (TMPEMapping& edited) { edited.curve = curve; }; };

            // An edit without an earlier curve is applied with no undo step. One that brings the
            // earlier curve is recorded, with that curve as the state to return to.
            editor.onEdit = [this, &editor, setTo] (float curve, std::optional<float> curveBefore)
            { EditCell (editor, setTo (curve), curveBefore.has_value(), setTo (curveBefore.value_or (curve))); };
        },
        &core);

    Tag (cell.child, mapping);
    cell.child.Show (mapping.curve);
    return &cell;
}

// Does nothing when the manager has no mapping for the editor's control.
void MPETableModel::EditCell (const juce::Component& editor, const Change& change, bool addUndo, const Change& revert)
{
    const auto control = core.GetPanel()->GetPSComponentByName (editor.getProperties()["name"]);
    TMPEMapping before;

    if (! manager.GetItem (control, before))
        return;

    auto after = before;
    change (after);

    // Live edits have already stored the new value, so before and after would be equal and no step
    // would be recorded. Putting the starting value back first gives undo the right state: after a
    // drag from 0.2 to 0.6, the manager goes to 0.2 and then undoably to 0.6. A drag that ends
    // where it began leaves no step.
    if (addUndo && revert)
    {
        revert (before);
        manager.AddOrUpdateMapping (control, before, false);
    }

    if (! after.HasSameSettingsAs (before))
        manager.AddOrUpdateMapping (control, after, addUndo);
}

// A plain click fades in the row's control on the panel; a popup click offers removal instead.
void MPETableModel::cellClicked (int row, int, const juce::MouseEvent& event)
{
    TMPEMapping mapping;

    if (! manager.GetItem (row, mapping))
        return;

    if (! IsPopupClick (event.mods))
    {
        if (auto* component = mapping.component->GetComponent())
            MappingPainting::FadeIn (*component);

        return;
    }

    enum Item
    {
        removeOne = 1,
        removeAll = 3
    };

    juce::PopupMenu menu;
    menu.addItem (removeOne, juce::translate ("Remove"));
    menu.addSeparator();
    menu.addItem (removeAll, juce::translate ("Remove All"));

    // The table can be gone by the time of the choice, but the manager lives as long as the interface.
    core.gui->ShowMenuAt (menu, event.getMouseDownScreenPosition(),
                          [&mappings = manager, control = mapping.component] (int item)
                          {
                              // Removal goes by control because the row number may be out of date
                              // once the choice is made.
                              if (item == removeOne)
                                  mappings.RemoveMapping (control, true, true);
                              else if (item == removeAll)
                                  mappings.Clear (true);
                          });
}
