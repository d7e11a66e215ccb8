#pragma once

#include "controls/framework/StateImage.h"
#include "toolbar/MyBorderToolbarItem.h"

/** An item drawn from three pictures, normal, hover and pushed, as wide as they are. A click is reported as a change
    message, for the toolbar to act on; the button does nothing by itself. Message thread.
*/
class CustomToolbarButton : public MyBorderToolbarItem, public juce::ChangeBroadcaster
{
public:
    CustomToolbarButton (int itemId, const juce::String& label);
    ~CustomToolbarButton() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    bool getToolbarItemSizes (int depth, bool vertical, int& preferred, int& minimum, int& maximum) override;
    void paintButtonArea (juce::Graphics& g, int width, int height, bool isMouseOver, bool isMouseDown) override;
    void contentAreaChanged (const juce::Rectangle<int>&) override {}
    juce::String getTooltip() override { return tooltip; }

    /** The built-in picture of an item in a state, or an empty name. */
    static juce::String ArtworkFor (int itemId, StateImage::ImageState state);

    StateImage images { this };

    /** Set when a menu opened from the item closes with the pointer still over it, so that its release is no click. */
    bool ignoreNextRelease = false;
    juce::String tooltip;

protected:
    /** Loads one picture, and takes its size. False when it does not load. */
    bool LoadArtwork (StateImage::ImageState state, const juce::String& asset);
};
