// What mapping adds to every control: its MPE record, its overlays, its learn click and its menu entries.

#include "app/PSCore.h"
#include "gui/GuiManager.h"
#include "mapping/ControlMappingManager.h"
#include "mapping/MPEManager.h"

// A control for which GetObject returns null counts as not capable.
bool PSComponent::IsMPECapable() const
{
    const auto object = GetObject();
    return object && object->isMPECapable == 1;
}

// The settings are written before OnMPEMappingChanged, so the module can already read them when it
// is told. A null mapping leaves the old numbers in place and only passes 0, so that argument, not
// the fields, says whether a mapping exists.
void PSComponent::SetMPEInfo (const TMPEMapping* mapping)
{
    if (auto object = GetObject())
    {
        if (mapping != nullptr)
            object->mpe = { .min = mapping->min,
                            .max = mapping->max,
                            .amount = mapping->amount,
                            .curve = mapping->curve,
                            .dimension = (int) mapping->paramType,
                            .polarity = (int) mapping->polarity,
                            .isAbsolute = (int) mapping->relativeMode };

        thread_safe_repaint();
        object->OnMPEMappingChanged (mapping != nullptr ? 1 : 0);
    }
}

bool PSComponent::IsInLearnMode() const
{
    return canBeMidiLearned && core != nullptr && core->mappingManager != nullptr && core->mappingManager->IsLearning();
}

// The order of the tests matters: IsInLearnMode is what checks core and mappingManager for null
// before the manager is called. Outside learn mode the click is not taken.
bool PSComponent::TakeLearnClick (const juce::MouseEvent& event)
{
    return event.mods.isLeftButtonDown() && IsInLearnMode() && core->mappingManager->SetLearnControl (this, false);
}

void PSComponent::PaintMappingOverlays (juce::Graphics& g, bool withMPEHighlight)
{
    if (IsInLearnMode())
        core->mappingManager->PaintLearnModeOnControl (g, this);

    if (withMPEHighlight && core != nullptr && core->mpeManager != nullptr)
        core->mpeManager->PaintMPEHighlight (g, this);
}

void PSComponent::AddMPEMenuItems (juce::PopupMenu& menu)
{
    if (! MPEManager::IsModeOn() || ! IsMPECapable())
        return;

    // Starts from the defaults (pitch, unipolar, relative), which are what a first mapping is made
    // from when GetItem finds none.
    auto current = TMPEMapping::For (*this);
    const bool isMapped = core->mpeManager->GetItem (this, current);

    // Makes the action of a menu item. The settings are copied into it, because it runs after this
    // method has returned.
    const auto assign = [this] (TMPEParamType type, bool bipolar, bool absolute)
    {
        return WhileAlive (
            [=] (PSComponent& control)
            {
                // The casts rely on the order of the enums: false is unipolar or relative, true is
                // bipolar or absolute.
                control.core->mpeManager->AddOrUpdateMapping (&control, type, (TMPEPolarity) bipolar,
                                                              (TMPERelativeMode) absolute);
            });
    };

    juce::PopupMenu choices;
    choices.addItem (
        juce::translate ("None"), true, ! isMapped,
        WhileAlive ([] (PSComponent& control) { control.core->mpeManager->RemoveMapping (&control, true, true); }));

    // Picking another dimension keeps the current polarity and mode. The tick also needs isMapped,
    // or the default type would show pitch as chosen on an unmapped control.
    for (const auto type : { TMPEParamType::pitch, TMPEParamType::timbre, TMPEParamType::pressure })
        choices.addItem (MPEManager::GetParamString (type, true), true, isMapped && type == current.paramType,
                         assign (type, current.IsBipolar(), current.IsAbsolute()));

    choices.addSeparator();
    // The two switches below pass the opposite of their own current state and keep the other
    // settings. They are greyed out without a mapping, so they never create one.
    choices.addItem (juce::translate ("Absolute"), isMapped, current.IsAbsolute(),
                     assign (current.paramType, current.IsBipolar(), ! current.IsAbsolute()));
    // Polarity can be switched only on a relative mapping. On an absolute one the tick still shows
    // the stored polarity.
    choices.addItem (juce::translate ("Bipolar"), isMapped && ! current.IsAbsolute(), current.IsBipolar(),
                     assign (current.paramType, ! current.IsBipolar(), current.IsAbsolute()));

    menu.addSeparator();
    menu.addSubMenu (juce::translate ("MPE"), choices);
}

// Needs core and its mappingManager to be set, as neither is checked here. The actions hold the
// manager by reference, so it must outlive the menu.
void PSComponent::AddLearnMenuItems (juce::PopupMenu& menu)
{
    auto& mappings = *core->mappingManager;
    const auto mapping = mappings.GetMappingOf (*this);

    menu.addSeparator();

    if (mapping)
        menu.addSectionHeader (mapping->GetTypeString() + " " + mapping->GetDataDisplayString (true));

    menu.addItem (juce::translate (mappings.IsLearning() ? "Stop Learning" : "MIDI Learn"),
                  WhileAlive (
                      [&mappings] (PSComponent& control)
                      {
                          // The state is read again after the toggle: this control becomes the one
                          // to learn only if learning has just been switched on, not when it was
                          // stopped.
                          mappings.ToggleLearnMode();

                          if (mappings.IsLearning())
                              mappings.SetLearnControl (&control, true);
                      }));

    menu.addItem (juce::translate ("Unlearn"), mapping.has_value(), false,
                  WhileAlive (
                      [&mappings] (PSComponent& control)
                      {
                          // The undo step is opened first, so that the removal falls under its
                          // name.
                          control.GetGui()->undoManager.BeginStep (juce::translate ("Unlearn MIDI"));
                          mappings.UnlearnControl (&control, true);
                      }));

    // This action only puts the question; the lambda itself unlearns nothing.
    menu.addItem (juce::translate ("Unlearn All"), mappings.getNumRows() > 0, false,
                  WhileAlive (
                      [] (PSComponent& control)
                      {
                          control.GetGui()->DoMsgBox (
                              "unlearnall", juce::translate ("Are You Sure?"),
                              juce::translate ("All controls will be unlearned. Click undo if you change your mind."),
                              SafeMsgDialog::questionIcon, true);
                      }));
}
