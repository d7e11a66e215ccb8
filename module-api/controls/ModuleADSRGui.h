#pragma once

#include "../ModuleComponent.h"

/** What ModuleNotifications::adsrEdited points at. The values are in the ranges that the module set. */
struct ModuleADSREdit
{
    double attack, decay, sustain, release;
    bool finished; ///< False while the drag goes on.
};

/** The module's side of an ADSR editor. The host writes the four values before it sends adsrEdited. */
class ModuleADSRGui : public ModuleComponent
{
public:
    double attack = 0.0;
    char reserved1536[16] {};
    double decay = 0.0;
    char reserved1560[16] {};
    double sustain = 0.0;
    char reserved1584[16] {};
    double release = 0.0;
};

NBVEX_FIELD_AT (ModuleADSRGui, attack, 1528);
NBVEX_FIELD_AT (ModuleADSRGui, decay, 1552);
NBVEX_FIELD_AT (ModuleADSRGui, sustain, 1576);
NBVEX_FIELD_AT (ModuleADSRGui, release, 1600);
