/*
 * Shows the preset's name on the toolbar and reports clicks by a change message. mouseDown notes
 * whether the preset browser is open, and buttonClicked stays silent if it was, so that a click
 * can close the browser without opening it again. The text and the modified mark are only read
 * here, when painting.
 */
#include "toolbar/ToolbarPresetDisplay.h"

#include "app/PSCore.h"
#include "gui/GuiManager.h"
#include "presets/PresetDropList.h"
#include "presets/PresetManager.h"
#include "toolbar/ToolbarItemIDs.h"

ToolbarPresetDisplay::ToolbarPresetDisplay (PSCore* instance)
    : MyBorderToolbarItem (ToolbarItemIDs::presetDisplay, "Preset"), core (instance)
{
    plainImages.LoadAsset (StateImage::normal, "toolbar/preset-normal.svg");
    plainImages.LoadAsset (StateImage::hover, "toolbar/preset-over.svg");
    plainImages.LoadAsset (StateImage::pushed, "toolbar/preset-down.svg");
    modifiedImages.LoadAsset (StateImage::normal, "toolbar/preset-edited-normal.svg");
    modifiedImages.LoadAsset (StateImage::hover, "toolbar/preset-edited-over.svg");
    modifiedImages.LoadAsset (StateImage::pushed, "toolbar/preset-edited-down.svg");
    // The item listens to itself, which is how its own clicks arrive in buttonClicked.
    addListener (this);
}

ToolbarPresetDisplay::~ToolbarPresetDisplay()
{
    removeListener (this);
}

// Any missing link on the way to the list counts as not showing, so the item can be used before
// the list was ever made.
bool ToolbarPresetDisplay::IsBrowserShowing() const
{
    const auto* gui = core != nullptr ? core->gui.get() : nullptr;

    return gui != nullptr && gui->presetManager != nullptr && gui->presetManager->dropList != nullptr
           && gui->presetManager->dropList->isShowing();
}

void ToolbarPresetDisplay::mouseDown (const juce::MouseEvent& event)
{
    // The browser closes itself at this press, so the click that ends it can no longer see that it was open.
    browserWasShowing = IsBrowserShowing();
    // Passed on only after the note is taken, as the base class starts the click that
    // buttonClicked will judge.
    ToolbarItemComponent::mouseDown (event);
}

void ToolbarPresetDisplay::buttonClicked (juce::Button*)
{
    if (! browserWasShowing)
        sendChangeMessage();
}

bool ToolbarPresetDisplay::getToolbarItemSizes (int, bool vertical, int& preferred, int& minimum, int& maximum)
{
    if (vertical)
        return false;

    preferred = minimum = maximum = plainImages.GetWidth();
    return true;
}

void ToolbarPresetDisplay::paintButtonArea (juce::Graphics& g, int, int, bool isMouseOver, bool isMouseDown)
{
    (isModified ? modifiedImages : plainImages)
        .Paint (g, isMouseDown   ? StateImage::pushed
                   : isMouseOver ? StateImage::hover
                                 : StateImage::normal);

    g.setColour (isMouseDown ? juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ListBox::textColourId)
                             : juce::Colours::black);
    // An empty name shows the translated placeholder in angle brackets, and a text too long for
    // the area ends in an ellipsis.
    g.drawText (displayText.isNotEmpty() ? displayText : "<" + juce::translate ("Select Preset") + ">", TextArea(),
                juce::Justification::centredLeft, true);
}
