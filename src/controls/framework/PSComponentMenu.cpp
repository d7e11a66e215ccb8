#include "controls/framework/PSComponent.h"

#include "gui/GuiManager.h"
#include "support/Text.h"

namespace
{
constexpr int maxModuleItems = 256;
}

std::function<void()> PSComponent::WhileAlive (std::function<void (PSComponent&)> action)
{
    return [weak = juce::WeakReference (this), action = std::move (action)]
    {
        if (weak != nullptr)
            action (*weak);
    };
}

void PSComponent::DoContextPopupMenu (juce::Point<int> screenPosition, bool onlyMidiLearn, bool, juce::Component*)
{
    auto* gui = GetGui();

    if (gui == nullptr || component == nullptr || ! hasContextMenu || ! canBeMidiLearned || controllerID < 0)
        return;

    juce::PopupMenu menu;

    if (! onlyMidiLearn)
    {
        AddModuleMenuItems (menu);
        AddValueMenuItems (menu);
        AddMPEMenuItems (menu);
    }

    AddLearnMenuItems (menu);
    gui->ShowMenuAt (menu, screenPosition);
}

void PSComponent::AddModuleMenuItems (juce::PopupMenu& menu)
{
    const auto object = GetObject();

    for (int index = 0; object && index < maxModuleItems; ++index)
    {
        const auto* text = object->GetMenuItem (index);

        if (text == nullptr)
            break;

        menu.addItem (FromLatin1 (text), WhileAlive (
                                             [index] (PSComponent& control)
                                             {
                                                 if (auto chosenFor = control.GetObject())
                                                     chosenFor->OnMenuItemChosen (index);
                                             }));
    }

    menu.addSeparator();
}

void PSComponent::AddValueMenuItems (juce::PopupMenu& menu)
{
    if (CanEditValueDirectly())
        menu.addItem (juce::translate ("Edit Value"),
                      WhileAlive ([] (PSComponent& control) { control.GetGui()->EditPopupTip (&control); }));

    if (defaultValue)
        menu.addItem (juce::translate ("Return To Default Value"), WhileAlive (&PSComponent::ReturnToDefaultValue));
}

void PSComponent::ReturnToDefaultValue()
{
    const auto oldValue = GetComponentValue();

    BeginUndoStep ("Set");
    NotifyHostOfParameterStartMouseChange();
    RestoreValue (defaultValue.value_or (oldValue));
    RecordValueChange (oldValue, GetComponentValue());
    NotifyHostOfParameterEndMouseChange();
}
