#pragma once

#include "toolbar/CustomToolbarButton.h"

class PSCore;
class PSLED;

/** The MIDI Learn item, with a light that blinks when MIDI comes in. */
class MIDIButton final : public CustomToolbarButton
{
public:
    explicit MIDIButton (PSCore* instance);
    ~MIDIButton() override;

    /** Lights the LED for this long, or longer when it is asked again meanwhile. */
    void Blink();
    PSLED& GetLED() const { return *led; }

    static constexpr int blinkMs = 30;

private:
    std::unique_ptr<PSLED> led;
};
