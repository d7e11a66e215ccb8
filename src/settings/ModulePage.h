#pragma once

#include <ModuleTypes.h>

#include <juce_gui_basics/juce_gui_basics.h>

class PSCore;

/** A settings page that the module registered: its controls live in one of its containers. */
struct ModulePage
{
    juce::String title;
    Handle container = 0;
    juce::String normalImage, overImage, downImage;
};

/** The content of a module's settings page while it is shown. It borrows the module's container, which the panel
    owns and may free at any time, and gives it back, hidden, when the page closes. Message thread.
*/
class ModulePageView final : public juce::Component
{
public:
    ModulePageView (PSCore& instance, Handle container);
    ~ModulePageView() override;

    void resized() override;

private:
    juce::Component::SafePointer<juce::Component> content;
    juce::Component::SafePointer<juce::Component> home; ///< Where the container was.
};
