/*
 * Passes a module's calls about its envelope editor on to the ADSR component behind a handle.
 * Creation yields the handle; each later call looks the editor up by it and does nothing when no
 * editor is found. Attack, decay and release are times and share the editor's time setters, told
 * apart by a stage argument, while sustain is a level and has setters of its own. No state is kept
 * here, and values go on without range checks.
 */
#include "controls/display/editors/PSGuiADSREnvelope.h"
#include "controls/framework/HostOperations.h"

#include <controls/ModuleADSRGui.h>

using ADSR = PSGuiADSREnvelope;

// Has to come before the other calls, which find their editor by the handle returned here.
Handle PSHost::ModuleADSRGui_CreateADSRObject (ModuleADSRGui* object)
{
    return HandleOf (Create<ADSR> (object));
}

void PSHost::ModuleADSRGui_SetAttackRange (Handle handle, double min, double max)
{
    if (auto editor = Find<ADSR> (handle))
        editor->SetTimeRange (ADSR::attack, min, max);
}

void PSHost::ModuleADSRGui_SetDecayRange (Handle handle, double min, double max)
{
    if (auto editor = Find<ADSR> (handle))
        editor->SetTimeRange (ADSR::decay, min, max);
}

void PSHost::ModuleADSRGui_SetSustainRange (Handle handle, double min, double max)
{
    if (auto editor = Find<ADSR> (handle))
        editor->SetSustainRange (min, max);
}

void PSHost::ModuleADSRGui_SetReleaseRange (Handle handle, double min, double max)
{
    if (auto editor = Find<ADSR> (handle))
        editor->SetTimeRange (ADSR::release, min, max);
}

void PSHost::ModuleADSRGui_SetAttack (Handle handle, double time)
{
    if (auto editor = Find<ADSR> (handle))
        editor->SetTime (ADSR::attack, time);
}

void PSHost::ModuleADSRGui_SetDecay (Handle handle, double time)
{
    if (auto editor = Find<ADSR> (handle))
        editor->SetTime (ADSR::decay, time);
}

void PSHost::ModuleADSRGui_SetSustain (Handle handle, double level)
{
    if (auto editor = Find<ADSR> (handle))
        editor->SetSustain (level);
}

void PSHost::ModuleADSRGui_SetRelease (Handle handle, double time)
{
    if (auto editor = Find<ADSR> (handle))
        editor->SetTime (ADSR::release, time);
}

// Being editable is carried by the nodes alone: this only tells the editor whether to show them.
void PSHost::ModuleADSRGui_SetEditable (Handle handle, bool editable)
{
    if (auto editor = Find<ADSR> (handle))
        editor->ShowNodes (editable);
}

void PSHost::ModuleADSRGui_SetSegmentColor (Handle handle, unsigned char red, unsigned char green, unsigned char blue,
                                            unsigned char alpha)
{
    if (auto editor = Find<ADSR> (handle))
        editor->SetSegmentColour (ColourFromModule (red, green, blue, alpha));
}

// The ID arrives as Latin-1 text and is parsed into a juce::Uuid, the form in which the editor
// takes skins.
void PSHost::ModuleADSRGui_SetNodeSkin (Handle handle, const char* skinID)
{
    if (auto editor = Find<ADSR> (handle))
        editor->SetNodeSkin (juce::Uuid (FromLatin1 (skinID)));
}

void PSHost::ModuleADSRGui_SetSegmentThickness (Handle handle, float pixels)
{
    if (auto editor = Find<ADSR> (handle))
        editor->SetSegmentThickness (pixels);
}

// The skew is handed on unconverted as the exponent of the attack time.
void PSHost::ModuleADSRGui_SetAttackSkew (Handle handle, double skew)
{
    if (auto editor = Find<ADSR> (handle))
        editor->SetTimeExponent (ADSR::attack, skew);
}

void PSHost::ModuleADSRGui_SetDecaySkew (Handle handle, double skew)
{
    if (auto editor = Find<ADSR> (handle))
        editor->SetTimeExponent (ADSR::decay, skew);
}

void PSHost::ModuleADSRGui_SetSustainSkew (Handle handle, double skew)
{
    if (auto editor = Find<ADSR> (handle))
        editor->SetSustainExponent (skew);
}

void PSHost::ModuleADSRGui_SetReleaseSkew (Handle handle, double skew)
{
    if (auto editor = Find<ADSR> (handle))
        editor->SetTimeExponent (ADSR::release, skew);
}

// The stage stays a plain number and is not checked here, and neither is the progress. The
// editor's last argument is false for every call that comes from a module.
void PSHost::ModuleADSRGui_SetAnimationPosition (Handle handle, bool show, int stage, double progress)
{
    if (auto editor = Find<ADSR> (handle))
        editor->SetAnimationPosition (show, stage, progress, false);
}

void PSHost::ModuleADSRGui_SetAnimationSkin (Handle handle, const char* skinID)
{
    if (auto editor = Find<ADSR> (handle))
        editor->SetMarkerSkin (juce::Uuid (FromLatin1 (skinID)));
}
