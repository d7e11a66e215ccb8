/*
 * Creates the on-screen jacks and multi-jacks that a module asks for, handing back their handles,
 * and puts a jack into a multi-jack. If either handle finds no such control, joining them does
 * nothing.
 */
#include "cables/PSJack.h"
#include "cables/PSMultiJack.h"
#include "controls/framework/HostOperations.h"

#include <controls/ModuleMultiJack.h>

Handle PSHost::ModuleJack_CreateJackGUIObject (ModuleJack* object, JackType type)
{
    return HandleOf (Create<PSJack> (object, type));
}

void PSHost::ModuleJack_AddToMultiJack (Handle jack, Handle multiJack)
{
    if (auto spot = Find<PSMultiJack> (multiJack))
        if (auto member = Find<PSJack> (jack))
            spot->AddJack (member.get());
}

Handle PSHost::ModuleMultiJack_CreateMultiJackGUIObject (ModuleMultiJack* object, JackType type)
{
    return HandleOf (Create<PSMultiJack> (object, type));
}
