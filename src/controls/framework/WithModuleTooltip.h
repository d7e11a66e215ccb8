#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Gives a control class whose widget has no tooltip the one that its control object answers. */
template <typename Control>
class WithModuleTooltip : public Control, public juce::SettableTooltipClient
{
public:
    using Control::Control;

    juce::String getTooltip() override { return this->GetTooltipText(); }
};
