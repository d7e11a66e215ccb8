/*
 * Builds the window's controls and arranges them. The side panel and the narrow collapsed strip
 * take turns at the left, and the keyboard keeps its full width inside a viewport that shows part
 * of it. A separate scroll bar mirrors the viewport: ScrollTo moves both, while dragging the bar
 * moves the viewport through scrollBarMoved. BuildKeyboard has to size the content before
 * BuildKeyboardArea puts it into the viewport, and the setSize that ends the latter causes the
 * first layout.
 */
#include "keyboards/MTK.h"

#include "settings/UtilityFunctions.h"

namespace
{
constexpr int windowHeight = 115;
constexpr int initialWidth = 518;
constexpr int minWidth = 400;
// Expanded at this width, the viewport gets 1530 - 163 - 10 - 2 * 19 = 1319, so 25 of the
// keyboard's 1344 still have to be scrolled. Collapsed, it gets 1464 and shows everything.
constexpr int maxWidth = 1530;

constexpr int sidePanelWidth = 150;
constexpr int collapsedWidth = 18;
constexpr int keyboardAreaLeft = 163;
constexpr int margin = 10;
constexpr int capWidth = 19;
constexpr int capHeight = 85;
constexpr int legendHeight = 18;
constexpr int keyWidth = 18;
constexpr int keyboardWidth = 1344;

/** The artwork is drawn at twice the size at which it is shown. */
juce::Image Artwork (const std::string& name)
{
    const auto picture = Picture::FromAsset ("keyboards/" + name + ".svg");
    return picture->Render ((int) picture->GetBounds().getWidth(), (int) picture->GetBounds().getHeight());
}

// One image serves all three states, with a light tint under the mouse and a dark one when
// pressed. Pixels whose alpha lies below hitAlpha let clicks through; 0 makes the whole rectangle
// clickable.
void SetPictures (juce::ImageButton& button, const std::string& name, bool keepProportions, float hitAlpha)
{
    const auto image = Artwork (name);
    // The first flag keeps the button from growing to the size of the artwork, and the second
    // scales the artwork to the button.
    button.setImages (false, true, keepProportions, image, 1.0f, {}, image, 1.0f,
                      juce::Colours::white.withAlpha (0.15f), image, 1.0f, juce::Colours::black.withAlpha (0.3f),
                      hitAlpha);
}

void Put (juce::Component& child, juce::Component& parent, juce::Rectangle<int> bounds)
{
    child.setBounds (bounds);
    parent.addAndMakeVisible (child);
}
}

void MTK::BuildSidePanel()
{
    const juce::Rectangle tabBounds (3, 10, 15, 84);

    Put (sidePanel, *this, { sidePanelWidth, windowHeight });
    Put (collapsedStrip, *this, { collapsedWidth, windowHeight });
    Put (tabButtonClose, sidePanel, tabBounds);
    Put (tabButtonExpand, collapsedStrip, tabBounds);
    Put (panelArt, sidePanel, { 17, 0, 134, windowHeight });
    // Children of panelArt are placed relative to it, so x = 9 here is 26 in the side panel.
    Put (sustainButton, panelArt, { 9, 86, 47, 17 });
    Put (resetButton, panelArt, { 79, 86, 47, 17 });
    addAndMakeVisible (panelDivider);
    // Put has just made it visible. This visibility is the collapsed state itself, which resized
    // reads back.
    collapsedStrip.setVisible (false);

    panelArt.setImage (Artwork ("panel"));
    SetPictures (tabButtonClose, "tab-close", false, 0.4f);
    SetPictures (tabButtonExpand, "tab-expand", false, 0.4f);
    SetPictures (resetButton, "reset", false, 0.0f);
    // Needed for the first picture: SetSustain returns early while sustain is already off, so the
    // constructor's Reset wouldn't set one.
    ShowSustain (false);

    sustainButton.setButtonText (juce::translate ("SUSTAIN"));
    sustainButton.setTooltip (ReplaceWithNiceMenuChars ("[Tab] Sustain or [Shift]+[Tab] Lock Sustain"));
    resetButton.setButtonText (juce::translate ("RESET"));

    tabButtonClose.onClick = [this] { SetCollapsed (true); };
    tabButtonExpand.onClick = [this] { SetCollapsed (false); };
    sustainButton.onClick = [this] { SetSustain (! keys.IsSustaining()); };
    resetButton.onClick = [this] { Reset(); };
}

void MTK::ShowSustain (bool on)
{
    SetPictures (sustainButton, on ? "sustain-on" : "sustain-off", false, 0.4f);
}

void MTK::BuildSliders()
{
    const auto putLabel = [this] (juce::Label& label, juce::Rectangle<int> bounds, int style = juce::Font::plain)
    {
        label.setJustificationType (juce::Justification::topLeft);
        label.setColour (juce::Label::textColourId, juce::Colours::black);
        label.setFont (juce::Font (12.0f, style));
        label.setBorderSize ({ 1, 3, 1, 0 });
        // The bend and modulation labels reach down over the sustain and reset buttons, which were
        // added earlier and so lie beneath them. Without this they would swallow the clicks.
        label.setInterceptsMouseClicks (false, false);
        Put (label, panelArt, bounds);
    };

    const juce::Rectangle velocityBounds (15, 29, 60, 35);
    const juce::Rectangle amountBounds (velocityBounds.getRight() - 7, 29, 50, 30);
    putLabel (velocityLabel, velocityBounds);
    putLabel (velocityAmountLabel, amountBounds, juce::Font::bold);

    // The number lies over the caption's end, so the caption is narrowed to end where the number begins.
    auto captionBorder = velocityLabel.getBorderSize();
    // The caption ends at 75 and the number starts at 68, which makes a right border of 7. Less
    // the left border of 3, the caption keeps 50 of its 60 pixels.
    captionBorder.setRight (velocityBounds.getRight() - amountBounds.getX());
    velocityLabel.setBorderSize (captionBorder);

    const auto captionFont = velocityLabel.getFont();
    const auto captionRoom = (float) captionBorder.subtractedFrom (velocityBounds).getWidth();
    // The limit of 1 means a long translation or font is squeezed, but a short text is never
    // stretched.
    velocityLabel.setFont (captionFont.withHorizontalScale (
        std::min (1.0f, captionRoom / captionFont.getStringWidthFloat (velocityLabel.getText()))));
    putLabel (bendLabel, { 7, 63, 60, 48 });
    putLabel (modLabel, { 69, 63, 60, 55 });

    Put (velocitySlider, panelArt, { 10, 12, 114, 16 });
    Put (bendSlider, panelArt, { 10, 47, 52, 16 });
    Put (modSlider, panelArt, { 72, 47, 52, 16 });

    // Starts at 1, since MIDI takes a note-on with velocity 0 for a note-off. The range must be
    // set before Reset, as a slider's default range of 0 to 10 would cut its 90 down.
    velocitySlider.setRange (1.0, Notes::maxVelocity, 1.0);
    bendSlider.setRange (-1.0, 1.0);
    modSlider.setRange (0.0, 1.0);

    velocitySlider.onValueChange = [this] { ApplyVelocity(); };
    bendSlider.onValueChange = [this] { JumpTo ((float) bendSlider.getValue()); };
    // Springs back to the centre when the mouse lets go, as a pitch wheel does.
    bendSlider.onDragEnd = [this] { JumpTo (0.0f); };
    modSlider.onValueChange = [this] { SendModulationMessage ((float) modSlider.getValue()); };
}

void MTK::BuildKeyboard()
{
    using juce::Colour;
    const auto black = juce::Colours::black;

    keyboard.SetColors (juce::Colours::white, black, black, Colour (0xff808080), MTKColours::accent,
                        Colour (0xffb6963f), Colour (0xffa188b9), Colour (0xff030303), Colour (0xfffedc19), black);
    keys.labelFont = legendFont.boldened().withHeight (15.0f).withHorizontalScale (1.0f);
    keys.SetKeySizes ({ keyWidth, 0.833f, 0.64f });
    keys.SetScrollButtonsVisible (false);
    // Wheel events over the keys come back to mouseWheelMove here, which scrolls the viewport.
    keys.wheelTarget = this;
    keys.showKeyPressMappingsOnKeys = true;

    // Leaves a strip of 18 free above the keys, which get the other 85 - 18 = 67.
    keyboard.setBounds (0, legendHeight, keyboardWidth, capHeight - legendHeight);
    keyLegendFrame.setSize (keyboardWidth, capHeight);
}

void MTK::BuildKeyboardArea()
{
    const auto putButton = [] (juce::ImageButton& button, juce::Component& cap, int y, const std::string& artwork,
                               const char* shortcut, std::function<void()> action)
    {
        SetPictures (button, artwork, true, 0.5f);
        // Built from the component's name, as in "Octave Down [Z]", so renaming a button changes
        // its tooltip.
        button.setTooltip (button.getName() + " " + shortcut);
        button.onClick = std::move (action);
        Put (button, cap, { 1, y, 17, 36 });
    };

    addAndMakeVisible (keyboardFrame);

    for (auto* cap : { &leftCap, &rightCap })
    {
        cap->setImage (Artwork ("cap"));
        Put (*cap, keyboardFrame, { capWidth, capHeight });
    }

    putButton (octaveDownButton, leftCap, 1, "octave-down", "[Z]", [this] { ChangeByOctave (-1); });
    putButton (octaveUpButton, rightCap, 1, "octave-up", "[X]", [this] { ChangeByOctave (1); });
    putButton (stepDownButton, leftCap, 48, "step-down", "[C]", [this] { ChangeByStep (-1); });
    putButton (stepUpButton, rightCap, 48, "step-up", "[V]", [this] { ChangeByStep (1); });

    keyboardViewport.setScrollBarsShown (false, false);
    // False leaves ownership here: the frame is a member, and the viewport must not delete it.
    keyboardViewport.setViewedComponent (&keyLegendFrame, false);
    keyboardFrame.addAndMakeVisible (keyboardViewport);

    keyboardScrollBar.setLookAndFeel (&scrollBarLookAndFeel);
    keyboardScrollBar.setAutoHide (false);
    // The limits are in pixels of the content, so the bar's start can be used directly as the
    // view's position.
    keyboardScrollBar.setRangeLimits (0.0, keyboardWidth);
    keyboardScrollBar.setSingleStepSize (keyWidth);
    keyboardScrollBar.addListener (this);
    addAndMakeVisible (keyboardScrollBar);

    // Comes last, because it calls resized, which needs the viewport's content and the scroll
    // bar's limits.
    setSize (initialWidth, windowHeight);
}

juce::Rectangle<int> MTK::GetMinSize()
{
    return { minWidth, windowHeight };
}

juce::Rectangle<int> MTK::GetMaxSize()
{
    return { maxWidth, windowHeight };
}

void MTK::SetCollapsed (bool collapsed)
{
    sidePanel.setVisible (! collapsed);
    collapsedStrip.setVisible (collapsed);
    // Has to follow the changes of visibility, from which it tells which layout to use.
    resized();
}

void MTK::resized()
{
    // Evaluated again after the layout, so that the view keeps its relative place. Collapsing at
    // the initial width widens the viewport from 307 to 452 and shrinks the hidden part from 1037
    // to 892; a position of 400 becomes 344.
    const auto getHiddenWidth = [this] { return std::max (keyboardWidth - keyboardViewport.getWidth(), 0); };
    const auto scrolled = getHiddenWidth() > 0 ? (double) keyboardViewport.getViewPositionX() / getHiddenWidth() : 0.0;

    const bool collapsed = collapsedStrip.isVisible();
    const int left = collapsed ? collapsedWidth : keyboardAreaLeft;

    panelDivider.setBounds (collapsed ? collapsedWidth : sidePanelWidth, 0, 1, windowHeight);
    keyboardFrame.setBounds (left, margin, getWidth() - left - margin, capHeight + 1);
    rightCap.setTopRightPosition (keyboardFrame.getWidth(), 0);
    keyboardViewport.setBounds (capWidth, 0, keyboardFrame.getWidth() - 2 * capWidth, capHeight);
    keyboardScrollBar.setBounds (left + capWidth, keyboardFrame.getBottom() + 2, keyboardViewport.getWidth(), 10);

    ScrollTo (juce::roundToInt (scrolled * getHiddenWidth()));
}

void MTK::ScrollTo (int x)
{
    // The viewport limits the position at the right end, so the bar is set from where the view
    // really is and not from x.
    keyboardViewport.setViewPosition (std::max (x, 0), 0);
    keyboardScrollBar.setCurrentRange (keyboardViewport.getViewPositionX(), keyboardViewport.getWidth(),
                                       juce::dontSendNotification);
}

void MTK::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Moves by one white key's width per event, however far the wheel turned.
    ScrollTo (keyboardViewport.getViewPositionX() + (wheel.deltaY < 0.0f ? keyWidth : -keyWidth));
}

void MTK::EnsureKeyboardKeysAreVisible()
{
    const auto [low, high] = keys.GetMappedNotes();
    const auto span = keys.GetKeyRectangle (low).toNearestInt().getUnion (keys.GetKeyRectangle (high).toNearestInt());
    const auto view = keyboardViewport.getViewArea();

    // A view that already shows all mapped keys stays put. Otherwise they are centred, and
    // ScrollTo limits this at the keyboard's ends.
    if (span.getX() < view.getX() || span.getRight() > view.getRight())
        ScrollTo (span.getCentreX() - view.getWidth() / 2);
}
