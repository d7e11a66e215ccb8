/*
 * Keeps the playing state of a sound in the manager's list and announces its changes to the action
 * listeners and to the module's object. While the sound plays, a timer looks every 40 ms whether
 * it is still in the list, and announces the stop if it is not.
 */
#include "controls/display/sound/PSSound.h"

#include "app/PSCore.h"
#include "controls/display/sound/PSSoundManager.h"

namespace
{
constexpr int playingIntervalMs = 40;
}

PSSound::~PSSound()
{
    CleanUp();
    stopTimer();
}

PSSoundManager& PSSound::GetManager() const
{
    return *core->soundManager;
}

bool PSSound::IsPlaying()
{
    return GetManager().IsPlaying (*this);
}

void PSSound::Play (bool shouldDeleteWhenStopped)
{
    if (! IsLoaded())
        return;

    deleteWhenStopped = shouldDeleteWhenStopped;
    {
        // The list and the timer change together under this lock, so that a tick cannot see one
        // without the other.
        const juce::ScopedLock scope (GetManager().GetPlayingLock());
        GetManager().AddPlaying (*this);
        startTimer (playingIntervalMs);
    }
    Announce (playedMessage, ModuleEvents::soundStarted);
}

void PSSound::Stop()
{
    bool wasPlaying = false;
    {
        const juce::ScopedLock scope (GetManager().GetPlayingLock());
        wasPlaying = GetManager().RemovePlaying (*this);
        stopTimer();
        OnStopped();
    }
    Announce (stoppedMessage, ModuleEvents::soundStopped);

    // Only a sound that was playing is freed, and last of all, since nothing may touch it
    // afterwards.
    if (wasPlaying && deleteWhenStopped)
        Free();
}

bool PSSound::StopTimerIfIdle()
{
    const juce::ScopedLock scope (GetManager().GetPlayingLock());

    // Stop ends the timer under the same lock, so a tick that comes after it finds no timer
    // running and does not announce the stop again.
    if (IsPlaying() || ! isTimerRunning())
        return false;

    stopTimer();
    return true;
}

void PSSound::timerCallback()
{
    if (StopTimerIfIdle())
        Announce (stoppedMessage, ModuleEvents::soundStopped);
}

void PSSound::Announce (const char* message, int event)
{
    sendActionMessage (message);

    if (auto object = GetObject())
        object->OnEvent (event, 0, 0, 0, nullptr, 0.0);
}
