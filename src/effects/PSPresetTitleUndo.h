#pragma once

#include <juce_data_structures/juce_data_structures.h>

class PSComponent;

/** A new name on a chain's preset label. It is on screen when the record is made. */
class PSPresetTitleUndo final : public juce::UndoableAction
{
public:
    PSPresetTitleUndo (PSComponent& section, int chain, juce::String before, juce::String after);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 29; }

private:
    void Show (const juce::String& text) const;

    juce::WeakReference<PSComponent> ownerSection;
    int chainIndex;
    juce::String previousText, newText;
    bool firstPerformPending = true;
};
