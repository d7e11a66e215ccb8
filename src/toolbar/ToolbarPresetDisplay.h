#pragma once

#include "controls/framework/StateImage.h"
#include "toolbar/MyBorderToolbarItem.h"

class PSCore;

/** The field with the current preset's name, and EDITED while it has unsaved changes. A click opens the preset
    browser, or closes it when it is open. The toolbar writes what it shows. Message thread.
*/
class ToolbarPresetDisplay final : public MyBorderToolbarItem,
                                   public juce::Button::Listener,
                                   public juce::ChangeBroadcaster
{
public:
    explicit ToolbarPresetDisplay (PSCore* instance);
    ~ToolbarPresetDisplay() override;

    void mouseDown (const juce::MouseEvent& event) override;
    bool getToolbarItemSizes (int depth, bool vertical, int& preferred, int& minimum, int& maximum) override;
    void paintButtonArea (juce::Graphics& g, int width, int height, bool isMouseOver, bool isMouseDown) override;
    void contentAreaChanged (const juce::Rectangle<int>&) override {}
    juce::String getTooltip() override { return displayText; }
    void buttonClicked (juce::Button*) override;

    /** True while the preset browser is on screen. */
    bool IsBrowserShowing() const;

    /** Where the name is written; the star lies to its left. */
    static juce::Rectangle<int> TextArea() { return { 20, 9, 204, 20 }; }

    juce::String displayText;
    StateImage plainImages { this };
    StateImage modifiedImages { this };
    bool isModified = false;

private:
    PSCore* core;
    bool browserWasShowing = false;
};
