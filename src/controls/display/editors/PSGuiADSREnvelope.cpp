/*
 * Sets up an envelope of four segments on top of PSGuiEnvelope and passes the user's edits on to
 * the module. The segments are added in the order of the Stage values, so that a stage serves as
 * the index of its segment. Setting a range or a value lays the envelope out again, while an
 * exponent waits for the next layout. OnNodeDragged goes the other way and reads the values back
 * out of the segments.
 */
#include "controls/display/editors/PSGuiADSREnvelope.h"

#include "app/PSCore.h"

#include <Module.h>
#include <controls/ModuleADSRGui.h>

namespace
{
struct StageDefaults
{
    const char* identifier;
    double time, level;
};

constexpr StageDefaults stages[] = { { "2646b4b3-3db3-4135-99a5-b0bf8d7f8d95", 0.5, 1.0 },
                                     { "e00f3449-49be-4d6a-b73a-723a5b015fca", 0.5, 0.5 },
                                     { "97874893-6978-4681-9bac-3478573169ce", 1.0, 0.5 },
                                     { "72780c43-061b-41f9-8bde-952788607ca3", 0.5, 0.0 } };
constexpr int stageWidthPercent = 25;
}

PSGuiADSREnvelope::PSGuiADSREnvelope (PSCore* instance) : PSGuiEnvelope (instance)
{
    for (const auto& stage : stages)
    {
        auto& segment = AddLine (juce::Uuid (juce::String (stage.identifier)));
        segment.widthShare = stageWidthPercent;
        segment.time.value = stage.time;
        segment.level.value = stage.level;
    }

    // The layout ignores the level of a flat segment and draws it on at the height where the decay
    // ended.
    GetSegment (sustain)->flat = true;

    // The sustain has no node of its own: its level follows the decay's node, the only one that
    // moves in y.
    AddNode (attack, false);
    AddNode (decay, true);
    AddNode (release, false);
    UpdateSegments();
}

void PSGuiADSREnvelope::SetTimeRange (Stage stage, double min, double max)
{
    GetSegment (stage)->time.min = min;
    GetSegment (stage)->time.max = max;
    UpdateSegments();
}

void PSGuiADSREnvelope::SetSustainRange (double min, double max)
{
    // Both segments hold the sustain level, so they must be given the same range, and in
    // SetSustain the same value.
    for (const auto stage : { decay, sustain })
    {
        GetSegment (stage)->level.min = min;
        GetSegment (stage)->level.max = max;
    }

    UpdateSegments();
}

void PSGuiADSREnvelope::SetTime (Stage stage, double time)
{
    GetSegment (stage)->time.SetClamped (time);
    UpdateSegments();
}

void PSGuiADSREnvelope::SetSustain (double level)
{
    for (const auto stage : { decay, sustain })
        GetSegment (stage)->level.SetClamped (level);

    UpdateSegments();
}

void PSGuiADSREnvelope::SetTimeExponent (Stage stage, double exponent)
{
    // The reciprocal is stored: an exponent of 2 becomes a skew of 0.5. An exponent of 0 or less
    // changes nothing.
    if (exponent > 0.0)
        GetSegment (stage)->time.skew = 1.0 / exponent;
}

void PSGuiADSREnvelope::SetSustainExponent (double exponent)
{
    // The sustain segment needs no skew, as it is flat and its level is not laid out.
    if (exponent > 0.0)
        GetSegment (decay)->level.skew = 1.0 / exponent;
}

void PSGuiADSREnvelope::OnNodeDragged (bool finished)
{
    ModuleADSREdit edit { GetSegment (attack)->time.value, GetSegment (decay)->time.value,
                          GetSegment (decay)->level.value, GetSegment (release)->time.value, finished };
    const auto object = GetObject<ModuleADSRGui>();

    // The object takes the values before the message goes out, so that a handler that reads them
    // there finds the new ones.
    if (object)
    {
        object->attack = edit.attack;
        object->decay = edit.decay;
        object->sustain = edit.sustain;
        object->release = edit.release;
    }

    // The message carries a pointer to a local variable, which is valid only during the call.
    if (auto* instrument = core->GetModule())
        instrument->OnMessage (object.get(), ModuleNotifications::adsrEdited, 0, 0, 0, 0.0, &edit);
}
