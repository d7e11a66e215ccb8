/*
 * Creates a VU meter for a module and returns its handle.
 */
#include "controls/framework/HostOperations.h"
#include "controls/values/PSVUMeter.h"

#include <controls/ModuleVUMeter.h>

Handle PSHost::ModuleVUMeter_CreateVUMeterGUIObject (ModuleVUMeter* object)
{
    return HandleOf (Create<PSVUMeter> (object));
}
