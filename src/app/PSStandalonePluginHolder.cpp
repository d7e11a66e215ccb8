/*
 * Runs the processor on the machine's audio and MIDI devices and keeps the device choice in the
 * preferences. The constructor prepares the processor, opens the devices and then attaches the
 * player, which receives both the audio and the MIDI callbacks. Later device changes arrive
 * through the change listener and are stored.
 */
#include "app/PSStandalonePluginHolder.h"

#include "settings/PSPrefs.h"
#include "support/Log.h"
#include "support/UntrustedXml.h"

namespace
{
constexpr double initialSampleRate = 44100.0;
constexpr int initialBlockSize = 512;
}

PSStandalonePluginHolder::PSStandalonePluginHolder (const ProductIdentity& identity, const LaunchOptions& options)
    : processor (identity, HostKind::standalone)
{
    processor.Initialize (options);
    // Prepares the processor even when no device can be opened afterwards.
    processor.setRateAndBufferSizeDetails (initialSampleRate, initialBlockSize);
    processor.prepareToPlay (initialSampleRate, initialBlockSize);

    OpenDevices();

    deviceManager.addAudioCallback (&player);
    deviceManager.addMidiInputDeviceCallback ({}, &player);
    deviceManager.addChangeListener (this);
}

PSStandalonePluginHolder::~PSStandalonePluginHolder()
{
    // The callbacks end first, since the player is destroyed before the device manager. The
    // listener goes before the device is closed, so that closing is not taken for a change of
    // settings.
    StopPlaying();
    deviceManager.removeChangeListener (this);
    StoreDeviceSettings();
    deviceManager.closeAudioDevice();
}

void PSStandalonePluginHolder::OpenDevices()
{
    const auto saved = ParseUntrustedXml (PSPrefs::get()->audioDeviceSettings);
    // Asks for no inputs and two outputs, and falls back to a default device when the saved one
    // fails.
    auto error = deviceManager.initialise (0, 2, saved.get(), true);

    // The first kind of device that lists any may still be unable to open one.
    for (auto* type : deviceManager.getAvailableDeviceTypes())
        if (deviceManager.getCurrentAudioDevice() == nullptr && ! type->getDeviceNames().isEmpty())
            deviceManager.setCurrentAudioDeviceType (type->getTypeName(), false);

    // Saved settings carry the choice of MIDI inputs, so all are enabled only when there are none
    // to respect.
    if (saved == nullptr)
        for (const auto& input : juce::MidiInput::getAvailableDevices())
            deviceManager.setMidiInputDeviceEnabled (input.identifier, true);

    if (auto* device = deviceManager.getCurrentAudioDevice())
        Log ("Audio device: " + device->getTypeName() + " " + device->getName() + ", "
             + juce::String (device->getCurrentSampleRate()) + " Hz, "
             + juce::String (device->getCurrentBufferSizeSamples()) + " samples");
    else
        Log ("No audio device could be opened. " + error);
}

void PSStandalonePluginHolder::StopPlaying()
{
    deviceManager.removeMidiInputDeviceCallback ({}, &player);
    deviceManager.removeAudioCallback (&player);
}

void PSStandalonePluginHolder::changeListenerCallback (juce::ChangeBroadcaster*)
{
    StoreDeviceSettings();
    PSPrefs::get()->SaveAppProps();
}

void PSStandalonePluginHolder::StoreDeviceSettings()
{
    // There is no state until a device has been chosen explicitly; the stored settings then stay
    // as they are.
    if (const auto state = deviceManager.createStateXml())
        PSPrefs::get()->audioDeviceSettings =
            state->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}
