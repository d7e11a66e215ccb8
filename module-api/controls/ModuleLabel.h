#pragma once

#include "../ModuleComponent.h"

/** The module's side of a text label. */
class ModuleLabel : public ModuleComponent
{
public:
    static constexpr int textCapacity = 4096;

    virtual void Reserved52() {}

    /** 53: the host has written a new text into the buffer. ModuleEvents::labelTextChanged follows. */
    virtual void OnTextChanged (const char* /* buffer */) {}

    /** UTF-8, always terminated. A longer text is cut after the last whole character that fits. */
    char text[textCapacity] {};
};

NBVEX_FIELD_AT (ModuleLabel, text, 1528);
