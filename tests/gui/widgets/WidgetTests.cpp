/*
 * Drives the small widgets of the interface inside a running instance: the about box, the
 * animation on the empty panel, the colour picker, the popup slider and the search box. A test
 * starts the instance first, then clicks, drags or types as a user would, and judges the result by
 * pixels, by the parent component or by what listeners heard. The two popups attach themselves to
 * gui() while they are shown and report through juce::ChangeBroadcaster, so DeliverMessages() has
 * to run before the counter or the parent is read.
 */
#include "InstanceTest.h"

#include "gui/SafeDialogManager.h"
#include "gui/widgets/AboutBox.h"
#include "gui/widgets/EightiesAnimation.h"
#include "gui/widgets/PopupColorPicker.h"
#include "gui/widgets/PopupSlider.h"
#include "gui/widgets/SearchEditBox.h"
#include "online/PSInternet.h"
#include "platform/Opener.h"

namespace
{
// Tests take the count with std::exchange, which also sets it back to zero, so that one step's
// changes are not counted in the next.
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

using Widgets = InstanceTest;

TEST_F (Widgets, TheAboutBoxShowsTheProductAsTheCatalogKnowsItNow)
{
    Start();
    host().PSModule_ShowAbout();
    auto* box = FindWidget<AboutBox> (gui());
    ASSERT_NE (box, nullptr);

    // The catalog entry changes while the box is already open. The pointer found above is used
    // again below, so the second ShowAbout has to bring the open box up to date rather than
    // replace it, and must not stack a second modal dialog on the first.
    TCatItem product;
    product.productID = identity.moduleProductID;
    product.revisionNumber = 217;
    product.url = "https://store.example/nb-vex";
    PSInternet::get()->catalog.UpdateItem (product);
    host().PSModule_ShowAbout();

    ASSERT_EQ (SafeDialogManager::get()->modalDialogs.size(), 1);
    EXPECT_EQ (SafeDialogManager::get()->modalDialogs[0]->title, "About NB-VEX");

    for (const auto& text : { identity.productName, identity.version, juce::String (217) })
        EXPECT_TRUE (FindWidget<juce::Label> (*box, [&] (auto& label) { return label.getText() == text; })) << text;

    juce::String opened;
    SetOpener ([&] (const juce::String& address) { return (opened = address).isNotEmpty(); });
    EXPECT_TRUE (ClickButton (*box, "Learn More"));
    // The opener refers to a local variable of this test, so it is taken out before that variable
    // goes out of scope.
    SetOpener ({});
    EXPECT_EQ (opened, product.url);
}

TEST_F (Widgets, TheEmptyPanelTurnsDuringALoginAndGoesWhenAModuleLoads)
{
    StartAsInstalled();
    // A SafePointer turns null when its component is deleted, so the last line of the test can
    // tell deletion from mere hiding.
    const juce::Component::SafePointer animation (FindWidget<EightiesAnimation> (panel()));
    ASSERT_TRUE (animation != nullptr);
    EXPECT_EQ (animation->getBounds(), panel().getLocalBounds());
    EXPECT_TRUE (animation->isTimerRunning (EightiesAnimation::timerId));

    // Compares the lowest quarter of the picture before and after a single tick that is called by
    // hand, so no real time has to pass. At a height of 400 the upper 300 rows are cut off, which
    // keeps movement above the ground out of the result.
    const auto groundMovesAfter = [&] (const char* message)
    {
        PSInternet::get()->sendActionMessage (message);
        DeliverMessages();

        const auto ground = animation->getLocalBounds().withTrimmedTop (animation->getHeight() * 3 / 4);
        const auto before = animation->createComponentSnapshot (ground);
        animation->timerCallback (EightiesAnimation::timerId);
        return ! SamePixels (before, animation->createComponentSnapshot (ground));
    };

    EXPECT_TRUE (groundMovesAfter (MSG_LOGGING_IN));
    EXPECT_FALSE (groundMovesAfter (MSG_RESULT_LOGIN_FAILED));

    // Minutes later the stars still pulse.
    for (int tick = 0; tick < 3000; ++tick)
        animation->timerCallback (EightiesAnimation::timerId);

    // The login has failed by now and the ground has been seen standing still, so a difference
    // after 25 ticks comes from the rest of the picture.
    const auto before = Snapshot (*animation);

    for (int tick = 0; tick < 25; ++tick)
        animation->timerCallback (EightiesAnimation::timerId);

    EXPECT_FALSE (SamePixels (before, Snapshot (*animation)));

    InstallModule();
    ASSERT_TRUE (panel().LoadExistingCodeRezFile());
    EXPECT_TRUE (animation == nullptr);
}

TEST_F (Widgets, ThePickerTakesASwatchOrRandomAndClosesOnAnyOtherClick)
{
    Start();
    ChangeCounter changes;
    auto picker = std::make_unique<ColorPicker>();
    picker->addChangeListener (&changes);

    // Opens the picker afresh, clicks once and returns the choice it then holds. Wherever the
    // click lands, the picker must leave its parent and send exactly one change message.
    const auto clickAt = [&] (juce::Point<int> position)
    {
        picker->DoColorPicker (&panel(), { 20, 30 });
        EXPECT_EQ (picker->getParentComponent(), &gui());
        Click ({ *picker, position });
        DeliverMessages();
        EXPECT_EQ (picker->getParentComponent(), nullptr);
        EXPECT_EQ (std::exchange (changes.count, 0), 1);
        return std::pair (picker->colour, picker->bRandom);
    };

    const juce::Point swatch (120, 50), randomButton (40, 110), gap (14, 50), strip (200, 110), outside (400, 200);
    // The expected colour is read from the picker's own drawing, so the test needs no copy of its
    // palette.
    const auto swatchColour = PixelOf (*picker, swatch.x, swatch.y);

    // Random comes first so that the three clicks after it have a choice to leave alone. The
    // swatch comes last and must switch the random flag off again.
    EXPECT_EQ (clickAt (randomButton), std::pair (juce::Colours::orange, true));

    for (const auto position : { gap, strip, outside })
        EXPECT_EQ (clickAt (position), std::pair (juce::Colours::orange, true));

    EXPECT_EQ (clickAt (swatch), std::pair (swatchColour, false));

    // Deleted while it is shown, it must not hear the next click.
    picker->DoColorPicker (&panel(), {});
    picker.reset();
    Click (panel());
}

TEST_F (Widgets, ThePickerWorksAsAMenuItem)
{
    Start();
    auto item = std::make_unique<PopupColorPicker>();
    // Taken before the move below empties the unique_ptr. This second reference keeps the item
    // alive after the menu has gone, so its colour can still be read.
    const juce::ReferenceCountedObjectPtr kept (item.get());
    juce::PopupMenu menu;
    menu.addCustomItem (7, std::move (item), nullptr, "Colour");

    int chosen = -1;
    gui().ShowMenuAt (menu, panel().getScreenPosition(), [&] (int id) { chosen = id; });

    Click ({ kept->picker, { 6, 48 } });
    // JUCE reports 0 for a menu that is dismissed without a choice, so the wait ends in that case
    // too and the next line tells the two apart.
    ASSERT_TRUE (WaitUntil ([&] { return chosen >= 0; }));
    EXPECT_EQ (chosen, 7);
    EXPECT_EQ (kept->picker.colour, PixelOf (kept->picker, 6, 48));
}

TEST_F (Widgets, ThePopupSliderClosesOnlyOnAClickOutsideIt)
{
    Start();
    ChangeCounter changes;
    auto popup = std::make_unique<PopupSlider> (&core());
    popup->addChangeListener (&changes);
    popup->slider.setRange (0.0, 1.0);
    popup->slider.setValue (0.5, juce::dontSendNotification);
    // The popup listens to its own slider; this is how a drag of the slider becomes a change
    // message of the popup.
    popup->slider.addListener (popup.get());
    popup->addAndMakeVisible (popup->slider);
    popup->setSize (160, 30);
    // Leaves a margin of 5 pixels around the slider, so the click at (1, 1) further down hits the
    // popup but not the slider.
    popup->slider.setBounds (5, 5, 150, 20);

    popup->ShowAt (panel(), { 20, 30 });
    ASSERT_EQ (popup->getParentComponent(), &gui());

    Drag (popup->slider, { 40, 0 });
    DeliverMessages();
    EXPECT_GT (popup->slider.getValue(), 0.5);
    EXPECT_GT (std::exchange (changes.count, 0), 0);
    EXPECT_TRUE (gui().undoManager.getUndoDescriptions().isEmpty());

    Click ({ *popup, { 1, 1 } });
    EXPECT_EQ (popup->getParentComponent(), &gui()) << "the panel's own margin is inside it";

    // Unlike the colour picker, which reports even a click beside it, the slider closes silently
    // and keeps its value.
    const auto value = popup->slider.getValue();
    Click ({ panel(), { 400, 300 } });
    DeliverMessages();
    EXPECT_EQ (popup->getParentComponent(), nullptr);
    EXPECT_EQ (popup->slider.getValue(), value);
    EXPECT_EQ (changes.count, 0);

    // Deleted while it is shown, it must not hear the next click.
    popup->ShowAt (panel(), {});
    popup.reset();
    Click (panel());
}

TEST_F (Widgets, TheSearchBoxShowsItsPromptOrItsClearButtonAndACaretOnlyWhileFocused)
{
    Start();
    SearchEditBox box;
    panel().addAndMakeVisible (box);
    juce::String heard = "nothing";
    box.textEditor.onTextChange = [&] { heard = box.textEditor.getText(); };
    EXPECT_FALSE (box.textEditor.isCaretVisible());

    Click (box);
    EXPECT_TRUE (box.textEditor.isCaretVisible());
    Type ("pad");
    // JUCE's text editor posts its change notification to the message loop, so the text is waited
    // for instead of being read at once.
    ASSERT_TRUE (WaitUntil ([&] { return heard == "pad"; }));
    EXPECT_EQ (FindWidget<juce::Label> (box), nullptr);

    // Looked up while there is text and asked again after the click, so clearing has to hide this
    // very button and not delete it.
    auto* clear = FindWidget<juce::ImageButton> (box);
    ASSERT_NE (clear, nullptr);
    Click (*clear);
    ASSERT_TRUE (WaitUntil ([&] { return heard.isEmpty(); }));
    EXPECT_NE (FindWidget<juce::Label> (box), nullptr);
    EXPECT_FALSE (clear->isVisible());

    box.textEditor.giveAwayKeyboardFocus();
    EXPECT_FALSE (box.textEditor.isCaretVisible());
}
}
