#pragma once

#include "mapping/TMPEMapping.h"

/** An instance's MPE mappings, one for a control at most, and its pitch-bend range.

    The interface edits them on the message thread; the effects section may read and remove an effect's mappings from
    the thread that loads its state. The list is kept under the lock, which the module never takes: it gets its
    settings through its control objects and messages. The pitch settings are the message thread's.
*/
class MPEManager
{
public:
    struct PitchSettings
    {
        bool operator== (const PitchSettings&) const = default;

        int pitchBendRange = 48; ///< Semitones, up and down.
        bool usesPitchBend = true;
    };

    static constexpr int minPitchBendRange = 2;
    static constexpr int maxPitchBendRange = 96;

    explicit MPEManager (PSCore& instance) : core (instance) {}

    /** True when the product has MPE and the user has switched it on. */
    static bool IsModeOn();
    static juce::String GetParamString (TMPEParamType type, bool withName);

    int GetNumMappings();
    bool GetItem (const PSComponent* control, TMPEMapping& out) const;
    bool GetItem (int index, TMPEMapping& out) const;

    void AddOrUpdateMapping (PSComponent* control, const TMPEMapping& mapping, bool addUndo);

    /** Undoably, and with the default range, amount and curve. */
    void AddOrUpdateMapping (PSComponent* control, TMPEParamType type, TMPEPolarity polarity,
                             TMPERelativeMode relativeMode);

    void RemoveMapping (PSComponent* control, bool addUndo, bool beginTransaction);

    /** Joins the current undo step. */
    void RemoveMapping (int index, bool addUndo);

    /** Removes every mapping and resets the pitch settings. */
    void Clear (bool addUndo);
    void Sort (TMPEColType column, bool forward);

    PitchSettings GetPitchSettings() const noexcept { return pitch; }
    void SetPitchUsePitchBend (bool use, bool addUndo, bool beginTransaction);

    /** Also switches pitch bend on. */
    void SetPitchBendRange (int range, bool addUndo, bool beginTransaction);
    void SetPitchSettings (PitchSettings settings, bool addUndo = false, const juce::String& stepName = {});

    void NotifyPluginMPESettings() const;

    /** A preset's "mpe" child. Loading replaces everything, without undo. */
    void Save (juce::ValueTree& tree) const;
    void Load (const juce::ValueTree& tree);

    bool IsShowingMPEControls() const noexcept { return showMPEControls; }
    void ShowMPEControls (bool show);
    void PaintMPEHighlight (juce::Graphics& g, PSComponent* control) const;

private:
    int IndexOf (const PSComponent* control) const;
    void SendPitchBendRange() const;
    void RefreshTab() const;

    PSCore& core;
    juce::CriticalSection lock; ///< Guards mappings.
    std::vector<TMPEMapping> mappings;
    PitchSettings pitch;
    bool showMPEControls = false;
};
