/*
 * Lets a module create and steer LEDs, an analogue meter and digit counters through handles. A
 * create call builds the control for the module's object and returns its handle, and the later
 * calls look the control up by that handle and by its class. When Find gives nothing, the call
 * does nothing.
 */
#include "controls/display/PSAnalogVUMeter.h"
#include "controls/display/PSDigitalCounter.h"
#include "controls/display/PSLED.h"
#include "controls/framework/HostOperations.h"

#include <controls/ModuleAnalogVUMeter.h>
#include <controls/ModuleDigitalCounter.h>
#include <controls/ModuleLED.h>

Handle PSHost::ModuleLED_CreateLEDGUIObject (ModuleLED* object)
{
    return HandleOf (Create<PSLED> (object));
}

void PSHost::ModuleLED_SetMomentaryBlink (Handle handle, int milliseconds)
{
    if (auto led = Find<PSLED> (handle))
        led->SetMomentaryBlink (milliseconds);
}

// Both times are in milliseconds, the whole period first and the lit part second: 1000 and 200 ask
// for 200 ms of light in each second.
void PSHost::ModuleLED_SetBlinkEvery (Handle handle, int periodMs, int onTimeMs)
{
    if (auto led = Find<PSLED> (handle))
        led->SetBlinkEvery (periodMs, onTimeMs);
}

void PSHost::ModuleLED_SetStopBlinking (Handle handle)
{
    if (auto led = Find<PSLED> (handle))
        led->StopBlinking();
}

Handle PSHost::ModuleAnalogVUMeter_CreateAnalogVUMeterGUIObject (ModuleAnalogVUMeter* object)
{
    return HandleOf (Create<PSAnalogVUMeter> (object));
}

Handle PSHost::ModuleDigitalCounter_CreateDigitalCounterGUIObject (ModuleDigitalCounter* object, int numDigits)
{
    return HandleOf (Create<PSDigitalCounter> (object, numDigits));
}

void PSHost::ModuleDigitalCounter_ClearDigitsBars (Handle handle, int digit)
{
    if (auto counter = Find<PSDigitalCounter> (handle))
        counter->ClearDigitsBars (digit);
}

void PSHost::ModuleDigitalCounter_SetDigitsBars (Handle handle, int digit, int mask)
{
    if (auto counter = Find<PSDigitalCounter> (handle))
        counter->SetDigitsBars (digit, mask);
}

void PSHost::ModuleDigitalCounter_SetJustificationFlags (Handle handle, int justification)
{
    if (auto counter = Find<PSDigitalCounter> (handle))
        counter->SetJustification (justification);
}
