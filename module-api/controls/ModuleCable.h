#pragma once

#include "../ModuleComponent.h"

/** Where a poly cable's module says which of the two banks it is writing now. */
struct ModuleVoices
{
    char reserved0[24] {};
    std::uint8_t writingBank = 0; ///< 0 or 1. The host reads the other one.
    char reserved25[47] {};
    std::int32_t numVoices = 0; ///< Up to maxVoices.
    char reserved76[52] {};
};

NBVEX_FIELD_AT (ModuleVoices, writingBank, 0x18);
NBVEX_FIELD_AT (ModuleVoices, numVoices, 0x48);

/** The module's side of one patch cable, made by Module::CreateCable. A MIDI cable has none. Its name and display name
    are read once, when the cable is made.
*/
class ModuleCable : public ModuleComponent
{
public:
    static constexpr int maxVoices = 32;

    virtual void Reserved52() {}
    virtual void Reserved53() {}
    virtual void Reserved54() {}
    virtual void Reserved55() {}
    virtual void Reserved56() {}
    virtual void Reserved57() {}
    virtual void Reserved58() {}

    /** 59: how strong the signal of a standard cable is now; 0 for none. The host shows signal while it is not 0. */
    virtual double GetSignalLevel() { return 0.0; }

    char reserved1528[24] {};

    /** A poly cable's level for each voice, in two banks; the field voices says which one is being written. */
    double voiceLevels[2][maxVoices] {};
};

NBVEX_FIELD_AT (ModuleCable, voiceLevels, 0x610);
NBVEX_FIELD_AT (ModuleCable, voiceLevels[1], 0x710);
