#pragma once

#include "../ModuleComponent.h"

class ModuleCable;

/** What a jack carries, and which way. A cable joins a jack to one of its partner type, which differs in the lowest
 * bit. */
enum class JackType : int
{
    standardInput,
    standardOutput,
    midiInput,
    midiOutput,
    polyInput,
    polyOutput
};

/** The module's side of one jack. A module of API level 1 or lower hears of its cables here; a later one through
    Module::OnCableConnected and Module::OnCableDisconnected.
*/
class ModuleJack : public ModuleComponent
{
public:
    /** 52: a cable was plugged in. */
    virtual void OnCableConnected (ModuleCable* /* cable */) {}

    /** 53: the cable was pulled out. */
    virtual void OnCableDisconnected() {}
};
