#pragma once

#include "controls/display/editors/PSGuiEnvelope.h"

/** An envelope of attack, decay, sustain and release. The sustain level is the level at which the decay ends. */
class PSGuiADSREnvelope final : public PSGuiEnvelope
{
public:
    enum Stage
    {
        attack,
        decay,
        sustain,
        release
    };

    explicit PSGuiADSREnvelope (PSCore* instance);

    /** A new range does not clamp the value. */
    void SetTimeRange (Stage stage, double min, double max);
    void SetSustainRange (double min, double max);

    void SetTime (Stage stage, double time);
    void SetSustain (double level);

    /** From the next layout on, a fraction f of the range is drawn at f to this power, which must be above 0. */
    void SetTimeExponent (Stage stage, double exponent);
    void SetSustainExponent (double exponent);

    void OnNodeDragged (bool finished) override;
};
