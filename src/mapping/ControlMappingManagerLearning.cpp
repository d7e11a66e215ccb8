/*
 * Learns mappings from MIDI and key events and moves controls with them. SetLearnControl stores a
 * target, and the next event that qualifies reaches Learn, which replaces the target's mapping and
 * queues the undo records. Outside learn mode an event is reduced to a Source, compared with each
 * mapping, converted to a level from 0 to 1, scaled and sent to the control. MIDI events are
 * handled under the lock on the audio thread, whereas keys work on a copy of the list. The learn
 * fields are shared by both threads, so they are changed together under the lock.
 */
#include "mapping/ControlMappingManager.h"

#include "app/PSContainer.h"
#include "app/PluginProcessor.h"
#include "controls/framework/AutoParameter.h"
#include "gui/GuiManager.h"
#include "mapping/MappingPainting.h"
#include "platform/Modifiers.h"
#include "settings/PSPrefs.h"

#include <ModuleNotifications.h>

namespace
{
// Dividing by this makes the largest data byte exactly 1.0, so a source can reach the full end of
// a mapping's range.
constexpr double largestDataByte = 127.0;
constexpr int switchThreshold = 64;

/** A toggle outside a radio group flips at each press. Every other control follows its source. */
bool Flips (PSComponent& control)
{
    const auto* button = dynamic_cast<const juce::Button*> (&control);
    return button != nullptr && button->getClickingTogglesState() && button->getRadioGroupId() == 0;
}

double Flipped (PSComponent& toggle)
{
    // Relies on the control's present value, not on the last event, so a toggle that was clicked
    // in between still flips correctly.
    return toggle.GetComponentValue() >= 0.5 ? 0.0 : 1.0;
}

/** Start, continue and stop can be learned, though they move nothing. */
bool IsTransport (const juce::MidiMessageMetadata& event)
{
    // These single bytes have no Source, so OnMIDIMessage must let them through explicitly.
    // HasMapping refuses Kind::none, so they never reach Apply.
    return event.numBytes == 1 && event.data[0] >= 0xfa && event.data[0] <= 0xfc;
}

/** From 0 to 1, or nothing when the event leaves the control alone. */
std::optional<double> SourceValueFor (PSComponent& control, ControlMapping& mapping, const juce::uint8* bytes)
{
    switch (mapping.GetSource().kind)
    {
        case ControlMapping::Kind::controller:
        {
            // The value is remembered for every control, and the one before it is returned. A
            // toggle flips only on the way up through 64: the values 10, 70, 90, 20, 64 flip it at
            // 70 and at the last 64. The initial -1 counts as low, so a first value of 100 flips
            // too.
            const bool wasLow = std::exchange (mapping.lastControllerValue, bytes[2]) < switchThreshold;

            if (! Flips (control))
                return bytes[2] / largestDataByte;

            return wasLow && bytes[2] >= switchThreshold ? std::optional (Flipped (control)) : std::nullopt;
        }

        case ControlMapping::Kind::note:
        {
            // A note-on with velocity 0 is a release by MIDI convention. Reading bytes[2] is
            // possible since Source::Of accepts notes only from three bytes upwards.
            const bool isPress = (bytes[0] & 0xf0) == 0x90 && bytes[2] > 0;

            if (! Flips (control))
                return isPress ? 1.0 : 0.0;

            // A release gives nothing, so the toggle keeps the state that the press gave it.
            return isPress ? std::optional (Flipped (control)) : std::nullopt;
        }

        case ControlMapping::Kind::pressure: return bytes[1] / largestDataByte;
        default: return 0.0;
    }
}
}

void ControlMappingManager::SetLearnMode (bool on)
{
    {
        const juce::ScopedLock scope (lock);

        // Without a change the current target survives and nothing is redrawn. Learn calls this
        // with the lock already held, which the re-entrant lock allows.
        if (learnMode.exchange (on) == on)
            return;

        learnControlHandle = 0;
        stopAfterLearn = false;
        learnStateChanged = true;
    }

    triggerAsyncUpdate();
}

void ControlMappingManager::ToggleLearnMode()
{
    // Records still waiting belong to what came before, so they must reach the history before a
    // new step begins. When learning is switched off, this hands over what was learned last.
    RecordQueuedUndo();

    if (! learnMode)
        core.gui->undoManager.BeginStep (juce::translate ("MIDI Learn"));

    SetLearnMode (! learnMode);
}

bool ControlMappingManager::SetLearnControl (PSComponent* control, bool stopAfter)
{
    if (control == nullptr || ! control->canBeMidiLearned || control->GetControllerID() < 0)
        return false;

    // Found out here because it walks the component tree, which is for the message thread. Learn
    // runs on the audio thread for MIDI and uses the stored answer.
    const bool isInEffect = DoesMappingControlBelongToAnEffectModule (control);
    {
        const juce::ScopedLock scope (lock);
        // Name, handle and effect flag change under one lock, so Learn cannot combine the name of
        // one control with the handle of another.
        learnControlName = control->GetName();
        learnControlHandle = control->GetID();
        learnControlIsInEffect = isInEffect;
        learnStateChanged = true;

        if (stopAfter)
            learnMode = stopAfterLearn = true;
    }

    triggerAsyncUpdate();
    return true;
}

void ControlMappingManager::ShowLearnState()
{
    // The flag is cleared before the repainting, so a change that arrives meanwhile is kept for
    // the next update.
    if (! learnStateChanged.exchange (false))
        return;

    GetPanel()->RepaintAll();
    core.gui->repaint();
    sendChangeMessage();
}

// Gives the target the source and replaces its first mapping, if it has one. It answers true even
// when that mapping already has the source; then range, curve and history stay untouched.
bool ControlMappingManager::Learn (MapData source)
{
    if (learnControlHandle == 0)
        return false;

    const auto old =
        std::find_if (mappings.begin(), mappings.end(),
                      [this] (const auto& mapping) { return mapping.GetData().controlName == learnControlName; });

    if (old == mappings.end() || ! old->GetData().HasSameSourceAs (source))
    {
        if (old != mappings.end())
        {
            // Must come before the erase, which invalidates old. The removal and the addition are
            // queued as two records in this order.
            QueueUndo (old->GetData(), {});
            mappings.erase (old);
        }

        source.id = ++lastID;
        source.controlName = learnControlName;
        source.controlHandle = learnControlHandle;
        source.isGlobal = PSPrefs::get()->bNewMappingsAreGlobal;
        // The undo record takes its data from the new entry, not from source, because the
        // constructor can change it: a control in an effect loses isGlobal there.
        QueueUndo ({}, mappings.emplace_back (source, learnControlIsInEffect).GetData());

        learnStateChanged = true;
        triggerAsyncUpdate();
    }

    // Comes last, as it clears the target that was read above. Callers recognise the end of
    // learning by learnMode being off.
    if (stopAfterLearn)
        SetLearnMode (false);

    return true;
}

bool ControlMappingManager::OnMIDIMessage (const juce::MidiMessageMetadata& event)
{
    const auto source = Source::Of (event.data, event.numBytes);

    // Returns before the lock, so events such as pitch bend or MIDI clock cost nothing more.
    if (source.kind == Kind::none && ! IsTransport (event))
        return false;

    const juce::ScopedLock scope (lock);
    bool used = false;

    if (learnMode)
    {
        MapData record;
        record.controlType = ControlMapping::midi;
        // Keeps the event as it came. SetSource would not do for a Start, which has no Source: the
        // record would become unset.
        record.message = event.getMessage();
        used = Learn (record);

        // When that has ended the learning, the same event moves its control.
        if (learnMode)
            return used;
    }

    const bool onlyVisible = PSPrefs::get()->bMidiMappingOnlyAffectsVisibleControls;

    // By index, as the module can change the list when it hears of a value.
    for (size_t i = 0; i < mappings.size(); ++i)
    {
        if (mappings[i].HasMapping (source))
        {
            // Only a mapped note is used up. A controller or pressure message moves its control
            // and is still reported as free for others, unless it was just learned.
            used = used || source.kind == Kind::note;
            Apply (mappings[i], event, onlyVisible);
        }
    }

    return used;
}

void ControlMappingManager::Apply (ControlMapping& mapping, const juce::MidiMessageMetadata& event, bool onlyVisible)
{
    const auto control = GetPanel()->UseByName (mapping.GetData().controlName);

    // A skipped event does not reach SourceValueFor either, so lastControllerValue stays as it
    // was.
    if (! control || (onlyVisible && ! control->componentIsVisible && control->mappingNeedsVisibility))
        return;

    if (const auto sourceValue = SourceValueFor (*control, mapping, event.data))
    {
        // Calculated before the control is told, because that can change the list and leave the
        // mapping reference invalid. Do not use mapping after this point.
        const auto value = mapping.Scale (*sourceValue);

        if (auto* parameter = control->GetAutoParameter())
            parameter->StoreValue ((float) value);

        control->thread_safe_SetComponentNormalizedValue (value, true, true, true, true);
    }
}

bool ControlMappingManager::OnKeyboardMessage (int keyCode, bool isKeyDown)
{
    // Everything below compares folded codes. Those in heldKeys come back through keyStateChanged
    // and are folded again here, so folding must leave a folded code unchanged.
    const Source source { Kind::key, FoldKeyCode (keyCode) };

    if (learnMode && isKeyDown)
    {
        MapData record;
        record.SetSource (source);
        // The lambda confines the lock to Learn, so the calls below move controls without holding
        // it.
        const bool learned = [&]
        {
            const juce::ScopedLock scope (lock);
            return Learn (record);
        }();

        // When that has ended the learning, the key presses and releases its control.
        if (! learnMode)
        {
            // Learning is off by now, so these calls take the normal path and do not recurse
            // again. A toggle flips once, while any other control goes to the top of its range and
            // back.
            OnKeyboardMessage (keyCode, true);
            OnKeyboardMessage (keyCode, false);
        }

        return learned;
    }

    // Forgotten before the loop, so the release is not reported again even if the mapping has been
    // removed since the press.
    if (! isKeyDown)
        heldKeys.removeFirstMatchingValue (source.number);

    bool used = false;

    for (const auto& mapping : GetMappings())
    {
        if (! mapping.HasMapping (source))
            continue;

        // A mapped key is used up even when its control is missing or ignores the release.
        used = true;
        const auto control = FindControl (mapping.GetData());

        if (control == nullptr || (Flips (*control) && ! isKeyDown))
            continue;

        // Only controls that follow the key need its release later, so keys that merely flip
        // toggles are not noted.
        if (isKeyDown && ! Flips (*control))
            heldKeys.addIfNotAlreadyThere (source.number);

        const auto sourceValue = Flips (*control) ? Flipped (*control) : isKeyDown ? 1.0 : 0.0;
        control->thread_safe_SetComponentNormalizedValue (mapping.Scale (sourceValue), true, true, true, true);
    }

    return used;
}

bool ControlMappingManager::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Mappings come first; the module hears only of keys that they leave over.
    if (OnKeyboardMessage (key.getKeyCode(), true))
        return true;

    std::int32_t record[] = { FoldKeyCode (key.getKeyCode()), ToModuleModifiers (key.getModifiers()),
                              (std::int32_t) key.getTextCharacter() };
    return core.SendModuleMessage (ModuleNotifications::keyPressed,
                                   { .value = key.isCurrentlyDown() ? 1.0 : 0.0, .data = record })
           != 0;
}

bool ControlMappingManager::keyStateChanged (bool isKeyDown, juce::Component*)
{
    bool used = false;

    if (! isKeyDown)
        for (const int keyCode : juce::Array (heldKeys))
            if (! juce::KeyPress::isKeyCurrentlyDown (keyCode))
                used = OnKeyboardMessage (keyCode, false) || used;

    return used;
}

void ControlMappingManager::PaintLearnModeOnControl (juce::Graphics& g, PSComponent* control) const
{
    const bool isTarget = control->GetID() == learnControlHandle;

    // When learning ends with the first source, only the target is marked. Otherwise every control
    // with a controller id that is not negative gets the tint.
    if ((stopAfterLearn && ! isTarget) || control->GetControllerID() < 0)
        return;

    juce::Rectangle<int> area;
    juce::Path path;
    const bool usesPath = control->GetMidiLearnBounds (&area, &path) == 1;

    g.setColour ((isTarget ? juce::Colours::blue : juce::Colours::purple).withAlpha (0.3f));
    usesPath ? g.fillPath (path) : g.fillRect (area);

    if (isTarget)
    {
        g.setColour (juce::Colours::white);
        usesPath ? g.strokePath (path, juce::PathStrokeType (1.0f)) : g.drawRect (area);
    }

    const auto mapping = GetMappingOf (*control);

    if (! mapping)
        return;

    // A path may have any shape, so its badge gets a fixed box around the centre of its bounds.
    auto box = usesPath
                   ? juce::Rectangle (50, 25).withCentre (path.getBounds().getSmallestIntegerContainer().getCentre())
                   : area.reduced (1);

    if (box.getHeight() > box.getWidth())
        box.reduce (0, (box.getHeight() - box.getWidth()) / 2);
    else
        box.reduce (std::max (box.getWidth() - MappingPainting::badgeSize, 0) / 2, 0);

    MappingPainting::PaintBadge (g, box, isTarget ? juce::Colours::yellow : juce::Colours::lightyellow,
                                 mapping->GetDataDisplayString (true));
}
