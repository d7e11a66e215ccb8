#pragma once

#include "ModuleComponent.h"
#include "ModuleNotifications.h"
#include "PSHost.h"
#include "PSResources.h"

class ModuleCable;
class ModuleJack;

/** The instrument. The order of the virtual operations is the binary interface.

    Calls come on the message thread unless they say otherwise, and ProcessSample may be running meanwhile.
*/
class Module
{
public:
    virtual ~Module() = default;

    /** 2: builds the panel. No audio runs yet. False refuses the start. */
    virtual bool Initialize() = 0;

    /** 3: audio has stopped for good. The host frees the controls that are left, and then the module. */
    virtual void Shutdown() {}

    /** 4: the code is one of ModuleNotifications; the control is the one it is about, or null. */
    virtual int OnMessage (ModuleComponent* /* control */, int /* code */, std::int64_t /* a */, int /* b */,
                           int /* c */, double /* value */, void* /* data */)
    {
        return 0;
    }

    /** 5: the control's current value as the user should read it, Latin-1, or null. */
    virtual const char* GetValueText (ModuleComponent* /* control */) { return nullptr; }

    /** 6: before the first sample and whenever the rate changes. Any thread, but never during ProcessSample.
        The block size is a hint: a device may deliver more.
    */
    virtual void Prepare (double /* sampleRate */, int /* blockSize */) {}

    /** 7: on the audio thread, once for each sample, with the MIDI that falls on it. */
    virtual void ProcessSample (ModuleFrame& frame, const juce::MidiBuffer& midi) = 0;

    /** 8: whatever belongs in a preset besides the controls' values. The bytes stay valid until the next call. */
    virtual const void* GetState (int* size)
    {
        *size = 0;
        return nullptr;
    }

    /** 9: bytes from GetState, or none when the preset has none. They come from a file: check them. */
    virtual void SetState (const void* /* data */, int /* size */) {}

    /** 10: see PSModule_StartTimer. */
    virtual void OnTimer (int /* timerID */) {}

    virtual void Reserved11() {}
    virtual void Reserved12() {}
    virtual void Reserved13() {}

    // Cables (14 to 18)

    /** 14: the module's side of a new cable, type 0 for a standard one and 2 for a poly one; it keeps it until
        FreeCable. The host then tells it its handle and reads its names.
    */
    virtual ModuleCable* CreateCable (int /* type */) { return nullptr; }

    /** 15: the cable is gone. */
    virtual void FreeCable (ModuleCable* /* cable */) {}

    virtual void Reserved16() {}

    /** 17, from API level 2: a cable was plugged into the jack. A MIDI cable has no object. */
    virtual void OnCableConnected (ModuleJack* /* jack */, ModuleCable* /* cable */) {}

    /** 18, from API level 2: the jack's cable was pulled out. */
    virtual void OnCableDisconnected (ModuleJack* /* jack */) {}
};

/** What a module's code image exports. Both interfaces outlive the module. */
extern "C"
{
    [[gnu::visibility ("default")]] Module* GetModule (PSHost* host, PSResources* resources);
    [[gnu::visibility ("default")]] void FreeModule (Module* instance);

    /** Optional; answer moduleApiLevel. */
    [[gnu::visibility ("default")]] int GetAPIVersion();
}
