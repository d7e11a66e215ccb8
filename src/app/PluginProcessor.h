#pragma once

#include "app/LaunchOptions.h"
#include "app/MidiInbox.h"
#include "app/PSCore.h"
#include "app/PSMidiMessageListener.h"
#include "settings/ProductIdentity.h"

#include <juce_audio_processors/juce_audio_processors.h>

class AutoParameter;

/** One instance of the instrument, for the standalone application or a plug-in host. */
class PspluginAudioProcessor final : public juce::AudioProcessor,
                                     public PSMidiMessageListener,
                                     private juce::AsyncUpdater
{
public:
    PspluginAudioProcessor (const ProductIdentity& product, HostKind kind);
    ~PspluginAudioProcessor() override;

    /** Builds the instance and loads the installed module. Call it once, before anything else. */
    void Initialize (const LaunchOptions& options = {});

    PSCore& GetCore() const noexcept { return *core; }
    bool HasCore() const noexcept { return core != nullptr; }

    /** Any thread. The message joins the next audio block at its first sample. */
    void OnMidiMessage (const juce::MidiMessage& message) override { inbox.Post (message); }

    /** 1 to 4. The standalone application remembers it. */
    void SetUserOversampling (int factor);

    /** Null for an index that has none. Any thread. */
    AutoParameter* GetAutoParameter (int index) const;

    /** Sees to it that there are parameters for that many controls, and spares for effects. Under a loading mark. */
    void ProvideParameters (int numControls);

    /** Tells a plug-in host that latency, parameter information and programs have changed. */
    void NotifyHostOfNewParameters();

    void prepareToPlay (double sampleRate, int maxBlockSize) override;
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override;

    void getStateInformation (juce::MemoryBlock& destination) override;

    /** Any thread; off the message thread the state is applied a little later. */
    void setStateInformation (const void* data, int size) override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    const juce::String getName() const override { return identity.productName; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    double getTailLengthSeconds() const override { return 0.0; }

    // Presets are the instrument's own business, so hosts see one program.
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    /** Standalone, message thread: writes the sound that has unsaved changes aside, for the next start to bring back.
        The path of the file, or empty when the settings keep no last preset or it could not be written.
    */
    juce::String WriteLastSession();

private:
    void LoadInstalledModule();

    /** For the next start: the current preset, or the unsaved sound written aside. */
    void RememberLastPreset();

    /** Lets the mappings see every event, and takes out those that they use up. */
    void HandleLearnedControls (juce::MidiBuffer& midi);
    void ApplyState (const juce::MemoryBlock& bytes);
    std::optional<juce::MemoryBlock> ExchangeWaitingState (std::optional<juce::MemoryBlock> replacement);
    void handleAsyncUpdate() override;

    const ProductIdentity identity;
    const HostKind hostKind;
    std::unique_ptr<PSCore> core;

    MidiInbox inbox;
    juce::MidiBuffer blockMidi, unusedMidi;

    juce::CriticalSection waitingStateLock;
    std::optional<juce::MemoryBlock> waitingState;
};
