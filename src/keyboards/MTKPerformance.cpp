/*
 * Sends pitch bend and modulation to the MIDI sink and passes velocity and sustain to the keys.
 * Bend keys set a target that Glide approaches by timer, while the slider and resets go through
 * JumpTo, which cancels a glide. Sliders are updated without notification, so that they don't call
 * back in here.
 */
#include "keyboards/MTK.h"

namespace
{
constexpr int channel = 1;
constexpr int modulationController = 1;
constexpr float maxControllerValue = 127.0f;
constexpr int bendCentre = 8192;
constexpr int glideIntervalMs = 10;
constexpr float glideStep = 0.05f;
}

void MTK::GlideTo (float target)
{
    if (std::exchange (bendTarget, target) != target)
        glideTimer.startTimer (glideIntervalMs);
}

void MTK::Glide()
{
    // From 0 to 1 takes about 20 ticks of 10 ms. The last bit is snapped, so rounding can't keep
    // the timer running.
    bendCurrent += juce::jlimit (-glideStep, glideStep, bendTarget - bendCurrent);

    if (std::abs (bendTarget - bendCurrent) < glideStep)
    {
        bendCurrent = bendTarget;
        glideTimer.stopTimer();
    }

    SendPitchBendMessage (bendCurrent);
}

void MTK::JumpTo (float bend)
{
    glideTimer.stopTimer();
    bendTarget = bend;

    if (std::exchange (bendCurrent, bend) != bend)
        SendPitchBendMessage (bend);

    bendSlider.setValue (bend, juce::dontSendNotification);
}

void MTK::SendPitchBendMessage (float bend)
{
    if (keyboard.midiSink == nullptr)
        return;

    // A bend of 0 gives 8192 and -1 gives 0; 1 would give 16384, one more than 14 bits hold, and
    // is limited to 16383.
    const int position = juce::jlimit (0, 2 * bendCentre - 1, (int) ((1.0f + bend) * bendCentre));
    keyboard.midiSink->OnMidiMessage (juce::MidiMessage::pitchWheel (channel, position));
    bendSlider.setValue (bend, juce::dontSendNotification);
}

void MTK::SendModulationMessage (float modulation)
{
    // The sink is tested first, so a value that couldn't be sent isn't remembered as sent.
    if (keyboard.midiSink == nullptr || std::exchange (lastModulation, modulation) == modulation)
        return;

    keyboard.midiSink->OnMidiMessage (
        juce::MidiMessage::controllerEvent (channel, modulationController, (int) (maxControllerValue * modulation)));
    modSlider.setValue (modulation, juce::dontSendNotification);
}

void MTK::ApplyVelocity()
{
    const auto velocity = (int) velocitySlider.getValue();
    keys.SetVelocity ((float) velocity / Notes::maxVelocity, false);
    velocityAmountLabel.setText (juce::String (velocity), juce::dontSendNotification);
}

void MTK::SetSustain (bool on)
{
    if (keys.IsSustaining() == on)
        return;

    keys.SetSustain (on);
    ShowSustain (on);
}

void MTK::Reset()
{
    velocitySlider.setValue (defaultVelocity, juce::sendNotificationSync);
    SetUpKeyMapping (0);
    SetOctave (defaultOctave);
    SendModulationMessage (0.0f);
    JumpTo (0.0f);
    SetSustain (false);

    // Skips onUp, as bend and sustain have just been reset.
    for (auto& watched : watchedKeys)
        watched.isDown = false;
}
