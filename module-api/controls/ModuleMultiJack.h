#pragma once

#include "../ModuleComponent.h"

/** The module's side of a spot that takes any number of cables of one type, one jack each. The jacks are the module's:
    the host asks for one more whenever all are in use, and gives back those that it no longer needs.
*/
class ModuleMultiJack : public ModuleComponent
{
public:
    /** 52: create a jack (ModuleJack_CreateJackGUIObject), put it in (ModuleJack_AddToMultiJack), and answer its
        handle; 0 to refuse.
    */
    virtual Handle AddJack() { return 0; }

    /** 53: the jack is being taken out, and its control will be freed. */
    virtual void OnJackRemoved (Handle /* jack */) {}
};
