#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The process's tooltip window. It leaves panel controls to their instance's value bubbles. */
class ModifiedTooltipWindow final : public juce::TooltipWindow
{
public:
    /** It lives for as long as anybody holds it. */
    static std::shared_ptr<ModifiedTooltipWindow> GetShared();

    juce::String getTipFor (juce::Component& component) override;

    void paintOverChildren (juce::Graphics& g) override;
    void moved() override;
    void resized() override;
    void visibilityChanged() override;

private:
    /** Message thread. Redraws the windows under the place where the tip was shown, in screen pixels. */
    void RepaintBeneath (juce::Rectangle<int> screenArea);
    void OnShownAreaChanged();

    juce::Rectangle<int> shownArea;
};
