// The small item classes: the cart, the module's items, the MIDI light, the cable toggle and the transparency slider.

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "cables/CableMgr.h"
#include "controls/display/PSLED.h"
#include "controls/framework/Assets.h"
#include "toolbar/CustomGenericToolbarItem.h"
#include "toolbar/CustomToolbarToggle.h"
#include "toolbar/CustomTransparencyButton.h"
#include "toolbar/MIDIButton.h"
#include "toolbar/ShoppingCartButton.h"
#include "toolbar/ToolbarItemIDs.h"

namespace
{
// The event must be one delivered to this same item, since its position is taken as relative to
// it. The right and bottom edges are outside: at a width of 40, x = 39 is in and x = 40 is not.
// The test matters because a release goes to the component that was pressed, even after the mouse
// was dragged off it.
bool IsInside (const juce::Component& item, const juce::MouseEvent& event)
{
    return event.x >= 0 && event.x < item.getWidth() && event.y >= 0 && event.y < item.getHeight();
}
}

//======================================================================================================================
ShoppingCartButton::ShoppingCartButton() : CustomToolbarButton (ToolbarItemIDs::showCart, juce::translate ("Show Cart"))
{
}

void ShoppingCartButton::paintButtonArea (juce::Graphics& g, int width, int height, bool isMouseOver, bool isMouseDown)
{
    // The button is painted first, so that the badge lies on top of it.
    CustomToolbarButton::paintButtonArea (g, width, height, isMouseOver, isMouseDown);

    if (cartCount <= 0)
        return;

    // A circle 13 wide whose centre is 3 right of and 9 above the middle of the area. In an area
    // of 40 by 40 the centre is (23, 11), and the box runs from 16.5 to 29.5 across and from 4.5
    // to 17.5 down.
    const juce::Rectangle<float> badge (width * 0.5f + 3.0f - 6.5f, height * 0.5f - 9.0f - 6.5f, 13.0f, 13.0f);
    g.setColour (juce::Colours::red);
    g.fillEllipse (badge);
    g.setColour (isMouseOver ? juce::Colours::yellow : juce::Colours::grey);
    g.drawEllipse (badge, 1.0f);
    g.setColour (juce::Colours::white);
    g.drawFittedText (juce::String (cartCount), badge.toNearestInt(), juce::Justification::centred, 1);
}

//======================================================================================================================
bool CustomGenericToolbarItem::getToolbarItemSizes (int, bool vertical, int& preferred, int& minimum, int& maximum)
{
    // False tells the toolbar that the item cannot be shown in a vertical bar.
    if (vertical)
        return false;

    // The control's own width is both the wish and the upper limit, so the item is never stretched
    // beyond it. It is read anew at each layout; before a control has moved in, emptyWidth stands
    // in for it.
    preferred = maximum = moduleComponent != nullptr ? moduleComponent->getWidth() : emptyWidth;
    minimum = 5;
    return true;
}

// Moves the control without resizing it, and centres it in the whole item, not in the content area
// that is passed in. The position is in the item's own coordinates, so the control has to be its
// child.
void CustomGenericToolbarItem::contentAreaChanged (const juce::Rectangle<int>&)
{
    if (moduleComponent != nullptr)
        moduleComponent->setCentrePosition (getLocalBounds().getCentre());
}

//======================================================================================================================
MIDIButton::MIDIButton (PSCore* instance)
    : CustomToolbarButton (ToolbarItemIDs::midiLearn, juce::translate ("MIDI Learn")),
      led (std::make_unique<PSLED> (instance))
{
    addAndMakeVisible (*led);
    led->setTopLeftPosition (5, 26);

    const auto off = FindAsset ("toolbar/midi-light-off.svg");
    const auto on = FindAsset ("toolbar/midi-light-on.svg");
    led->SetArtFromMem (off.data(), (int) off.size(), on.data(), (int) on.size());
    led->setTopLeftPosition (5, 26);
    led->repaint();
    // Presses on the light go through to the button beneath it; otherwise that spot would not
    // react to clicks.
    led->setInterceptsMouseClicks (false, false);
}

MIDIButton::~MIDIButton()
{
    led.reset();
}

void MIDIButton::Blink()
{
    led->SetMomentaryBlink (blinkMs);
}

//======================================================================================================================
CustomToolbarToggle::CustomToolbarToggle()
    : MyBorderToolbarItem (ToolbarItemIDs::showHideCables, juce::translate ("Show/Hide Cables")),
      tooltip (juce::translate ("Show/Hide Cables"))
{
    // Two sets of three pictures, one set for each value of toggledOn. The off set also gives the
    // item its width.
    offImages.LoadAsset (StateImage::normal, "toolbar/cables-off-normal.svg");
    offImages.LoadAsset (StateImage::hover, "toolbar/cables-off-over.svg");
    offImages.LoadAsset (StateImage::pushed, "toolbar/cables-off-down.svg");
    onImages.LoadAsset (StateImage::normal, "toolbar/cables-on-normal.svg");
    onImages.LoadAsset (StateImage::hover, "toolbar/cables-on-over.svg");
    onImages.LoadAsset (StateImage::pushed, "toolbar/cables-on-down.svg");
}

// Only a left click released inside the item is reported, and the change message reaches its
// listeners later, not during this call. toggledOn is not touched here: the toolbar sets it once
// it has switched the cables.
void CustomToolbarToggle::mouseUp (const juce::MouseEvent& event)
{
    if (event.mods.isLeftButtonDown() && IsInside (*this, event))
        sendChangeMessage();

    ToolbarItemComponent::mouseUp (event);
}

bool CustomToolbarToggle::getToolbarItemSizes (int, bool vertical, int& preferred, int& minimum, int& maximum)
{
    if (vertical)
        return false;

    // Three equal sizes give the item a fixed width. The on pictures are painted into that same
    // area, so toggling does not shift the neighbouring items.
    preferred = minimum = maximum = offImages.GetWidth();
    return true;
}

void CustomToolbarToggle::paintButtonArea (juce::Graphics& g, int width, int height, bool isMouseOver, bool isMouseDown)
{
    (toggledOn ? onImages : offImages)
        .PaintInto (g, (StateImage::ImageState) ShownState (isMouseOver, isMouseDown), { width, height });
}

//======================================================================================================================
CustomTransparencyButton::CustomTransparencyButton (PSCore* instance)
    : CustomToolbarButton (ToolbarItemIDs::transparency, juce::translate ("Transparency")), popupSlider (instance)
{
    auto& slider = popupSlider.slider;
    slider.trackBackImage.LoadAsset (StateImage::normal, "toolbar/transparency-track.svg");
    slider.thumbImage.LoadAsset (StateImage::normal, "toolbar/transparency-thumb.svg");
    // The slider takes its size from the track picture, which must be loaded by now, and the popup
    // in turn takes its size from the slider.
    slider.setBounds (slider.trackBackImage.GetBounds().withPosition (slider.getPosition()));
    slider.addListener (&popupSlider);
    popupSlider.addAndMakeVisible (slider);
    popupSlider.setSize (slider.getWidth(), slider.getHeight());
    slider.setRange (0.0, 1.0, 0.1);
    // The slider reports to popupSlider, and popupSlider's change messages come to this button,
    // which ends the subscription in its destructor.
    popupSlider.addChangeListener (this);

    // Starts the slider at the level the cables have, without a notification, so that making the
    // button does not pass for a change by the user. The range has steps of 0.1, so a level of
    // 0.74 is shown as 0.7.
    if (instance != nullptr && instance->GetPanel() != nullptr)
        if (auto* cables = instance->GetPanel()->GetCableMgr())
            slider.setValue (cables->transparencyLevel, juce::dontSendNotification);
}

CustomTransparencyButton::~CustomTransparencyButton()
{
    popupSlider.removeChangeListener (this);
}

// Remembers whether the popup was open at the press, for mouseUp to judge. Neither method calls
// the base class, so a click here opens or closes the popup and nothing else.
void CustomTransparencyButton::mouseDown (const juce::MouseEvent&)
{
    popupWasOpen = IsPopupOpen();
}

// Reading the flag also clears it: the click that closes the popup leaves it closed, and the next
// one opens it again.
void CustomTransparencyButton::mouseUp (const juce::MouseEvent&)
{
    // The press that closed the popup must not open it again.
    if (! std::exchange (popupWasOpen, false))
        popupSlider.ShowAt (*this, PopupCorner (popupSlider.getWidth()));
}

// Built on each request, so it follows the slider: a value of 0.7 gives 70%.
juce::String CustomTransparencyButton::getTooltip()
{
    return getName() + " (" + juce::String ((int) (popupSlider.slider.getValue() * 100.0)) + "%)";
}
