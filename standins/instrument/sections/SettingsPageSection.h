#pragma once

#include "Knob.h"
#include "Section.h"

#include <controls/ModuleComponentContainer.h>

/** A page of the host's settings dialog: how many notes the instrument plays at once. The module keeps it in its own
    state, which comes back after the controls of a preset have been set, so the knob itself stays out of presets.
*/
class SettingsPageSection final : public Section
{
public:
    explicit SettingsPageSection (Context& context)
        : host (context.host),
          heading (host, "Polyphony", { 20, 16, 300, 20 }, { .size = 15, .bold = true, .justification = left }),
          note (host, "How many notes sound at once. One plays a single line: each new note takes over.",
                { 20, 40, 440, 32 }, { .colour = Palette::dimText, .justification = left }),
          voices (host, "Voices", "Voices", { 32, 84, Grid::knobSize, Grid::knobSize }, context.parameters.voices,
                  { .min = 1.0, .max = (double) Synth::maxVoices, .format = "%.0f", .steps = Synth::maxVoices }),
          parameter (context.parameters.voices)
    {
        std::strcpy (container.name, "SettingsPage");
        const auto page = host.ModuleComponentContainer_CreateComponentContainerGUIObject (&container);
        host.ModuleComponent_SetDoNotSaveInPresets (voices.handle);
        host.ModuleComponent_SetCanBeMidiLearned (voices.handle, false);

        for (const auto handle : { heading.handle, note.handle, voices.handle, voices.GetCaptionHandle() })
            host.ModuleComponentContainer_AddChildComponent (page, handle);

        host.PSModule_AddSettingsPage ("Voices", page, "voices-normal", "voices-over", "voices-down");
    }

    void SaveState (juce::XmlElement& state) override { state.setAttribute ("voices", parameter.load()); }

    void LoadState (const juce::XmlElement& state) override
    {
        parameter = state.getDoubleAttribute ("voices", (double) Synth::maxVoices);
        host.ModuleComponent_UpdateGUIValue (voices.handle, parameter, false);
    }

private:
    static constexpr int left = juce::Justification::centredLeft;

    PSHost& host;
    ModuleComponentContainer container;
    Caption heading, note;
    Knob voices;
    Parameters::Value& parameter;
};
