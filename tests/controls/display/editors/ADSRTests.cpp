/*
 * Checks an envelope editor by the pixel positions of its stage ends, by the edits it sends to the
 * module and by the marker that runs along its line. Setters change the line silently, while drags
 * and undo steps send edits, which the fixture collects through the instrument's message hook. The
 * object outlives the editor, so a test can free the control and call Create again. The last test
 * uses the demo instrument instead and listens to the effect.
 */
#include "InstanceTest.h"

#include "controls/display/editors/PSGuiADSREnvelope.h"

#include <controls/ModuleADSRGui.h>

using Point = juce::Point<int>;

namespace
{
/** With its nodes of 10 pixels, the editor has 400 by 100 for the line. */
class ADSREditors : public InstanceTest
{
protected:
    void SetUp() override
    {
        packer.AddResource ("image", "dot", Png (10, 10, juce::Colours::white));
        packer.AddSkin ("envelope", "node", R"(<skin><node><normal image="dot"/></node></skin>)");
        Start();

        // The hook needs the running instrument, so it is set after Start, and it keeps only the
        // edits of this fixture's object.
        instrument().onMessage = [this] (const RecordingModule::Message& message, void* data)
        {
            if (message.code == ModuleNotifications::adsrEdited && message.control == &object)
                edits.push_back (*static_cast<ModuleADSREdit*> (data));

            return 0;
        };

        Create();
    }

    void Create()
    {
        const auto skin = packer.GetID ("node").toDashedString();
        handle = host().ModuleADSRGui_CreateADSRObject (&object);
        Place (handle, { 20, 20, 410, 110 });
        host().ModuleADSRGui_SetNodeSkin (handle, skin.toRawUTF8());
        host().ModuleADSRGui_SetAnimationSkin (handle, skin.toRawUTF8());
        host().ModuleADSRGui_SetEditable (handle, true);
    }

    PSGuiEnvelope& envelope() { return ControlOf<PSGuiEnvelope> (object); }
    Point EndOf (int stage) { return envelope().GetSegment (stage)->end.roundToInt(); }
    Spot NodeOf (int stage) { return { envelope(), EndOf (stage) }; }

    Recording<ModuleADSRGui>& object = NewObject<ModuleADSRGui> ("Envelope");
    Handle handle = 0;
    std::vector<ModuleADSREdit> edits;
};
}

TEST_F (ADSREditors, ValuesRangesAndSkewsDecideTheLineWithoutTellingTheModule)
{
    // Each stage is up to 100 pixels wide, behind a margin of 5. All four values start at 0.5:
    // attack ends at 5 + 50, decay 50 further on and halfway down, sustain takes a fixed 100, and
    // release adds 50.
    const auto ends = [this] { return std::array { EndOf (0), EndOf (1), EndOf (2), EndOf (3) }; };
    EXPECT_THAT (ends(), ElementsAre (Point (55, 5), Point (105, 55), Point (205, 55), Point (255, 105)));

    // Skew 2 turns 0.5 into 0.25, so attack ends at 30. Decay is 0.5 of 5, or 10 pixels. Sustain
    // 25 of 100 lies at 105 - 25 = 80. Release 9 exceeds its range and stops at the full 100
    // pixels.
    host().ModuleADSRGui_SetAttackSkew (handle, 2.0);
    host().ModuleADSRGui_SetDecayRange (handle, 0.0, 5.0);
    host().ModuleADSRGui_SetSustainRange (handle, 0.0, 100.0);
    host().ModuleADSRGui_SetSustain (handle, 25.0);
    host().ModuleADSRGui_SetRelease (handle, 9.0);
    EXPECT_THAT (ends(), ElementsAre (Point (30, 5), Point (40, 80), Point (140, 80), Point (240, 105)));

    host().ModuleADSRGui_SetSegmentColor (handle, 255, 0, 0, 255);
    host().ModuleADSRGui_SetSegmentThickness (handle, 3.0f);
    EXPECT_EQ (PixelOf (envelope(), 90, 80), juce::Colours::red);

    host().ModuleADSRGui_SetDecayRange (handle, 1.0, 1.0);
    EXPECT_EQ (EndOf (2), Point (130, 5)) << "a stage without a range is skipped";
    EXPECT_THAT (edits, IsEmpty());
}

TEST_F (ADSREditors, ADragStreamsItsValuesAndIsOneUndoStepThatOutlivesTheEditor)
{
    Click (NodeOf (1));
    EXPECT_THAT (edits, IsEmpty());

    // 200 pixels would add 2.0 to decay, which stops at 1.0; 30 pixels up raise sustain from 0.5
    // to 0.8. Several edits are streamed, but only one is marked finished.
    Drag (NodeOf (1), { 200, -30 });
    ASSERT_GE (edits.size(), 2u);
    EXPECT_EQ (std::count_if (edits.begin(), edits.end(), [] (auto& edit) { return edit.finished; }), 1);
    EXPECT_THAT (edits.back(), testing::FieldsAre (0.5, 1.0, testing::DoubleEq (0.8), 0.5, true));
    EXPECT_THAT ((std::array { object.attack, object.decay, object.sustain, object.release }),
                 ElementsAre (0.5, 1.0, testing::DoubleEq (0.8), 0.5));
    EXPECT_EQ (EndOf (2).y, 25);
    EXPECT_EQ (gui().undoManager.getUndoDescriptions(), juce::StringArray ("Adjust Envelope"));

    gui().undoManager.undo();
    EXPECT_THAT (edits.back(), testing::FieldsAre (0.5, 0.5, 0.5, 0.5, true));

    // The undo step must not hold on to the freed control: redo has to reach the new editor of the
    // same object.
    host().ModuleComponent_FreeComponent (handle);
    Create();
    gui().undoManager.redo();
    EXPECT_EQ (EndOf (1), Point (155, 25));
}

TEST_F (ADSREditors, ANodeStaysUnderThePointerWhenSkewedAndZoomed)
{
    host().ModuleADSRGui_SetAttackSkew (handle, 2.0);
    host().ModuleADSRGui_SetAttack (handle, 0.5);
    gui().SetZoom (0.5, false);
    ASSERT_TRUE (WaitUntil ([&] { return gui().GetScale() < 0.51f; }));

    // At half scale 20 screen pixels are 40 in the editor, so the node goes from 30 to 70. The
    // vertical part has no effect on the attack node.
    Drag (NodeOf (0), { 20, 20 });
    EXPECT_EQ (EndOf (0), Point (70, 5));
}

TEST_F (ADSREditors, TheMarkerFollowsTheLineFromAnotherThreadWithoutAllocating)
{
    const auto marker = [this] { return FindWidget<AnimationProgressMarker> (envelope()); };

    OnOtherThread (
        [&]
        {
            host().ModuleADSRGui_SetAnimationPosition (handle, true, 0, 0.1);
            EXPECT_EQ (CountAllocations ([&] { host().ModuleADSRGui_SetAnimationPosition (handle, true, 3, 0.5); }), 0);
        });

    EXPECT_EQ (marker(), nullptr);
    ASSERT_TRUE (WaitUntil (marker));
    // Halfway along the release, from (205, 55) to (255, 105). The marker appears only once the
    // waiting thread has handled the request.
    EXPECT_EQ (marker()->getBounds().getCentre(), Point (230, 80));

    host().ModuleADSRGui_SetRelease (handle, 1.0);
    EXPECT_EQ (marker()->getBounds().getCentre(), Point (255, 80));

    host().ModuleADSRGui_SetAnimationPosition (handle, true, 1, 1.7);
    EXPECT_EQ (marker()->getBounds().getCentre(), EndOf (1));

    host().ModuleADSRGui_SetAnimationPosition (handle, true, 0, 0.0);
    EXPECT_EQ (marker()->getBounds().getCentre(), Point (7, 105)) << "on the line, and inside the editor";

    host().ModuleADSRGui_SetAnimationPosition (handle, true, 4, 0.5);
    EXPECT_EQ (marker(), nullptr);
}

using DemoEnvelope = InstanceTest;

TEST_F (DemoEnvelope, ADraggedAttackIsHeardAndSavedInPresets)
{
    const auto startOfANote = [this]
    {
        // The reset keeps the previous note out of the measurement. A slower attack leaves the
        // first 2048 samples quieter.
        core().SendModuleMessage (ModuleNotifications::reset);
        return RunBlock (MidiAt (0, NoteOn (60)), 2048).getMagnitude (0, 2048);
    };

    StartDemo();
    const auto fast = startOfANote();
    Drag (*FindWidget<SegmentNode> (ControlNamed ("Envelope")), { 100, 0 });
    EXPECT_LT (startOfANote(), fast / 10);

    juce::ValueTree preset ("pd");
    panel().SaveToPresetTree (preset);
    panel().LoadFromPresetTree (juce::ValueTree ("pd"));
    EXPECT_GT (startOfANote(), fast / 2);
    panel().LoadFromPresetTree (preset);
    EXPECT_LT (startOfANote(), fast / 10);
}
