/*
 * Checks a vertical slider's hit area, thumb position and snapping against three small skins. They
 * share the same red picture but differ in their hit test: a mask for the whole slider, a mask on
 * the thumb, or none. Tests change the skin or the value on one slider and then probe single
 * pixels, so picture sizes and coordinates belong together.
 */
#include "InstanceTest.h"

#include "controls/values/PSSlider.h"

#include <controls/ModuleSlider.h>

using namespace juce::Colours;

namespace
{
class Sliders : public InstanceTest
{
protected:
    void SetUp() override
    {
        packer.AddResource ("image", "red", Png (20, 100, red));
        packer.AddResource ("image", "thumb", Png (20, 20, lime));
        // White fills only the left 10 of 20 pixels; the transparent rest is where a click must
        // miss.
        packer.AddResource ("image", "left half", Png (20, 100, white, { 0, 0, 10, 100 }));
        packer.AddSkin ("vert-slider", "frames",
                        R"(<skin><state0><normal image="red"/><hitTest image="left half"/></state0></skin>)");
        packer.AddSkin ("vert-slider", "thumb",
                        R"(<skin><slider-track-back><normal image="red"/></slider-track-back>
                                 <slider-handle><normal image="thumb"/><hitTest image="thumb"/></slider-handle></skin>)");
        packer.AddSkin ("vert-slider", "plain",
                        R"(<skin><slider-track-back><normal image="red"/></slider-track-back>
                                 <slider-handle><normal image="thumb"/></slider-handle></skin>)");
        Start();

        // The final 5 gives five stops from 0 to 1, which are 0.25 apart.
        handle = host().ModuleSlider_CreateSliderGUIObject (&level, true, 0.0, 1.0, 0.0, 5);
        Place (handle, { 0, 0, 20, 100 });
    }

    PSSlider& slider() { return ControlOf<PSSlider> (level); }

    Recording<ModuleSlider>& level = NewObject<ModuleSlider> ("Level");
    Handle handle = 0;
};
}

TEST_F (Sliders, OnlyTheSkinNowLoadedDecidesWhereClicksHit)
{
    host().ModuleComponent_SetSkin (handle, "frames");
    EXPECT_TRUE (slider().hitTest (5, 50));
    EXPECT_FALSE (slider().hitTest (15, 50));

    host().ModuleComponent_SetSkin (handle, "plain");
    Snapshot (slider());
    // The mask of the previous skin would refuse x = 15, so a hit shows that it is gone.
    EXPECT_TRUE (slider().hitTest (15, 50));

    host().ModuleComponent_SetSkin (handle, "thumb");
    Snapshot (slider());
    EXPECT_TRUE (slider().hitTest (10, 90)) << "on the thumb at the bottom";
    EXPECT_FALSE (slider().hitTest (10, 10));

    host().ModuleComponent_SetSkin (handle, "frames");
    // Both points would answer the other way round under the thumb's mask: (5, 10) lies above the
    // thumb and (15, 90) on it.
    EXPECT_TRUE (slider().hitTest (5, 10));
    EXPECT_FALSE (slider().hitTest (15, 90));
}

TEST_F (Sliders, TheThumbIsDrawnWhereTheValueIs)
{
    host().ModuleComponent_SetSkin (handle, "plain");

    // The thumb is 20 high on 100 pixels, so its centre lies at 90 - 80 * value: 90 for 0, 50 for
    // 0.5 and 10 for 1.
    for (const auto& [value, thumbAt, trackAt] : { std::tuple (0.0, 90, 10), { 1.0, 10, 90 }, { 0.5, 50, 10 } })
    {
        host().ModuleComponent_UpdateGUIValue (handle, value, false);
        gui().updateQueue.RunActions();
        EXPECT_EQ (PixelOf (slider(), 10, thumbAt), lime) << value;
        EXPECT_EQ (PixelOf (slider(), 10, trackAt), red) << value;
    }
}

TEST_F (Sliders, AValueForTheModuleIsSnappedWithHalvesUp)
{
    // 0.125 is half a step and goes up to 0.25, where rounding to even would give 0; 2.0 is
    // clamped to 1. Quarters are exact in binary, so comparing for equality works.
    for (const auto& [asked, heard] : { std::pair (0.3, 0.25), { 0.125, 0.25 }, { 0.375, 0.5 }, { 2.0, 1.0 } })
    {
        panel().Use (handle)->SetComponentValue (asked, false, true, false, true);
        EXPECT_EQ (level.value, heard) << asked;
    }
}
