#pragma once

#include "controls/framework/PSComponent.h"

enum class TMPEParamType
{
    pitch,
    timbre,
    pressure
};

enum class TMPEPolarity
{
    unipolar,
    bipolar
};

enum class TMPERelativeMode
{
    relative,
    absolute
};

/** The ids of the MPE table's columns. */
enum class TMPEColType
{
    name = 1,
    param,
    absolute,
    bipolar,
    amount,
    curve
};

/** How one dimension of MPE moves one control. The host keeps and edits it; the module applies it. */
struct TMPEMapping
{
    /** A mapping of that control with the default settings. */
    static TMPEMapping For (PSComponent& control);

    bool IsAbsolute() const { return relativeMode == TMPERelativeMode::absolute; }
    bool IsBipolar() const { return polarity == TMPEPolarity::bipolar; }
    bool HasSameSettingsAs (const TMPEMapping& other) const;

    /** Negative when this one goes first. */
    int CompareAgainst (const TMPEMapping& other, TMPEColType column, bool forward) const;

    Handle controlID = 0;
    juce::String controlName;
    juce::WeakReference<PSComponent> component;

    TMPEParamType paramType = TMPEParamType::pitch;
    TMPEPolarity polarity = TMPEPolarity::unipolar;
    TMPERelativeMode relativeMode = TMPERelativeMode::relative;

    double min = 0.0; ///< The bounds of an absolute mapping, 0 to 1.
    double max = 1.0;
    double amount = 1.0; ///< The depth of a relative one, -1 to 1.
    float curve = 0.0f;
};
