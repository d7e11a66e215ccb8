#include "controls/framework/PSComponent.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "app/PluginProcessor.h"
#include "controls/framework/AutoParameter.h"
#include "controls/framework/PSComponentUndo.h"
#include "gui/GuiManager.h"
#include "settings/PSPrefs.h"

void PSComponent::SetComponentNormalized (double proportion, bool updateDisplay, bool notifyModule,
                                          bool notifyListeners, bool moduleFlag)
{
    SetComponentValue (juce::jlimit (0.0, 1.0, proportion), updateDisplay, notifyModule, notifyListeners, moduleFlag);
}

// An older value from another thread must not land on top of one that is set now, whichever form either has.
void PSComponent::DropWaitingValues()
{
    if (auto* queue = GetUpdateQueue(); queue != nullptr && IsMessageThread())
        queue->CancelActions (this, { TSType::value, TSType::normalizedValue });
}

void PSComponent::thread_safe_SetComponentValue (double value, bool updateDisplay, bool notifyModule, bool notifyHost,
                                                 bool notifyListeners, bool moduleFlag)
{
    if (! std::isfinite (value))
        return;

    if (notifyModule && ! IsMessageThread() && TellsModuleFromAnyThread())
        SetComponentValue (value, false, std::exchange (notifyModule, false), notifyListeners, moduleFlag);

    SetValueOnMessageThread (TSType::value,
                             [=] (PSComponent& control)
                             {
                                 control.SetComponentValue (value, updateDisplay, notifyModule, notifyListeners,
                                                            moduleFlag);

                                 if (notifyHost)
                                     control.NotifyHostOfParameterChange (false);
                             });
}

void PSComponent::thread_safe_SetComponentNormalizedValue (double proportion, bool updateDisplay, bool notifyModule,
                                                           bool notifyListeners, bool moduleFlag)
{
    if (! std::isfinite (proportion))
        return;

    proportion = juce::jlimit (0.0, 1.0, proportion);

    if (notifyModule && ! IsMessageThread() && TellsModuleFromAnyThread())
        SetComponentNormalized (proportion, false, std::exchange (notifyModule, false), notifyListeners, moduleFlag);

    SetValueOnMessageThread (
        TSType::normalizedValue, [=] (PSComponent& control)
        { control.SetComponentNormalized (proportion, updateDisplay, notifyModule, notifyListeners, moduleFlag); });
}

void PSComponent::thread_safe_SetDoublePropertyValue (double value, const juce::String& property, bool firstFlag,
                                                      bool secondFlag, bool)
{
    RunOnMessageThread (
        TSType::doubleProperty,
        [=] (PSComponent& control) { control.SetDoublePropertyValue (value, property, firstFlag, secondFlag); },
        property);
}

void PSComponent::UserEditComponentValue (double value, const juce::String& text)
{
    if (auto object = GetObject())
        value = object->OnValueTyped (value, text.toRawUTF8());

    RestoreValue (value);
}

void PSComponent::BeginUndoStep (const juce::String& verb)
{
    if (auto* gui = GetGui(); gui != nullptr && allowUndo && PSPrefs::get()->AddUndoForControls)
        gui->undoManager.BeginStep (juce::translate (verb) + " " + GetDisplayName());
}

void PSComponent::RecordValueChange (double oldValue, double newValue)
{
    auto* gui = GetGui();

    if (gui == nullptr || ! allowUndo || oldValue == newValue)
        return;

    if (PSPrefs::get()->AddUndoForControls)
        gui->undoManager.Record (std::make_unique<PSComponentUndo> (core, GetName(), oldValue, newValue, true));
    else
        gui->MarkPresetChanged();
}

AutoParameter* PSComponent::GetAutoParameter() const
{
    auto* parameter = core != nullptr ? core->processor.GetAutoParameter (controllerID) : nullptr;
    return parameter != nullptr && parameter->IsBoundTo (*this) ? parameter : nullptr;
}

void PSComponent::NotifyHostOfParameterChange (bool withGesture)
{
    if (core == nullptr || core->IsStandalone())
        return;

    RunOnMessageThread (TSType::hostNotification,
                        [withGesture] (PSComponent& control)
                        {
                            if (auto* parameter = control.GetAutoParameter())
                                parameter->FollowControl ((float) control.GetComponentNormalizedValue(),
                                                          withGesture && ! control.automationGestureOpen);
                        });
}

void PSComponent::NotifyHostOfParameterStartMouseChange()
{
    auto* parameter = GetAutoParameter();

    if (parameter != nullptr && canBeMidiLearned && ! core->IsStandalone()
        && ! std::exchange (automationGestureOpen, true))
        parameter->beginChangeGesture();
}

void PSComponent::NotifyHostOfParameterEndMouseChange()
{
    if (! std::exchange (automationGestureOpen, false))
        return;

    if (auto* parameter = core->processor.GetAutoParameter (controllerID))
        parameter->endChangeGesture();
}

void PSComponent::ResetControllerID (int newID, bool releaseOldBinding, bool notifyHost)
{
    auto* panel = GetPanel();

    if (panel == nullptr || core->IsStandalone())
        return;

    const bool changes = newID != controllerID || (newID >= 0 && GetAutoParameter() == nullptr);

    if (auto* old = GetAutoParameter(); old != nullptr && releaseOldBinding)
        old->SetComponent (nullptr);

    panel->SetControllerID (*this, newID);

    if (auto* parameter = core->processor.GetAutoParameter (newID))
        parameter->SetComponent (this);

    if (notifyHost && changes)
        core->processor.NotifyHostOfNewParameters();
}
