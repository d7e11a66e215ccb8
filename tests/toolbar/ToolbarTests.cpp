/*
 * Drives the toolbar with real clicks, drags and key presses, and checks the result both on the
 * items and in the state behind them, such as presets, undo, tempo, cables and the side panel.
 * Many actions finish through posted messages, so their checks come after DeliverMessages or
 * inside WaitUntil. Feature sets are changed through the shared preferences, which the item
 * factory reads at the time of each call. Two derived fixtures set their options before the base
 * SetUp builds the panel: one moves the knobs into the toolbar, the other makes the panel too
 * narrow.
 */
#include "ToolbarFixture.h"

#include "cables/CableMgr.h"
#include "controls/display/PSLED.h"
#include "gui/SafeDialog.h"
#include "settings/PSPreferencePanel.h"
#include "toolbar/ColorCircle.h"
#include "toolbar/CustomGenericToolbarItem.h"
#include "toolbar/CustomToolbarColorPicker.h"
#include "toolbar/CustomToolbarToggle.h"
#include "toolbar/CustomTransparencyButton.h"
#include "toolbar/MIDIButton.h"
#include "toolbar/PSToolbarItemFactory.h"
#include "toolbar/ToolbarPresetDisplay.h"
#include "toolbar/ToolbarTempoControl.h"

#include <ModuleNotifications.h>

using namespace ToolbarItemIDs;
using Toolbar = ToolbarFixture;

TEST_F (Toolbar, TheProductsFeaturesChooseItsItemsInTheirOrder)
{
    const auto all = prefs().identity.features;
    auto noCables = all;
    // Takes 17, 18 and 19 out of the default set and leaves the rest in order.
    noCables.cables = false;
    auto qwertyWithoutNotes = all;
    // Takes 20 and 21 out, while the keyboard flag keeps its value.
    qwertyWithoutNotes.noteItems = false;
    ProductFeatures none;
    // With these ten flags off the default set still holds 11, 23 and -3, so those three do not
    // depend on them.
    none = { .cables = false,
             .mpe = false,
             .qwertyKeyboard = false,
             .noteItems = false,
             .presets = false,
             .undo = false,
             .zoom = false,
             .tempo = false,
             .midiLearn = false,
             .oversampling = false };

    // The first case is used again below as the expected content of the running toolbar, so the
    // full set has to stay first.
    const struct
    {
        ProductFeatures features;
        std::vector<int> items;
    } cases[] = {
        { all, { 3, 5, 6, 7, 8, 9, 10, 11, 12, 14, 21, 16, 17, 18, 19, 20, 13, 23, -3 } },
        { noCables, { 3, 5, 6, 7, 8, 9, 10, 11, 12, 14, 21, 16, 20, 13, 23, -3 } },
        { qwertyWithoutNotes, { 3, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 17, 18, 19, 13, 23, -3 } },
        { none, { 11, 23, -3 } },
    };

    PSToolbarItemFactory factory (&core());

    for (const auto& [features, items] : cases)
    {
        // One factory serves all cases, because it looks at the features on each call and keeps no
        // copy from its construction.
        prefs().identity.features = features;
        juce::Array<int> ids;
        factory.getDefaultItemSet (ids);
        EXPECT_EQ (std::vector<int> (ids.begin(), ids.end()), items);
    }

    prefs().identity.features = qwertyWithoutNotes;
    juce::Array<int> every;
    factory.getAllToolbarItemIds (every);
    EXPECT_TRUE (every.contains (qwertyKeyboard) && every.contains (ToolbarItemIDs::mpe)
                 && every.contains (transparency));
    // The 501 ids after the spacer match the range 10000 to 10500 inclusive, whose two ends
    // createItem accepts below while it refuses 9999 and 10501.
    EXPECT_EQ (every.size() - every.indexOf (flexibleSpacer) - 1, 501);
    EXPECT_EQ (every.getLast(), lastModuleItem);
    // Puts back the features that the interface was started with, before its own toolbar is
    // compared.
    prefs().identity.features = all;

    EXPECT_EQ (ItemIds(), cases[0].items) << "the toolbar holds the default set";

    // The caller owns what createItem returns, so each result goes straight into a unique_ptr. An
    // id that the factory does not know gives null.
    for (const int id : { 0, 27, 9999, 10501 })
        EXPECT_EQ (std::unique_ptr<juce::ToolbarItemComponent> (factory.createItem (id)), nullptr) << id;

    for (const int id : { 10000, 10500 })
        EXPECT_NE (dynamic_cast<CustomGenericToolbarItem*> (
                       std::unique_ptr<juce::ToolbarItemComponent> (factory.createItem (id)).get()),
                   nullptr);

    const std::unique_ptr<juce::ToolbarItemComponent> load (factory.createItem (loadPreset));
    int preferred = 0, minimum = 0, maximum = 0;
    // For a toolbar 37 pixels deep the item asks for 39 along its length. For a vertical toolbar
    // it returns false, which tells JUCE not to place it there.
    ASSERT_TRUE (load->getToolbarItemSizes (37, false, preferred, minimum, maximum));
    EXPECT_EQ (preferred, 39);
    EXPECT_FALSE (load->getToolbarItemSizes (37, true, preferred, minimum, maximum));
}

TEST_F (Toolbar, ItemsAreAsWideAsTheirArtworkAndTheToolbarIsThirtySevenPixelsHigh)
{
    EXPECT_EQ (toolbar().getBounds(), juce::Rectangle (0, 0, gui().getWidth(), 37));

    // These are widths after layout, so they hold only while the panel leaves room for every item,
    // as the fixture's 1300 pixels do.
    for (const auto& [id, width] : std::vector<std::pair<int, int>> { { newPreset, 70 },
                                                                      { savePreset, 64 },
                                                                      { presetDisplay, 275 },
                                                                      { previousPreset, 27 },
                                                                      { undo, 38 },
                                                                      { tempo, 139 },
                                                                      { cableColor, 40 },
                                                                      { showHideCables, 38 },
                                                                      { help, 38 } })
        EXPECT_EQ (ItemOf (id).getWidth(), width) << id;
}

TEST_F (Toolbar, PressedStepButtonsKeepTheToolbarAroundTheirField)
{
    for (const int id : { previousPreset, nextPreset })
    {
        auto& item = ItemOf (id);
        Press (item);
        // The picture has to be taken between press and release, as the pressed look ends with the
        // release. Messages are delivered afterwards so that the step is done before the next
        // button is pressed.
        const auto picture = Snapshot (item);
        Release();
        DeliverMessages();
        // One point lies near the top edge and the other near the left edge. They differ in
        // colour, so a picture that paints one flat colour over both would fail.
        EXPECT_EQ (picture.getPixelAt (12, 3), juce::Colour (0xff24192f)) << id;
        EXPECT_EQ (picture.getPixelAt (3, 12), juce::Colour (0xff0d0318)) << id;
    }
}

TEST_F (Toolbar, TheCableItemsFitTheirPicturesToTheirSize)
{
    ColorCircle circle;
    circle.setSize (34, 34);
    circle.borderWidth = 0;
    circle.isRandom = true;
    // The point lies 11 to the right of the centre and 3 above it, about 11.4 pixels away, well
    // within the radius of 17 that a circle without a border has here.
    EXPECT_EQ (PixelOf (circle, 28, 14), juce::Colour (0xfff15c4a)) << "the random wheel fills the circle";

    // The separator along the right edge, within what scaling blends
    const auto isSeparator = [] (juce::Colour seen) {
        // Adds up the differences of the three channels and allows 6 in total. A pixel of 0x69,
        // 0x4f, 0x7e is 2 + 1 + 0 = 3 away and passes.
        return std::abs (seen.getRed() - 0x67) + std::abs (seen.getGreen() - 0x50) + std::abs (seen.getBlue() - 0x7e)
               <= 6;
    };

    for (const int id : { showHideCables, cableColor })
    {
        auto& item = ItemOf (id);
        // Doubling the item shows whether its picture is scaled along with it: the separator must
        // then be found in the last column of the new width, not of the old one.
        item.setSize (item.getWidth() * 2, item.getHeight() * 2);
        EXPECT_TRUE (isSeparator (PixelOf (item, item.getWidth() - 1, 30))) << id;
    }

    // Lays the items out again, which takes back the enlargement above.
    toolbar().resized();
}

TEST_F (Toolbar, RealClicksDoEachAction)
{
    // Stepping and the field
    ClickItem (nextPreset);
    // The name after the first step is the reference: a second step must leave it, and a step back
    // must return to it.
    const auto first = manager().curPreset.displayName;
    ClickItem (nextPreset);
    EXPECT_NE (manager().curPreset.displayName, first);
    ClickItem (previousPreset);
    EXPECT_EQ (manager().curPreset.displayName, first);
    EXPECT_EQ (ItemOf<ToolbarPresetDisplay> (presetDisplay).displayText, first);

    // Undo and redo
    Edit (cutoff);
    // Read after the edit, so that redo is compared with the exact value that undo took away. The
    // knob started at 0.0.
    const auto edited = Knob (cutoff).GetComponentValue();
    ClickItem (undo);
    EXPECT_EQ (Knob (cutoff).GetComponentValue(), 0.0);
    ClickItem (redo);
    EXPECT_EQ (Knob (cutoff).GetComponentValue(), edited);

    // New, without a question when the Command key is held
    {
        // Outside macOS, JUCE reads Ctrl as the command modifier. The inner scope limits the hold
        // to this one click, so the later clicks are plain ones.
        const HeldKey command ("Control_L");
        ClickItem (newPreset);
    }
    EXPECT_TRUE (manager().curPreset.displayName.isEmpty());
    EXPECT_FALSE (gui().bPresetDirty);
    EXPECT_EQ (ItemOf<ToolbarPresetDisplay> (presetDisplay).displayText, "");

    // Panic, keyboard and the side panel
    instrument().TakeCodes();
    ClickItem (midiPanic);
    EXPECT_THAT (instrument().TakeCodes(), testing::Contains (ModuleNotifications::reset));

    ClickItem (qwertyKeyboard);
    EXPECT_TRUE (gui().IsMTKShown());
    ClickItem (qwertyKeyboard);
    EXPECT_FALSE (gui().IsMTKShown());

    // The side panel pointer is null whenever the panel is closed, so a null check tells the two
    // states apart. The first click opens it and the second closes it.
    ClickItem (midiLearn);
    ASSERT_NE (gui().sidePanel, nullptr);
    ClickItem (midiLearn);
    EXPECT_EQ (gui().sidePanel, nullptr);

    // Help opens the documentation when the store names no page
    ClickItem (help);
    // An assertion, because the next line reads the first entry. It also shows that none of the
    // clicks before this one opened an address.
    ASSERT_EQ (opened.size(), 1);
    EXPECT_TRUE (opened[0].startsWith ("https://"));

    // Settings
    ClickItem (settings);
    ASSERT_NE (gui().prefsPanel->dialog, nullptr);
    EXPECT_TRUE (gui().prefsPanel->dialog->IsOpen());
    EXPECT_TRUE (gui().prefsPanel->isShowing());
    // Closes the settings so that the save step starts without them.
    gui().prefsPanel->dialog->CloseDialog();

    // Save opens the dialog
    ClickItem (savePreset);
    EXPECT_TRUE (saveWindow().isShowing());
}

TEST_F (Toolbar, TheMenusSetTheZoomAndTheOversampling)
{
    Click (ItemOf (zoom));
    // The menu appears some time after the click, so its entries are waited for before one is
    // chosen.
    ASSERT_TRUE (WaitUntil ([] { return MenuItems().contains ("120%"); }));
    EXPECT_TRUE (MenuItems().contains ("Current Zoom: 100%"));
    ASSERT_TRUE (ChooseMenuItem ("120%"));
    // The scale follows the choice later, through the message loop. The tolerance takes up the
    // rounding of 1.2 as a float.
    ASSERT_TRUE (WaitUntil ([this] { return std::abs (gui().GetScale() - 1.2f) < 0.001f; }));
    EXPECT_EQ (TooltipOf (zoom), "Zoom (120%)");

    // Taken before the choice, so that the last count can show that one change of quality prepares
    // the module exactly once.
    const int prepares = instrument().numPrepares;
    EXPECT_EQ (TooltipOf (oversampling), "Oversampling Quality (1x)");
    EXPECT_EQ (PixelOf (ItemOf (oversampling), 26, 11), juce::Colour (0xff79797a)) << "the off mark";
    Click (ItemOf (oversampling));
    ASSERT_TRUE (WaitUntil ([] { return MenuItems().contains ("2x"); }));
    ASSERT_TRUE (ChooseMenuItem ("2x"));
    ASSERT_TRUE (WaitUntil ([this] { return core().userOversampling == 2; }));
    EXPECT_EQ (TooltipOf (oversampling), "Oversampling Quality (2x)");
    // The pointer may rest on the item once the menu has gone, and the item's hover picture has no mark.
    MoveTo (ItemOf (zoom));
    EXPECT_TRUE (WaitUntil ([this] { return PixelOf (ItemOf (oversampling), 26, 11) == juce::Colour (0xfff4f965); }))
        << "the on mark";
    // The chosen quality must also reach the preferences, apart from the value that the core works
    // with.
    EXPECT_EQ (prefs().LastStandaloneQuality, 2);
    EXPECT_EQ (instrument().numPrepares, prepares + 1);

    // The release that ends a menu is no click of its own
    EXPECT_FALSE (ItemOf<CustomToolbarButton> (oversampling).ignoreNextRelease && MenuItems().size() > 0);
}

TEST_F (Toolbar, AWindowResizedByTheUserShowsItsZoomOnTheZoomItem)
{
    const auto natural = gui().GetNaturalSize();
    // Both sides grow by half, so the scale comes to 1.5. Whole-number division may drop half a
    // pixel: 1301 becomes 1951, a scale of 1.4996, hence the wider tolerance.
    editor().setSize (natural.getWidth() * 3 / 2, natural.getHeight() * 3 / 2);
    ASSERT_TRUE (WaitUntil ([this] { return std::abs (gui().GetScale() - 1.5f) < 0.01f; }));
    EXPECT_EQ (TooltipOf (zoom), "Zoom (150%)");
}

TEST_F (Toolbar, AnEditShowsEditedAndItsUndoStepAndASaveClearsThem)
{
    auto& display = ItemOf<ToolbarPresetDisplay> (presetDisplay);
    EXPECT_FALSE (ItemOf (undo).isEnabled());
    // With nothing to undo, the place of the step's name stays empty between two spaces. After the
    // edit below, "Set Cutoff" stands there.
    EXPECT_TRUE (TooltipOf (undo).startsWith ("Undo  (")) << TooltipOf (undo);

    Edit (cutoff);
    EXPECT_TRUE (display.isModified);
    EXPECT_TRUE (ItemOf (undo).isEnabled());
    EXPECT_TRUE (TooltipOf (undo).startsWith ("Undo Set Cutoff (")) << TooltipOf (undo);

    // Saving gives the preset its new name and clears the edited mark; the field shows that name
    // both as its text and as its tooltip.
    SaveAs (PD_USER_PRESET_FOLDER, "Leads", "Bright");
    EXPECT_FALSE (display.isModified);
    EXPECT_EQ (display.displayText, "Bright");
    EXPECT_EQ (display.getTooltip(), "Bright");
}

TEST_F (Toolbar, TheStarTogglesTheFavourite)
{
    auto& star = *toolbar().favoriteButton;
    EXPECT_FALSE (star.isEnabled()) << "a blank preset has no file";

    ASSERT_TRUE (Load (FactoryPresetFile ("Core/Pads/Glass").getFullPathName()));
    // An assertion, since a click on a disabled star would do nothing and the waits below would
    // run to their time limit.
    ASSERT_TRUE (star.isEnabled());
    EXPECT_EQ (star.getTooltip(), "Set As Favorite");

    Click (star);
    // The tooltip names what the next click will do, so "Unfavorite" means that the preset is a
    // favourite now. The database is asked separately, to show that the change went beyond the
    // button.
    ASSERT_TRUE (WaitUntil ([&] { return star.getTooltip() == "Unfavorite"; }));
    EXPECT_TRUE (manager().presetDB.IsFavorite (manager().curPreset.presetID));

    Click (star);
    ASSERT_TRUE (WaitUntil ([&] { return star.getTooltip() == "Set As Favorite"; }));
    EXPECT_FALSE (manager().presetDB.IsFavorite (manager().curPreset.presetID));
}

TEST_F (Toolbar, DraggingOrTypingATempoChangesTheModulesClock)
{
    auto& tempoItem = ItemOf<ToolbarTempoControl> (tempo);
    EXPECT_EQ (tempoItem.tempoLabel.getText(), "120.00");

    // Dragging up raises the tempo by one beat per minute for each pixel: 10 pixels take it from
    // 120 to 130.
    Drag (tempoItem, { 0, -10 });
    DeliverMessages();
    EXPECT_EQ (core().tempo, 130.0);
    EXPECT_EQ (tempoItem.tempoLabel.getText(), "130.00");
    EXPECT_TRUE (gui().bPresetDirty);

    ModuleTransport transport;
    // Reads the transport from within the block, so the check covers the tempo that a module sees
    // while it processes.
    instrument().onSample = [&] (auto&, auto&) { host().PSModule_GetTransport (&transport); };
    RunBlock();
    EXPECT_EQ (transport.beatsPerMinute, 130.0);

    // Going down 600 from 130 would give -470, so the value is held at 1.
    Drag (tempoItem, { 0, 600 });
    DeliverMessages();
    EXPECT_EQ (core().tempo, 1.0) << "a drag stops at the lowest tempo";

    // The cases share one tempo and depend on their order. Each refused text leaves the 95.5 of
    // the first case in place. A typed 451 is refused and not lowered to 450, while 450 itself is
    // accepted.
    for (const auto& [typed, expected] : std::vector<std::pair<juce::String, double>> {
             { "95.5", 95.5 }, { "nan", 95.5 }, { "451", 95.5 }, { "abc", 95.5 }, { "inf", 95.5 }, { "450", 450.0 } })
    {
        Click (tempoItem.tempoLabel);
        // The keys must not be sent before the label's editor is open to take them.
        ASSERT_TRUE (WaitUntil ([&] { return tempoItem.tempoLabel.isBeingEdited(); })) << typed;
        Type (typed);
        PressKey ("Return");
        DeliverMessages();
        EXPECT_EQ (core().tempo, expected) << typed;
        // The label shows two decimals, so after a refused text it must read "95.50" again and not
        // keep what was typed.
        EXPECT_EQ (tempoItem.tempoLabel.getText(), juce::String (expected, 2)) << typed;
    }

    // Written straight to the core, past the check on typed text, so that only the display's own
    // limit is at work.
    core().tempo = 500.0;
    toolbar().UpdateToolbar();
    EXPECT_EQ (tempoItem.tempoLabel.getText(), "450.00") << "a tempo out of range is not shown";
}

TEST_F (Toolbar, TheLightBlinksOnMIDI)
{
    auto& led = ItemOf<MIDIButton> (midiLearn).GetLED();
    ASSERT_TRUE (WaitUntil ([] { return GuiManager::bInterfaceHasBeenSeen; }));
    EXPECT_EQ (led.GetLevel(), 0.0);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
    RunBlock (midi);
    // The block only raises the flag. The message loop later lights the LED and clears the flag,
    // so the checks stand on both sides of DeliverMessages.
    EXPECT_TRUE (gui().bMidiActivity);
    DeliverMessages();
    EXPECT_GT (led.GetLevel(), 0.0);
    EXPECT_FALSE (gui().bMidiActivity);
    // No second block is run here: the light has to go out by itself.
    ASSERT_TRUE (WaitUntil ([&] { return led.GetLevel() == 0.0; })) << "it goes dark again";

    RunBlock();
    DeliverMessages();
    EXPECT_EQ (led.GetLevel(), 0.0) << "a block without MIDI leaves it dark";
}

TEST_F (Toolbar, ASecondClickClosesAPopupWithoutOpeningItAgain)
{
    auto& transparencyItem = ItemOf<CustomTransparencyButton> (transparency);
    auto& colourItem = ItemOf<CustomToolbarColorPicker> (cableColor);

    // Each popup has its own way to tell whether it is open, so each id is paired with a question
    // that is asked anew after every click.
    const struct
    {
        int id;
        std::function<bool()> isOpen;
    } popups[] = {
        { presetDisplay, [this] { return browser().isShowing(); } },
        { transparency, [&] { return transparencyItem.IsPopupOpen(); } },
        { cableColor, [&] { return colourItem.IsPickerOpen(); } },
    };

    for (const auto& popup : popups)
    {
        ClickItem (popup.id);
        EXPECT_TRUE (popup.isOpen()) << popup.id;
        ClickItem (popup.id);
        EXPECT_FALSE (popup.isOpen()) << popup.id;
        // The third click shows that closing left nothing behind that would swallow the next
        // opening. The fourth closes the popup again before the next item's turn.
        ClickItem (popup.id);
        EXPECT_TRUE (popup.isOpen()) << popup.id;
        ClickItem (popup.id);
    }
}

TEST_F (Toolbar, APopupOpensBelowItsItemAndInsideTheInterface)
{
    auto& colourItem = ItemOf<CustomToolbarColorPicker> (cableColor);
    // All corners are converted to the interface's coordinates, in which the popup has to fit.
    const auto below = gui().getLocalPoint (&colourItem, juce::Point (0, colourItem.getHeight()));
    const auto cornerFor = [&] (int width)
    { return gui().getLocalPoint (&colourItem, colourItem.PopupCorner (width)); };

    EXPECT_EQ (cornerFor (100), below) << "with room, at the item's bottom left";
    // At the item's left edge a popup of this width would end 50 pixels too far right. In an
    // interface 1300 wide with the item at 900, it is 450 wide and has to start at 850.
    EXPECT_EQ (cornerFor (gui().getWidth() - below.x + 50), below.translated (-50, 0)) << "moved left to fit";
    // Fitting the right edge alone would put this one at -500, so the left edge takes precedence.
    EXPECT_EQ (cornerFor (gui().getWidth() + 500).x, 0) << "never past the left edge";

    ClickItem (cableColor);
    ASSERT_TRUE (colourItem.IsPickerOpen());
    const auto picker = gui().getLocalArea (&colourItem.circle.picker, colourItem.circle.picker.getLocalBounds());
    EXPECT_EQ (picker.getTopLeft(), below);
    ClickItem (cableColor);
}

TEST_F (Toolbar, TheCableItemsFollowAndSetTheCableSettings)
{
    auto& cables = *panel().GetCableMgr();
    auto& toggle = ItemOf<CustomToolbarToggle> (showHideCables);
    EXPECT_TRUE (toggle.toggledOn);

    ClickItem (showHideCables);
    EXPECT_FALSE (cables.showingCables);
    EXPECT_FALSE (toggle.toggledOn);

    auto& transparencyItem = ItemOf<CustomTransparencyButton> (transparency);
    ClickItem (transparency);
    // The synchronous notification runs the slider's listeners before setValue returns.
    // DeliverMessages then handles whatever they have posted.
    transparencyItem.popupSlider.slider.setValue (0.4, juce::sendNotificationSync);
    DeliverMessages();
    // The level is held twice, by the running cable manager and by the stored preferences, and
    // both must follow the slider.
    EXPECT_FLOAT_EQ (cables.transparencyLevel, 0.4f);
    EXPECT_FLOAT_EQ (prefs().cableSettings.transparencyLevel, 0.4f);
    EXPECT_EQ (transparencyItem.getTooltip(), "Transparency (40%)");

    auto& colourItem = ItemOf<CustomToolbarColorPicker> (cableColor);
    colourItem.circle.picker.colour = juce::Colour (0xff2040c0);
    colourItem.circle.picker.bRandom = false;
    // Setting the two fields tells nobody, so this message is what makes the listeners take over
    // the colour and the random flag together.
    colourItem.circle.picker.sendSynchronousChangeMessage();
    DeliverMessages();
    EXPECT_EQ (cables.cableColour, juce::Colour (0xff2040c0));
    EXPECT_FALSE (cables.randomCableColour);
    EXPECT_EQ (prefs().cableSettings.cableColour, 0xff2040c0u);
}

TEST_F (Toolbar, TheUpdateItemAndTheMPEItemComeAndGo)
{
    toolbar().ShowUpdateItem (true);
    // The repeated call must change nothing: a second show adds no second item, and a second hide
    // copes with an item that is already gone.
    toolbar().ShowUpdateItem (true);
    const auto ids = ItemIds();
    EXPECT_EQ (std::count (ids.begin(), ids.end(), (int) updateAvailable), 1);
    toolbar().ShowUpdateItem (false);
    toolbar().ShowUpdateItem (false);
    EXPECT_EQ (toolbar().IndexOf (updateAvailable), -1);

    gui().OnEnableMPEMode (true);
    // The MPE item goes directly after the MIDI item, wherever that stands, and is absent while
    // the mode is off.
    EXPECT_EQ (toolbar().IndexOf (ToolbarItemIDs::mpe), toolbar().IndexOf (midiLearn) + 1);
    gui().OnEnableMPEMode (false);
    EXPECT_EQ (toolbar().IndexOf (ToolbarItemIDs::mpe), -1);
}

TEST_F (Toolbar, MIDILearnAndMPEShowSwitchAndHideTheSidePanel)
{
    // Without MPE mode the MIDI page is alone, and asking for the MPE page leaves it as it is.
    ClickItem (midiLearn);
    ASSERT_NE (gui().sidePanel, nullptr);
    PressKey ("ctrl+1");
    DeliverMessages();
    ASSERT_NE (gui().sidePanel, nullptr) << "a panel without an MPE page was hidden";
    ClickItem (midiLearn);
    EXPECT_EQ (gui().sidePanel, nullptr);

    prefs().bMPEMode = true;
    // This call puts the MPE item into the toolbar; the click below needs it to be there.
    gui().OnEnableMPEMode (true);
    ClickItem (ToolbarItemIDs::mpe);
    ASSERT_NE (gui().sidePanel, nullptr);
    EXPECT_TRUE (gui().sidePanel->IsPageInFront (PSTabPages::mpe));
    // With the panel open on the other page, a click switches pages. Only a click on the item
    // whose page is already in front closes the panel.
    ClickItem (midiLearn);
    ASSERT_NE (gui().sidePanel, nullptr);
    EXPECT_TRUE (gui().sidePanel->IsPageInFront (PSTabPages::midi));
    ClickItem (midiLearn);
    EXPECT_EQ (gui().sidePanel, nullptr);
}

// Moves both knobs into the toolbar while the panel is being built. The hook is set before the
// base SetUp, because that call starts the panel and runs it.
class MovedControls : public ToolbarFixture
{
protected:
    void SetUp() override
    {
        onBuild = [this]
        {
            // The order of the moves decides the ids: cutoff becomes item 10000 and volume 10001.
            for (auto* knob : { cutoff, volume })
                host().PSModule_MoveToToolbar (knob->handle, true);
        };

        ToolbarFixture::SetUp();
    }
};

TEST_F (MovedControls, LandAfterHelpInOrderAndGoSafely)
{
    const auto ids = ItemIds();
    const auto help = std::find (ids.begin(), ids.end(), (int) ToolbarItemIDs::help);
    ASSERT_NE (help, ids.end());
    // Comparing everything from Help to the end also shows that no other item stands between Help
    // and the moved controls.
    EXPECT_EQ (std::vector<int> (help, ids.end()), (std::vector<int> { ToolbarItemIDs::help, 10000, 10001, -3 }));

    auto& first = ItemOf<CustomGenericToolbarItem> (10000);
    EXPECT_EQ (first.moduleComponent.getComponent(), &Knob (cutoff));
    EXPECT_EQ (first.getWidth(), 60);
    EXPECT_TRUE (Knob (cutoff).isShowing());

    // The module frees a control while its item stays
    host().ModuleComponent_FreeComponent (cutoff->handle);
    toolbar().resized();
    // The item outlives its control: its reference reads null, and it then reports a fallback
    // width instead of asking the component that is gone.
    EXPECT_EQ (first.moduleComponent.getComponent(), nullptr);
    int preferred = 0, minimum = 0, maximum = 0;
    ASSERT_TRUE (first.getToolbarItemSizes (37, false, preferred, minimum, maximum));
    EXPECT_EQ (preferred, CustomGenericToolbarItem::emptyWidth);
    EXPECT_EQ (minimum, 5);

    toolbar().RemoveAllCustomToolbarItems();
    EXPECT_EQ (toolbar().IndexOf (10001), -1);
    // Removing the items also sets the counter back, so the next control to be moved gets 10000
    // again.
    EXPECT_EQ (toolbar().itemFactory->nextModuleItemId, 10000);
}

// The panel frees the controls first, and then each item that goes lays out the others: the sanitizers watch this.
TEST_F (MovedControls, AnUnloadTakesTheirItemsAwayAndHidesTheToolbarUntilTheNextLoad)
{
    // The full list before the unload, compared at the end to show that ids and positions are the
    // same after a reload.
    const auto leading = ItemIds();
    gui().UnloadPlugin();
    EXPECT_FALSE (toolbar().isVisible());
    // The point lies within the 37 pixels that the toolbar took up before, so hitting the panel
    // there shows that the panel has moved up.
    EXPECT_EQ (gui().getComponentAt (10, 10), &panel()) << "the toolbar takes no room";

    for (const int id : { 10000, 10001 })
        EXPECT_EQ (toolbar().IndexOf (id), -1) << id;

    EXPECT_EQ (toolbar().itemFactory->nextModuleItemId, 10000);
    // An update between unload and load has to get by without any of the module's items.
    gui().UpdateToolbar();

    ASSERT_TRUE (panel().LoadExistingCodeRezFile());
    // The panel was loaded directly, so the interface is told in a call of its own, and the
    // toolbar is expected back after it.
    gui().OnSuccessfulCodeRezLoad();
    DeliverMessages();
    EXPECT_TRUE (toolbar().isVisible());
    EXPECT_EQ (ItemIds(), leading) << "the module's items come back with the same ids, after Help";
}

TEST_F (Toolbar, HelpOpensOnlyAWebPageThatTheStoreNames)
{
    const juce::String documentation ("https://www.tamselaudio.com/support");

    // Only addresses that start with http or https are passed on. An empty text, a path, another
    // scheme or a command line leads to the documentation instead.
    for (const auto& [helpAddress, expected] : std::vector<std::pair<juce::String, juce::String>> {
             { "https://example.test/nb-vex/help", "https://example.test/nb-vex/help" },
             { "http://example.test/help", "http://example.test/help" },
             { "", documentation },
             { "/bin/sh", documentation },
             { "file:///etc/passwd", documentation },
             { "javascript:alert(1)", documentation },
             { "xterm -e rm", documentation } })
    {
        auto product = juce::JSON::parse (R"({"id": 1000, "name": "NB-VEX", "type": "bundle"})");
        product.getDynamicObject()->setProperty ("help_url", helpAddress);
        // Every round updates the same product, so the address of the round before is replaced and
        // cannot satisfy the next check.
        PSInternet::get()->catalog.UpdateOneItemCatalog (product, false, nullptr);
        // Emptied each round, so that the comparison with a list of one also shows that the click
        // opened exactly one address.
        opened.clear();

        ClickItem (help);
        EXPECT_EQ (opened, juce::StringArray (expected)) << helpAddress;
    }
}

TEST_F (Toolbar, NewAsksFirstWhenTheSoundWasEditedAndTheUserWantsToBeAsked)
{
    prefs().bAskToSave = true;
    // A named preset makes the outcome visible: the name must stay while the question is open and
    // be gone after the answer.
    ASSERT_TRUE (Load (FactoryPresetFile ("Core/Pads/Glass").getFullPathName()));
    Edit (cutoff);

    ClickItem (newPreset);
    ASSERT_TRUE (gui().msgBox->IsOpen());
    EXPECT_EQ (manager().curPreset.displayName, "Glass") << "nothing changes before the answer";

    // "No" goes on without saving, so the new preset is blank and the edited mark is gone from
    // both the interface and the field.
    ASSERT_TRUE (ClickButton (gui(), "No"));
    DeliverMessages();
    EXPECT_TRUE (manager().curPreset.displayName.isEmpty());
    EXPECT_FALSE (gui().bPresetDirty);
    EXPECT_FALSE (ItemOf<ToolbarPresetDisplay> (presetDisplay).isModified);
}

namespace
{
/** A panel too narrow for the toolbar, which then keeps the items that don't fit behind its overflow button. */
class NarrowToolbar : public ToolbarFixture
{
protected:
    void SetUp() override
    {
        // Set before the base SetUp, as the panel builder reads the width while that call runs.
        panelWidth = 400;
        ToolbarFixture::SetUp();
    }

    juce::Button* OverflowButton() const
    {
        // Toolbar items are buttons too, so the cast leaves them out, and the parent check leaves
        // out buttons that sit inside an item. What remains is the toolbar's own button.
        return FindWidget<juce::Button> (toolbar(),
                                         [this] (juce::Button& b) {
                                             return b.getParentComponent() == &toolbar()
                                                    && dynamic_cast<juce::ToolbarItemComponent*> (&b) == nullptr;
                                         });
    }
};
}

TEST_F (NarrowToolbar, TheOverflowButtonListsTheHiddenItemsInsideTheInterfaceAndEachWorksFromThere)
{
    auto* overflow = OverflowButton();
    ASSERT_NE (overflow, nullptr);
    ASSERT_TRUE (overflow->isShowing());
    auto& cables = *panel().GetCableMgr();
    // Remembered first, since the item toggles the cables and the check needs the state before the
    // click.
    const bool cablesShown = cables.showingCables;

    // WaitUntil calls worked repeatedly. For the zoom item it also does the work: it gives false
    // until the menu lists 120%, then chooses it and returns that result, which ends the polling
    // on success.
    const struct
    {
        int id;
        std::function<bool()> worked;
    } hidden[] = {
        { help, [this] { return opened.size() == 1; } },
        { showHideCables, [&] { return cables.showingCables != cablesShown; } },
        { zoom, [] { return MenuItems().contains ("120%") && ChooseMenuItem ("120%"); } },
    };

    for (const auto& [id, worked] : hidden)
    {
        auto& item = ItemOf (id);
        // The item must start hidden, or the later wait would pass without the overflow list
        // having opened.
        ASSERT_FALSE (item.isVisible()) << id;

        Click (*overflow);
        ASSERT_TRUE (WaitUntil ([&] { return item.isShowing(); })) << id;
        EXPECT_EQ (item.getTopLevelComponent(), gui().getTopLevelComponent()) << id << ": in a window of its own";
        const juce::Component* list = &item;
        // Climbs from the item to the ancestor that sits directly in the interface, which is the
        // whole list with its frame.
        while (list->getParentComponent() != nullptr && list->getParentComponent() != &gui())
            list = list->getParentComponent();
        EXPECT_TRUE (gui().getLocalBounds().contains (list->getBounds())) << id;

        // Goes through all items but measures only those inside the open list; the ones still on
        // the toolbar are skipped.
        for (int i = 0; i < toolbar().getNumItems(); ++i)
            if (auto* listed = toolbar().getItemComponent (i); listed->isShowing() && list->isParentOf (listed))
            {
                const auto area = gui().getLocalArea (listed, listed->getLocalBounds());
                EXPECT_TRUE (list->getBounds().contains (area))
                    << listed->getItemId() << " cut off at " << area.toString();
            }

        Click (item);
        EXPECT_TRUE (WaitUntil (worked)) << id;

        // The list stays open for another item until the user closes it.
        EXPECT_TRUE (item.isShowing()) << id;
        // Closing the list hides the item again, which the next round relies on when it opens the
        // list anew.
        PressKey ("Escape");
        EXPECT_TRUE (WaitUntil ([&] { return ! item.isVisible(); })) << id << ": back behind the overflow button";
    }

    // The zoom chosen in the last round takes effect later, so the scale is waited for after the
    // loop.
    EXPECT_TRUE (WaitUntil ([this] { return std::abs (gui().GetScale() - 1.2f) < 0.001f; }));
}
