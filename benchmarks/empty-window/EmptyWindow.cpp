/*
 * Runs a bare JUCE application with one 800 by 600 window and an audio output that plays zeros,
 * until it is asked to quit. Start-up makes the quit signals, the audio device and then the
 * window; shutdown releases them in the reverse order.
 */
#include "platform/QuitSignals.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
/** Plays silence, as an application would that has nothing to play. */
class Silence final : public juce::AudioIODeviceCallback
{
public:
    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs,
                                           int numSamples, const juce::AudioIODeviceCallbackContext&) override
    {
        // JUCE does not promise cleared buffers, so one left alone could play stale samples. A
        // channel that is not in use may be null.
        for (int channel = 0; channel < numOutputs; ++channel)
            if (outputs[channel] != nullptr)
                juce::FloatVectorOperations::clear (outputs[channel], numSamples);
    }

    void audioDeviceAboutToStart (juce::AudioIODevice*) override {}
    void audioDeviceStopped() override {}
};

/** One empty window and one audio device, opened as the application opens its own. */
class EmptyWindowApp final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Empty window"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        quitSignals = std::make_unique<QuitSignals> (quit);
        // No inputs and two outputs, with no saved setup. The error text is dropped, so the window
        // opens even without a device.
        std::ignore = devices.initialise (0, 2, nullptr, true);

        // Tries the other device types only while no device is open; the first that opens one ends
        // the attempts.
        for (auto* type : devices.getAvailableDeviceTypes())
            if (devices.getCurrentAudioDevice() == nullptr && ! type->getDeviceNames().isEmpty())
                devices.setCurrentAudioDeviceType (type->getTypeName(), false);

        devices.addAudioCallback (&silence);

        window = std::make_unique<juce::DocumentWindow> (getApplicationName(), juce::Colours::black,
                                                         juce::DocumentWindow::allButtons);
        window->setUsingNativeTitleBar (true);
        window->centreWithSize (800, 600);
        window->setVisible (true);
    }

    void shutdown() override
    {
        window.reset();
        // Must come before destruction: members go in reverse order, so silence would be gone
        // while devices still held a pointer to it.
        devices.removeAudioCallback (&silence);
        devices.closeAudioDevice();
        quitSignals.reset();
    }

    void systemRequestedQuit() override { quit(); }

private:
    juce::AudioDeviceManager devices;
    Silence silence;
    std::unique_ptr<juce::DocumentWindow> window;
    std::unique_ptr<QuitSignals> quitSignals;
};
}

START_JUCE_APPLICATION (EmptyWindowApp)
