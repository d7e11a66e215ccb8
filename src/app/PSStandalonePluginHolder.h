#pragma once

#include "app/PluginProcessor.h"
#include "app/StandalonePlayer.h"

/** The standalone application's processor, joined to the audio and MIDI devices. */
class PSStandalonePluginHolder final : private juce::ChangeListener
{
public:
    /** Without an audio device the instance is built all the same, and is silent. */
    PSStandalonePluginHolder (const ProductIdentity& identity, const LaunchOptions& options);
    ~PSStandalonePluginHolder() override;

    /** Detaches the processor from the devices. */
    void StopPlaying();

    PspluginAudioProcessor processor;
    juce::AudioDeviceManager deviceManager;

private:
    void OpenDevices();
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void StoreDeviceSettings();

    StandalonePlayer player { processor, deviceManager };
};
