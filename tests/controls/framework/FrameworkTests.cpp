/*
 * Checks how on-screen controls behave when a module drives them through the host's calls: handles
 * and names, freeing, work deferred from other threads, mouse reports, presets, automation,
 * layouts, skins and shared pictures. Most tests start an instance through the fixture, add knobs
 * or probes to its panel, and compare what the module's object, the panel, the log or the painted
 * pixels then show. The instance must be started before a test adds controls itself; controls made
 * in buildPanel appear during Start, so pointers filled there are usable only afterwards. Two
 * picture tests need no instance and draw straight into images in memory.
 */
#include "InstanceTest.h"

#include "controls/framework/AutoParameter.h"
#include "controls/framework/DisplayControl.h"
#include "controls/framework/Picture.h"
#include "controls/framework/SVNCache.h"
#include "controls/values/PSKnob.h"

#include <controls/ModuleADSRGui.h>

using namespace juce::Colours;

namespace
{
// A control that draws nothing and instead records the areas it was asked to paint and the
// properties it was given, so a test can see which deferred actions arrived.
struct Probe : DisplayControl
{
    using DisplayControl::DisplayControl;

    void paint (juce::Graphics& g) override { painted.add (g.getClipBounds()); }
    void SetDoublePropertyValue (double value, const juce::String& property, bool, bool) override
    {
        properties[property] = value;
    }

    // Areas add up until a test clears them, so the list must be emptied after the first paint
    // before it can say anything about a later one.
    juce::RectangleList<int> painted;
    // Keyed by name: a second value for one property overwrites the first, while values for two
    // properties count as two entries.
    std::map<juce::String, double> properties;
};

class Controls : public InstanceTest
{
protected:
    Probe& AddProbe (ModuleComponent& object)
    {
        // The panel takes ownership of the probe. This has to come first, because the two lines
        // below find the control through the handle that the object holds once it is added.
        panel().AddModuleControl (std::make_unique<Probe> (&core()), &object);
        Place (object.handle, { 10, 10, 100, 100 });
        return ControlOf<Probe> (object);
    }
};

// Writes value changes and gesture marks into one list, so that a test can check their order as
// well as their number. Values become text, for example 0.2f as "0.2", to stand beside "begin" and
// "end".
struct ParameterLog : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float value) override { calls.push_back (juce::String (value).toStdString()); }
    void parameterGestureChanged (int, bool starting) override { calls.emplace_back (starting ? "begin" : "end"); }
    std::vector<std::string> calls;
};
}

TEST_F (Controls, AStaleHandleOrOneOfAnotherFamilyDoesNothing)
{
    Start();
    const auto stale = AddKnob ("Gone").handle;
    host().ModuleComponent_FreeComponent (stale);

    // Four handles that name no knob: one already freed, one of a living control of another kind,
    // and the lowest and highest numbers of the type. Setting a range on them must have no effect,
    // and reading from them must give 0.0.
    for (const auto handle :
         { stale, AddProbe (Keep<ModuleComponent>()).GetID(), Handle (0), std::numeric_limits<Handle>::max() })
    {
        host().ModuleKnob_SetKnobRange (handle, 5.0, 6.0, 5.0, false, 0);
        EXPECT_EQ (host().ModuleKnob_GetProportionOfLengthToValue (handle, 1.0), 0.0);
    }

    EXPECT_EQ (panel().GetPSComponentByName ("Gone"), nullptr);

    // One family's operation on its own kind and on another kind, turn by turn, as a module moves them.
    const auto knob = AddKnob ("Kept").handle, probe = AddProbe (Keep<ModuleComponent>()).GetID();

    for (int turn = 0; turn < 2; ++turn)
        for (const auto& [handle, proportion] : { std::pair (knob, 6.0), { probe, 0.0 } })
        {
            host().ModuleKnob_SetKnobRange (handle, 5.0, 6.0, 5.0, false, 0);
            EXPECT_EQ (host().ModuleKnob_GetProportionOfLengthToValue (handle, 1.0), proportion) << turn;
        }
}

TEST_F (Controls, LookUpsFollowNewHandlesAndNamesAndControllerIdsStayDense)
{
    Start();
    // The last name is a single byte 0xe9, as a module may pass it. The control has to hold the
    // same letter as proper Unicode text, which the UTF-8 form C3 A9 below confirms.
    auto &first = AddKnob ("A"), &second = AddKnob ("B"), &third = AddKnob ("Caf\xe9");
    const auto freed = first.handle;
    auto& moved = ControlOf<PSComponent> (third);
    EXPECT_EQ (moved.GetName(), juce::String::fromUTF8 ("Caf\xc3\xa9"));

    host().ModuleComponent_FreeComponent (freed);
    // Takes over the number of the freed knob, so handle order no longer follows the order of
    // creation. The module's object must learn the new number too, since its later calls pass that
    // handle.
    moved.SetID (freed, true);
    // Two living knobs are now called "B". The look-up by name settles this by the lower handle,
    // which the renamed knob has just received, so an index built before the change would still
    // return the older one.
    moved.SetName ("B");

    EXPECT_EQ (third.handle, freed);
    EXPECT_EQ (panel().GetPSComponent (freed), &moved);
    EXPECT_EQ (panel().GetPSComponentByName ("B"), &moved) << "it now has the lower handle";
    // Freeing "A" released controller id 0. The second knob keeps its 1 instead of moving down,
    // and the next new knob fills the gap at 0.
    EXPECT_EQ (ControlOf<PSComponent> (second).GetControllerID(), 1);
    EXPECT_EQ (ControlOf<PSComponent> (AddKnob ("D")).GetControllerID(), 0);
}

TEST_F (Controls, AControlCanBeFreedFromItsOwnCallbackAndUnderAnotherThreadsHands)
{
    Start();
    auto& knob = AddKnob ("Fragile");
    // The control is destroyed while its own drag handling is still on the call stack. The
    // module's object outlives it, so the reference captured here stays good.
    knob.onValueChanged = [&] { host().ModuleComponent_FreeComponent (knob.handle); };
    Drag (ControlOf (knob), { 0, -50 });
    // One value is all that arrives, although a drag can report several, as the plug-in test below
    // shows with 0.2 and 0.4: the control is gone before the rest of the movement.
    EXPECT_THAT (knob.calls.Take(), ElementsAre ("value 0.1"));

    // Declared before the thread so that it is destroyed after it: the jthread's destructor asks
    // for a stop and joins while the handle still exists.
    std::atomic<Handle> current { 0 };
    std::jthread audio (
        [&] (std::stop_token stop)
        {
            // What Use returns lives until RestoreValue has finished, so the control can't vanish
            // between look-up and call. It tests false when the handle names no control, as with
            // the 0 at the start or a handle that was freed a moment ago.
            while (! stop.stop_requested())
                if (auto control = panel().Use (current))
                    control->RestoreValue (0.5);
        });

    for (int i = 0; i < 30; ++i)
    {
        // A fresh object for each turn, destroyed at the end of it. Freeing must therefore leave
        // no call on the other thread that could still reach this object.
        auto object = std::make_unique<Recording<ModuleKnob>> ("Busy");
        current = host().ModuleKnob_CreateKnobGUIObject (object.get(), 0.0, 1.0, 0.0);
        // Proves that the other thread has found this control, so the free on the next line falls
        // in the midst of its repeated calls and not before them.
        ASSERT_TRUE (WaitUntil ([&] { return object->value == 0.5; }));
        host().ModuleComponent_FreeComponent (current);
    }

    EXPECT_EQ (panel().GetNumControls(), 0);
}

TEST_F (Controls, DeferredActionsReplaceOnlyTheirOwnKindAndRepaintAreasJoin)
{
    Start();
    auto& probe = AddProbe (Keep<ModuleComponent>());
    auto& hidden = AddProbe (Keep<ModuleComponent>());
    // Moves the second probe clear of the first, which covers 10 to 110 in both directions, so
    // that hiding or moving it can't cause a repaint of the first.
    hidden.setTopLeftPosition (400, 10);
    // The first paint covers the whole control and would satisfy the area check below by itself.
    // It is forced out, awaited and cleared before the real work begins.
    window->getPeer()->performAnyPendingRepaintsNow();
    ASSERT_TRUE (WaitUntil ([&] { return ! probe.painted.isEmpty(); }));
    probe.painted.clear();

    OnOtherThread (
        [&]
        {
            // The later position replaces this one, though two actions of other kinds stand
            // between them. Those two must survive: the control ends at 300, 300, hidden and
            // disabled.
            hidden.SetPosition (1, 1);
            hidden.SetVisible (false);
            hidden.SetEnabled (false);
            hidden.SetPosition (300, 300);
            // Two waiting repaints merge into the smallest rectangle around both: 0, 0, 5, 5 and
            // 20, 20, 5, 5 give 0, 0, 25, 25. If the second replaced the first, the upper left
            // corner would stay unpainted.
            probe.thread_safe_repaint ({ 0, 0, 5, 5 });
            probe.thread_safe_repaint ({ 20, 20, 5, 5 });
            // Same kind of action but different property names, so neither may replace the other
            // and the probe ends with two entries.
            probe.thread_safe_SetDoublePropertyValue (1.0, "x", false, false);
            probe.thread_safe_SetDoublePropertyValue (2.0, "y", false, false);
        });

    ASSERT_TRUE (WaitUntil ([&] { return ! hidden.isVisible() && ! probe.painted.isEmpty(); }));
    EXPECT_EQ (hidden.getPosition(), juce::Point (300, 300));
    EXPECT_FALSE (hidden.isEnabled());
    EXPECT_TRUE (probe.painted.containsRectangle ({ 0, 0, 25, 25 }));
    EXPECT_EQ (probe.properties.size(), 2u);
}

TEST_F (Controls, TheModuleHearsTheMouseWhenItAsksAndCtrlIsCommand)
{
    Start();
    auto& object = NewObject<ModuleComponent> ("Pad");
    const Spot spot (AddProbe (object), { 5, 7 });
    // A module that has not asked for mouse reports must hear nothing, not even the movement to
    // the spot.
    Click (spot);
    EXPECT_THAT (object.calls.Take(), IsEmpty());

    host().ModuleComponent_SetWantsMouseNotifications (object.handle, true);
    Click (spot, MouseButton::middle);
    Click (spot, MouseButton::right);
    // Holds the key until the end of the test, so the three clicks that follow carry it, including
    // those on the disabled control.
    const HeldKey ctrl ("Control_L");
    Click (spot);
    host().ModuleComponent_SetEnabled (object.handle, false);
    Click (spot);
    host().ModuleComponent_SendMouseNotificationsWhenDisabled (object.handle, true);
    Click (spot);

    auto calls = object.calls.Take();
    // How many moves are reported depends on the pointer's way to the spot, so they are dropped to
    // leave a list that can be compared exactly.
    std::erase_if (calls, [] (const auto& call) { return call.starts_with ("move"); });
    // Five clicks give five calls: one popup pair for the middle and right buttons together, one
    // pair for the left button with the key held, and a single "down" for the two clicks on the
    // disabled control.
    EXPECT_THAT (calls,
                 ElementsAre ("popup down 5 7 32", "popup up 5 7 32", "down 5 7 24", "up 5 7 24", "down 5 7 24"));
}

TEST_F (Controls, APresetTreeRestoresValuesBetweenTwoMessagesAndDefaultsWhatItLacks)
{
    Recording<ModuleKnob>*kept = nullptr, *missing = nullptr;
    // Start runs this function to fill the panel, so both pointers are null until then.
    buildPanel = [&] { kept = &AddKnob ("Kept"), missing = &AddKnob ("Missing"), AddKnob (""); };
    Start();

    ControlOf<PSComponent> (*kept).RestoreValue (0.25);
    juce::ValueTree tree ("pd");
    panel().SaveToPresetTree (tree);
    // Makes the tree look like a preset saved by a panel without this knob.
    tree.removeProperty ("Missing", nullptr);

    // Both values are moved away from what the load should produce, so 0.25 and 0.0 can come only
    // from the load itself.
    ControlOf<PSComponent> (*kept).RestoreValue (1.0);
    ControlOf<PSComponent> (*missing).RestoreValue (1.0);
    // Throws away codes gathered while starting and setting values, so that the check at the end
    // sees just the two that surround the load.
    instrument().TakeCodes();
    panel().LoadFromPresetTree (tree);

    EXPECT_EQ (kept->value, 0.25);
    EXPECT_EQ (missing->value, 0.0);
    EXPECT_THAT (instrument().TakeCodes(), ElementsAre (23, 24));
}

TEST_F (Controls, InAPlugInADragIsOneGestureAndAutomationMovesTheKnobWithoutAnEcho)
{
    Recording<ModuleKnob>* knob = nullptr;
    // Runs again on the second Start and points the variable at the new panel's knob, as the one
    // from the first turn belongs to the earlier panel.
    buildPanel = [&] { knob = &AddKnob ("Cutoff"); };

    for (const auto kind : { HostKind::standalone, HostKind::plugIn })
    {
        hostKind = kind;
        Start();
        auto& parameter = *processor->GetAutoParameter (0);
        ParameterLog log;
        parameter.addListener (&log);

        Drag (ControlOf (*knob), { 0, -100 });
        // Sets the value as a host does, from a thread that is not the interface's. In JUCE,
        // setValue itself does not call the listeners, so a 0.75 in the log could come only from
        // the knob sending it back.
        OnOtherThread ([&] { parameter.setValue (0.75f); });
        EXPECT_EQ (knob->value, 0.75);
        // Runs the waiting interface work now, so that an echo caused by updating the knob on
        // screen would reach the log before it is compared.
        gui().updateQueue.RunActions();

        EXPECT_EQ (parameter.getName (100), "Cutoff");
        // As a plug-in, the drag is one begin and one end around its values. Standing alone, the
        // knob moves just the same but the listener hears nothing.
        EXPECT_EQ (log.calls, (kind == HostKind::plugIn ? std::vector<std::string> { "begin", "0.2", "0.4", "end" }
                                                        : std::vector<std::string>()));
        // The log dies at the end of this turn, and the parameter holds a bare pointer to it.
        parameter.removeListener (&log);
    }
}

TEST_F (Controls, ALayoutPlacesItsControlsHidesTheOthersAndSizesTheEditor)
{
    Start();
    auto &both = AddKnob ("Both"), &extra = AddKnob ("Extra");
    host().PSModule_AddLayout ("Small", 300, 200);
    host().PSModule_AddLayout ("Large", 900, 500);
    host().ModuleComponent_SetLayoutBounds (both.handle, "Small", 1, 2, 30, 30);
    host().ModuleComponent_SetLayoutBounds (both.handle, "Large", 5, 6, 90, 90);
    // This knob has bounds in the large layout only, which is what makes the small one hide it and
    // the large one bring it back.
    host().ModuleComponent_SetLayoutBounds (extra.handle, "Large", 200, 6, 90, 90);

    host().PSModule_ShowLayout ("Small");
    EXPECT_EQ (ControlOf (both).getBounds(), juce::Rectangle (1, 2, 30, 30));
    EXPECT_FALSE (ControlOf (extra).isVisible());
    EXPECT_EQ (editor().getWidth(), 300);

    // The freed knob had bounds in both layouts. Showing the large one afterwards must pass over
    // it and still place the other knob and size the editor.
    host().ModuleComponent_FreeComponent (both.handle);
    host().PSModule_ShowLayout ("Large");
    EXPECT_TRUE (ControlOf (extra).isVisible());
    EXPECT_EQ (editor().getWidth(), 900);
}

TEST_F (Controls, KnobsAndInstancesShareOnePictureAndGiveEveryUseBack)
{
    const auto id = packer.AddResource ("image", "face", Png (60, 60, red));
    packer.AddSkin ("knob", "plain", R"(<skin><knobBack><normal image="face"/></knobBack></skin>)");
    InstallModule();

    // Two turns, so that either instance is once the first to stop. The picture must not depend on
    // the instance that happened to load it.
    for (const bool firstGoesFirst : { true, false })
    {
        Instance second;

        // The cast gives both elements one type, which the braced list needs, since the fixture's
        // own pointer is of a derived class.
        for (auto* instance : { static_cast<Instance*> (this), &second })
        {
            instance->StartAsInstalled();
            instance->host().ModuleComponent_SetSkin (instance->AddKnob ("A").handle, "plain");
        }

        // Compares the drawings themselves and not their pixels: both knobs must hold the very
        // same one.
        EXPECT_EQ (ControlNamed<PSKnob> ("A").knobBack.GetDrawing (StateImage::normal),
                   second.ControlNamed<PSKnob> ("A").knobBack.GetDrawing (StateImage::normal));

        auto& survivor = firstGoesFirst ? second : *this;
        (firstGoesFirst ? *this : second).Stop();
        // Read after the other instance has stopped, so a picture released too early would be
        // missing here.
        EXPECT_EQ (PixelOf (survivor.ControlNamed ("A"), 30, 30), red);

        survivor.gui().DoMsgBox ("id", "Title", "Text", SafeMsgDialog::infoIcon);
        EXPECT_NE (PixelOf (survivor.gui(), 50, 280), PixelOf (survivor.panel(), 50, 280)) << "a modal box still dims";

        survivor.Stop();
        // With both instances stopped, the last use has been given back and the resource can no
        // longer be found. A use leaked in the first turn would already fail here.
        EXPECT_EQ (ResourceManager::FindResource (id, false), nullptr);
    }
}

TEST_F (Controls, AStateImageChoosesItsSetBySizeAndDarkensAMissingDisabledState)
{
    packer.AddResource ("image", "large", Png (80, 80, red));
    packer.AddResource ("image", "small", Png (20, 20, blue));
    packer.AddSkin ("any", "skin", R"(<skin><face><normal image="large" imageLow="small"/></face></skin>)");
    Start();

    SkinObj skin;
    StateImage image;
    ASSERT_TRUE (skin.LoadSkin (panel().GetRezID ("skin", "any")) && image.Load (skin, "face"));

    // The skin has a normal picture in two sizes and no other state. At 20 pixels the small blue
    // one is chosen and also serves for hover; at 40 the large red one is. Disabled is made from
    // the normal picture by darkening: red falls from 255 to 180, which is 0xb4, with one step
    // allowed for rounding.
    for (const auto& [size, state, colour] : { std::tuple (20, StateImage::hover, blue),
                                               { 40, StateImage::normal, red },
                                               { 40, StateImage::disabled, juce::Colour (0xffb40000) } })
    {
        juce::Image canvas (juce::Image::ARGB, size, size, true);
        juce::Graphics g (canvas);
        image.PaintInto (g, state, canvas.getBounds());
        EXPECT_EQ (canvas.getPixelAt (10, 10).getBlue(), colour.getBlue());
        EXPECT_NEAR (canvas.getPixelAt (10, 10).getRed(), colour.getRed(), 1);
    }
}

TEST (Pictures, VectorArtDrawnFromARasterCopyIsWhollyOpaqueInAContextOfAnyOpacity)
{
    static constexpr std::string_view square =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20"><rect width="20" height="20" fill="#ff0000"/></svg>)";
    StateImage image;
    image.keepsRasterCopy = true;
    ASSERT_TRUE (StateImage::LoadImageFromCache (image.GetDrawing (StateImage::normal), square.data(),
                                                 (int) square.size(), true));

    for (const float opacity : { 1.0f, 0.5f })
    {
        juce::Image canvas (juce::Image::ARGB, 30, 20, true);
        juce::Graphics g (canvas);
        // The picture must ignore this opacity and yet leave it in force. The pixel at 25, 5 lies
        // outside the 20 wide picture and is filled afterwards, so its alpha shows what the
        // context still holds.
        g.setOpacity (opacity);
        image.PaintInto (g, StateImage::normal, { 20, 20 });
        g.fillRect (25, 5, 1, 1);

        EXPECT_EQ (canvas.getPixelAt (10, 10), juce::Colours::red) << opacity;
        EXPECT_EQ (canvas.getPixelAt (25, 5).getAlpha(), juce::Colours::black.withAlpha (opacity).getAlpha())
            << "the context's own opacity is left as it was";
    }
}

TEST_F (Controls, ASkinThatLeavesAControlUndrawnIsLoggedWithTheControlTheSkinAndWhatIsMissing)
{
    packer.AddResource ("image", "dot", Png (10, 10, red));
    packer.AddSkin ("knob", "fine", R"(<skin><knobBack><normal image="dot"/></knobBack></skin>)");
    packer.AddSkin ("knob", "misspelt", R"(<skin><knobBak><normal image="dot"/></knobBak></skin>)");
    packer.AddSkin ("knob", "hollow", R"(<skin><knobBack><normal image="nowhere"/></knobBack></skin>)");
    // A sound skin under the wrong type: asked for by a knob, it counts as absent, because a skin
    // is looked up by type and name together.
    packer.AddSkin ("toggle", "elsewhere", R"(<skin><buttonDown><normal image="dot"/></buttonDown></skin>)");
    packer.AddSkin ("dial-ring", "ringFine", R"(<skin><dialOff><normal image="dot"/></dialOff></skin>)");
    packer.AddSkin ("dial-ring", "ringMisspelt", R"(<skin><dialOf><normal image="dot"/></dialOf></skin>)");
    packer.AddSkin ("dial-ring", "ringHollow", R"(<skin><dialOn><normal image="nowhere"/></dialOn></skin>)");
    Start();

    // A knob's ring has a skin of its own, of another type.
    const auto knobWith = [&] (auto setSkin)
    {
        // The method pointer is captured by value because this inner function outlives the call
        // that received it. The method decides whether the knob's own skin or its ring's skin is
        // set.
        return [&, setSkin] (const char* control, const char* skinName)
        {
            const auto handle = AddKnob (control).handle;
            (host().*setSkin) (handle, skinName);
            return handle;
        };
    };
    const auto skinOf = knobWith (&PSHost::ModuleComponent_SetSkin);
    const auto ringOf = knobWith (&PSHost::ModuleKnob_SetRingSkin);

    skinOf ("Good", "fine");
    skinOf ("Absent", "elsewhere");
    const auto misspelt = skinOf ("Misspelt", "misspelt");
    skinOf ("Hollow", "hollow");

    ringOf ("RingGood", "ringFine");
    // "fine" exists, but as a skin for a knob, so the look-up for a ring must fail and name the
    // type it searched.
    ringOf ("RingAbsent", "fine");
    const auto ringMisspelt = ringOf ("RingMisspelt", "ringMisspelt");
    ringOf ("RingHollow", "ringHollow");

    // A skin found by id, which a module may get wrong too.
    const auto envelope = host().ModuleADSRGui_CreateADSRObject (&NewObject<ModuleADSRGui> ("Envelope"));
    host().ModuleADSRGui_SetNodeSkin (envelope, "0123456789abcdef0123456789abcdef");

    const auto log = LogText();
    EXPECT_TRUE (
        log.contains (R"(knob "Absent" has no skin, as the resources have no skin "elsewhere" of the type "knob")"))
        << log;
    EXPECT_TRUE (log.contains (R"(knob "Misspelt" with the skin "misspelt" leaves out the section "knobBak")")) << log;
    EXPECT_TRUE (log.contains (R"(knob "Hollow" with the skin "hollow" draws nothing for "knobBack/normal")")) << log;
    EXPECT_TRUE (log.contains (R"(control "Envelope" has no picture, as the resources have no skin with the id )"
                               "0123456789abcdef0123456789abcdef"))
        << log;
    // A skin that draws properly must leave no line, or the log would bury the real reports.
    EXPECT_FALSE (log.contains (R"(knob "Good")")) << log;
    EXPECT_TRUE (log.contains (
        R"(knob "RingAbsent" has no ring skin, as the resources have no skin "fine" of the type "dial-ring")"))
        << log;
    EXPECT_TRUE (
        log.contains (R"(knob "RingMisspelt" with the ring skin "ringMisspelt" leaves out the section "dialOf")"))
        << log;
    EXPECT_TRUE (
        log.contains (R"(knob "RingHollow" with the ring skin "ringHollow" draws nothing for "dialOn/normal")"))
        << log;
    EXPECT_FALSE (log.contains (R"(knob "RingGood")")) << log;

    // Hiding and showing reload the skin, but it is reported once.
    host().ModuleComponent_SetVisible (misspelt, false);
    host().ModuleComponent_SetVisible (misspelt, true);
    const auto after = LogText();
    // Counts by length: taking out the quoted word, 9 characters with its quotes, shortens the
    // text by 9 if it occurs once and by 18 if it was reported twice.
    EXPECT_EQ (after.length() - after.replace (R"("knobBak")", "").length(), 9) << after;

    // Setting the same ring skin again reports it once as well.
    host().ModuleKnob_SetRingSkin (ringMisspelt, "ringMisspelt");
    const auto again = LogText();
    // The same count for a quoted word of 8 characters.
    EXPECT_EQ (again.length() - again.replace (R"("dialOf")", "").length(), 8) << again;
}

TEST (Pictures, APicturePaintsAsItsDrawingDoesAtAnyTurnScalePivotAndClip)
{
    // Vector art with strokes without fills, fills without strokes, a shape with both, shapes in one place and shapes
    // apart, a gradient, groups within groups, a hidden part, a transform and a part far out; and a picture of pixels.
    const std::vector<std::string> drawings {
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 28 28">
             <circle cx="14" cy="14" r="12" fill="none" stroke="#c747b2" stroke-width="2"/>
             <path d="M6 14l4-6 8 12 4-6" fill="none" stroke="#35d0c5" stroke-width="2" stroke-linejoin="round"/>
           </svg>)svg",
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="3 2 30 20">
             <defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">
               <stop offset="0" stop-color="#ff0000"/><stop offset="1" stop-color="#0000ff" stop-opacity="0.5"/>
             </linearGradient></defs>
             <rect x="4" y="3" width="20" height="12" rx="3" fill="url(#g)"/>
             <g><g><ellipse cx="20" cy="12" rx="8" ry="5" fill="#00ff0080" stroke="#000" stroke-width="0.5"/></g></g>
             <rect x="6" y="6" width="4" height="4" fill="#fff" visibility="hidden"/>
           </svg>)svg",
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 28 28">
             <rect x="4.5" y="4.5" width="9" height="9" fill="#ff0000" stroke="#00ff00" stroke-width="1.5"/>
             <rect x="4.5" y="4.5" width="9" height="9" fill="#0000ff80"/>
             <g><rect x="14.3" y="12.6" width="10" height="7" fill="#ffff00" stroke="#ff00ff"/></g>
             <rect x="4.5" y="4.5" width="9" height="9" fill="none" stroke="#00ffff" stroke-width="1.5"/>
           </svg>)svg",
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">
             <g transform="rotate(20 8 8) translate(1 0)"><path d="M2 2h10v3H5v9H2z" fill="#123456"/></g>
             <g opacity="0.5"><circle cx="11" cy="11" r="4" fill="#ff8800"/></g>
           </svg>)svg",
        // Beyond what the whole-pixel bounds of the drawing's parts can hold.
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 28 28">
             <rect x="-10000000000" y="-10000000000" width="20000000000" height="20000000000" fill="#ff0000"/>
             <rect x="4" y="4" width="4" height="4" fill="#0000ff"/>
           </svg>)svg",
    };

    // The context as a window's frame gives it to a control: moved to the control, maybe scaled, clipped to a few
    // rectangles or to a shape, with a fill of its own that the drawing must neither use nor change.
    struct Context
    {
        const char* name;
        // Where the control's own zero point falls in the image; a negative part puts some of the
        // control outside it.
        juce::Point<int> origin;
        float scale;
        // Called after origin and scale are set, so its shapes are in the control's coordinates
        // and move and grow with it.
        std::function<void (juce::Graphics&)> clip;
    };

    const std::vector<Context> contexts {
        { "whole", {}, 1.0f, [] (juce::Graphics&) {} },
        { "moved and scaled", { 7, -5 }, 1.5f, [] (juce::Graphics&) {} },
        { "rectangles",
          { 3, 2 },
          1.0f,
          [] (juce::Graphics& g)
          {
              juce::RectangleList<int> parts ({ 0, 0, 30, 70 });
              parts.add ({ 36, 10, 40, 25 });
              parts.add ({ 36, 50, 12, 12 });
              g.reduceClipRegion (parts);
          } },
        { "a cut through the middle",
          {},
          1.0f,
          [] (juce::Graphics& g) {
              g.excludeClipRegion ({ 20, 0, 9, 80 });
          } },
        { "a shape",
          { -2, 4 },
          1.0f,
          [] (juce::Graphics& g)
          {
              juce::Path shape;
              shape.addEllipse (6.5f, 3.25f, 60.0f, 50.0f);
              g.reduceClipRegion (shape);
          } },
    };

    // Paints one drawing under one context into a fresh clear image. The picture and its reference
    // both go through here, so a difference between two results can come only from the drawing.
    const auto paint = [] (const Context& context, const std::function<void (juce::Graphics&)>& draw)
    {
        juce::Image image (juce::Image::ARGB, 80, 80, true);
        juce::Graphics g (image);
        g.setOrigin (context.origin);
        g.addTransform (juce::AffineTransform::scale (context.scale));
        context.clip (g);
        // An unusual colour at half opacity: if a drawing picked up the context's fill, its pixels
        // would differ from the reference.
        g.setColour (juce::Colour (0x40123456));
        g.setOpacity (0.5f);
        draw (g);
        // Uses the context's fill after the drawing. Where the clip leaves this strip in view, it
        // shows whether the drawing changed the fill or failed to restore the state.
        g.fillRect (0, 60, 80, 20);
        return image;
    };

    // Each picture with the drawing that it must paint as: its drawable's own, or the picture's pixels at full opacity.
    struct Subject
    {
        std::string name;
        Picture::Ptr picture;
        std::function<void (juce::Graphics&, const juce::AffineTransform&)> draw;
    };

    std::vector<Subject> subjects;

    for (const auto& text : drawings)
    {
        // Parsed apart from the picture, so the reference shares nothing with what is tested. It
        // is a shared pointer because a std::function must be copyable, and the copies keep the
        // drawing alive.
        const std::shared_ptr<const juce::Drawable> drawing = SVNCache::Parse (text.data(), (int) text.size());
        ASSERT_TRUE (drawing != nullptr);
        subjects.push_back ({ text, Picture::FromData (text.data(), (int) text.size()),
                              [drawing] (juce::Graphics& g, const juce::AffineTransform& turn)
                              { drawing->draw (g, 1.0f, turn); } });
    }

    // Partly clear, with a gradient that fades to half alpha, so that errors in blending and at
    // the edges show as well as errors in position.
    juce::Image pixels (juce::Image::ARGB, 28, 28, true);
    {
        // The inner block ends the drawing context before the image is handed on.
        juce::Graphics g (pixels);
        g.setGradientFill (juce::ColourGradient (red, 0.0f, 0.0f, juce::Colour (0x800000ff), 28.0f, 20.0f, false));
        g.fillEllipse (2.0f, 4.0f, 24.0f, 18.0f);
    }
    subjects.push_back ({ "pixels", Picture::FromImage (pixels),
                          [pixels] (juce::Graphics& g, const juce::AffineTransform& turn)
                          {
                              // Full opacity is needed here because the context stands at 0.5. The
                              // saved state puts that back for the strip that is filled
                              // afterwards.
                              const juce::Graphics::ScopedSaveState saved (g);
                              g.setOpacity (1.0f);
                              g.drawImageTransformed (pixels, turn);
                          } });

    for (const auto& subject : subjects)
    {
        ASSERT_TRUE (subject.picture != nullptr) << subject.name;

        // Six subjects, five contexts, three scales, two pivots and sixteen angles make 2880
        // comparisons. The angles run from -0.8202 to 5.3313 radians and include the upright
        // position at step 0.
        for (const auto& context : contexts)
            for (const auto scale : { 1.0f, 1.25f, 2.0f })
                for (const auto pivot : { juce::Point (14.0f, 14.0f), juce::Point (3.3f, 21.7f) })
                    for (int step = -2; step < 14; ++step)
                    {
                        const auto radians = 0.4101f * (float) step;
                        // The pivot is given in the drawing's own units, so it is multiplied by
                        // the scale that was applied first: at 2.0 the point 14, 14 becomes 28, 28
                        // and stays the middle of a 28 wide drawing. The shift by 3.5 sets the
                        // result off the whole pixels.
                        const auto turn = juce::AffineTransform::scale (scale)
                                              .rotated (radians, pivot.x * scale, pivot.y * scale)
                                              .translated (3.5f, 2.0f);
                        const auto painted =
                            paint (context, [&] (juce::Graphics& g) { subject.picture->Draw (g, turn); });
                        const auto drawn = paint (context, [&] (juce::Graphics& g) { subject.draw (g, turn); });
                        // Stops at the first difference, so that one fault doesn't fill the output
                        // with hundreds of messages. The text names the combination needed to
                        // repeat it.
                        ASSERT_TRUE (SamePixels (painted, drawn))
                            << subject.name << " in " << context.name << " at " << scale << " turned " << radians
                            << " about " << pivot.x << ", " << pivot.y;
                    }
    }
}
