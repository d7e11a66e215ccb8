/*
 * Answers the calls a module makes to its host by passing them on: to the runner for transport,
 * oversampling and MIDI, to the core for timers, to the panel for layouts, themes and properties,
 * and to the interface for undo batches. Text from the module comes as raw C strings and is
 * converted with a byte limit before it goes further.
 */
#include "app/ModuleRunner.h"
#include "controls/framework/HostOperations.h"
#include "controls/framework/PSLayout.h"
#include "gui/GuiManager.h"
#include "settings/PSPrefs.h"

// A module only lives while the interface and its panel do, so the services need not ask whether they are there.

PSHost::~PSHost() = default;

double PSHost::PSModule_GetSampleRate()
{
    // Oversampling is already included: a 48000 Hz device at 2x in total gives 96000.
    return core.hostState.processingRate;
}

void PSHost::PSModule_GetTransport (ModuleTransport* transport)
{
    if (transport != nullptr)
        *transport = core.runner->GetTransport();
}

void PSHost::PSModule_SetModuleOversampling (int factor)
{
    core.runner->SetModuleOversampling (factor);
}

void PSHost::PSModule_SendMidi (const std::uint8_t* bytes, int size)
{
    core.runner->SendMidi (bytes, size);
}

void PSHost::PSModule_StartTimer (int timerID, int intervalMs)
{
    core.StartModuleTimer (timerID, intervalMs);
}

void PSHost::PSModule_StopTimer (int timerID)
{
    core.StopModuleTimer (timerID);
}

void PSHost::PSModule_SetInitialSize (int width, int height)
{
    core.GetPanel()->SetInitialSize (width, height);
}

void PSHost::PSModule_AddLayout (const char* name, int width, int height)
{
    core.GetPanel()->AddLayout (FromLatin1 (name, mostModuleNameBytes), width, height);
}

void PSHost::PSModule_ShowLayout (const char* name)
{
    // AddLayout converts names with the same limit, so both look at a name in the same form.
    // Without a matching layout the call does nothing.
    if (auto* layout = core.GetPanel()->GetLayout (FromLatin1 (name, mostModuleNameBytes)))
        layout->ShowLayout();
}

void PSHost::PSModule_AddTheme (const char* name)
{
    core.GetPanel()->AddTheme (FromLatin1 (name, mostModuleNameBytes));
}

void PSHost::PSModule_SetActiveTheme (const char* name)
{
    auto& panel = *core.GetPanel();
    // The preference below takes the theme the panel reports after this call, not the name that
    // was passed in.
    panel.SetActiveTheme (FromLatin1 (name, mostModuleNameBytes));

    // A choice on the panel is the user's, and the next change of any setting would undo it. One at the start is not.
    if (core.GetStartedModule() != nullptr)
        PSPrefs::get()->activeTheme = panel.GetActiveTheme();
}

bool PSHost::PSModule_GetProperty (const char* key, char* buffer, int capacity)
{
    const auto& properties = core.GetPanel()->GetModuleProperties();
    const auto name = FromLatin1 (key, mostModuleNameBytes);
    CopyUtf8 (properties.getValue (name), buffer, capacity);
    // Lets the module tell a missing key from one that holds an empty text.
    return properties.containsKey (name);
}

void PSHost::PSModule_SetProperty (const char* key, const char* value)
{
    // These go into a settings file that is read at every start.
    constexpr size_t mostValueBytes = 64 * 1024;

    // A property without a name is dropped. The value has its own, separate limit of 65536 bytes.
    if (const auto name = FromLatin1 (key, mostModuleNameBytes); name.isNotEmpty())
        core.GetPanel()->GetModuleProperties().setValue (name, FromUtf8 (value, mostValueBytes));
}

void PSHost::PSModule_StartBatchUndo (const char* name)
{
    core.gui->undoManager.StartBatch (FromLatin1 (name, mostModuleNameBytes));
}

void PSHost::PSModule_EndBatchUndo()
{
    core.gui->undoManager.EndBatch();
}

bool PSHost::PSModule_GetExtendedValue (int code, double, double, double, int, int, int, void* result, void*, void*,
                                        void*, void*)
{
    // The codes answered here write an int, so result must point to one. A null result still
    // returns true, which lets a module ask whether a code is known. With cables enabled,
    // productHasCables writes 1 and returns true; an unknown code returns false and leaves result
    // untouched.
    const auto answer = [result] (int value)
    {
        if (result != nullptr)
            *static_cast<int*> (result) = value;

        return true;
    };

    switch (code)
    {
        case ExtendedValue::productHasCables: return answer (PSPrefs::get()->identity.features.cables ? 1 : 0);
        case ExtendedValue::lastMouseSourceIndex: return answer (PSComponent::sLastMouseEventSourceIndex);
        default: return false;
    }
}
