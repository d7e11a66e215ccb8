#pragma once

#include "effects/DragHandleComponent.h"
#include "effects/PSComponentContainer.h"

#include <controls/ModuleEffectBase.h>

class PSFxContainer;

/** The panel of one effect in the effects section. Its module object is the effect itself, whose instance id names it
    in its chain's slots. Message thread.
*/
class PSEffectModule final : public PSComponentContainer
{
public:
    explicit PSEffectModule (PSCore* instance);

    //==================================================================================================================
    // The effect

    /** The null id without an effect. */
    juce::Uuid GetInstanceID() const;
    juce::Uuid GetTypeID() const;
    juce::String GetEffectTypeName() const;

    //==================================================================================================================
    // The values of its controls, in one tree of type "module"

    /** The bytes stay valid until the next call. */
    const void* GetStateInformation (int& size);

    /** Bytes that are no value tree are ignored. */
    void SetStateInformation (const void* data, int size);

    /** Each control that is saved in presets writes its own entries into the one tree. */
    void SaveToPresetTree (juce::ValueTree& tree) override;
    void LoadFromPresetTree (const juce::ValueTree& tree) override;

    /** Its controls' MIDI mappings go with the preset. */
    bool IsEffectModule() const override { return true; }

    //==================================================================================================================
    // Dragging to another slot

    void BeginModuleDrag();
    void ContinueModuleDrag (const juce::MouseEvent& event);
    void EndModuleDrag();

    void resized() override;

private:
    PSFxContainer* FindSection() const;

    juce::MemoryBlock stateData;
    DragHandleComponent dragHandle { *this };
    bool isDragging = false;
    int dragStartX = 0;
    int dragStartViewX = 0;
};
