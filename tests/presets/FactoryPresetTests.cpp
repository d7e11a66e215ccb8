/*
 * Loads the demo's factory presets into a running instance and checks how they sound, how loud
 * they get and what they do to the effect chains. The fixture copies the presets into the factory
 * folder and waits for the scan, so each test starts with a filled list. Sound comes from
 * rendering blocks by hand after a reset, which keeps one preset's tail out of the next one's
 * measurement. Messages are delivered after a load, before its result is read.
 */
#include "Gestures.h"
#include "InstanceTest.h"

#include "controls/display/PSLabel.h"
#include "controls/values/PSKnob.h"
#include "effects/PSEffectModule.h"
#include "effects/PSEffectModuleChain.h"
#include "effects/PSFxContainer.h"
#include "presets/PresetDB.h"
#include "presets/PresetManager.h"

namespace
{
class DemoPresets : public InstanceTest
{
protected:
    void SetUp() override
    {
        StartDemo();

        // Only the sound matters here.
        CloseEditor();
        ASSERT_TRUE (BuiltFile ("demo/presets").copyDirectoryTo (PresetDB::GetFactoryPresetFolder()));
        // The files must be in place before the scan is asked for, and the messages delivered
        // after it, so that the manager's lists are up to date when a test reads them.
        zePresetDB->RequestRescan();
        ASSERT_TRUE (WaitUntil ([] { return ! zePresetDB->IsScanning(); }, 60000));
        DeliverMessages();
    }

    PresetManager& manager() const { return *gui().presetManager; }

    /** Half a second of a low C, from silence. */
    std::vector<float> Play()
    {
        core().SendModuleMessage (ModuleNotifications::reset);
        // This block is thrown away: it gives the module a turn to act on the reset before the
        // note starts.
        RunBlock();
        std::vector<float> samples;
        auto midi = MidiAt (0, NoteOn (48));

        // With blocks of 512 samples at 48000 a second, 48 blocks are 24576 samples, or 0.512 s.
        // The exchange gives the note to the first block and leaves an empty buffer for the
        // others.
        for (int block = 0; block < 48; ++block)
        {
            const auto audio = RunBlock (std::exchange (midi, {}));
            samples.insert (samples.end(), audio.getReadPointer (0), audio.getReadPointer (0) + audio.getNumSamples());
        }

        return samples;
    }

    /** 0 for the same sound, 1 for two that have nothing in common. */
    static double Difference (const std::vector<float>& a, const std::vector<float>& b)
    {
        // The energy of the difference over the energy of both. For {1, 0} and {0, 1} that is 2 /
        // 2 = 1, and for equal sounds 0. Two silent ones also give 0, so silent presets fail the
        // test below. The second must be at least as long as the first.
        double apart = 0.0, total = 0.0;

        for (size_t i = 0; i < a.size(); ++i)
        {
            apart += (a[i] - b[i]) * (a[i] - b[i]);
            total += a[i] * a[i] + b[i] * b[i];
        }

        return total > 0.0 ? apart / total : 0.0;
    }
};
}

TEST_F (DemoPresets, ADozenInSeveralCategoriesLoadAndEachSoundsItsOwnWay)
{
    manager().SetCategory (ALL_CATEGORY);
    const int count = manager().NumPresetsInCurrentCategory();
    ASSERT_GE (count, 12);
    EXPECT_GE (manager().categoryNames.size() - 3, 4) << "besides the three lists of every instrument";

    std::vector<std::pair<juce::String, std::vector<float>>> sounds;

    for (int i = 0; i < count; ++i)
    {
        manager().LoadPreset (i);
        DeliverMessages();
        EXPECT_FALSE (gui().bPresetDirty);
        sounds.emplace_back (manager().curPreset.name, Play());
    }

    // Each pair is compared once, so twelve presets make 66 comparisons.
    for (size_t i = 0; i < sounds.size(); ++i)
        for (size_t j = i + 1; j < sounds.size(); ++j)
            EXPECT_GT (Difference (sounds[i].second, sounds[j].second), 0.05)
                << sounds[i].first << " and " << sounds[j].first;

    manager().LoadPreset (manager().GetPresetIndexFromName ("Acid Line"));
    DeliverMessages();
    EXPECT_DOUBLE_EQ (ControlNamed<PSKnob> ("Cutoff").getValue(), 600.0);
    EXPECT_DOUBLE_EQ (core().tempo.load(), 128.0);
}

TEST_F (DemoPresets, NoPresetClipsBareOrThroughBothChainsFullOfEffectsAtTheirDefaults)
{
    // Half a decibel below full scale: a sound that only just stays under it is being clipped somewhere.
    constexpr float loudest = 0.944f, quietest = 0.05f;
    // The fixture closed the editor, but the effects are added by clicking its buttons.
    OpenEditor();

    const auto click = [&] (const juce::String& button)
    {
        for (const auto& control : panel().GetControls())
            if (control != nullptr && control->GetDisplayName() == button)
                return Click (*control->GetComponent());

        ADD_FAILURE() << button;
    };

    // Every voice at once, as hard as MIDI goes, held for a second and let ring for two.
    const auto peakOfAChord = [&]
    {
        core().SendModuleMessage (ModuleNotifications::reset);
        RunBlock();
        juce::MidiBuffer chord, release;

        for (const int note : { 36, 43, 48, 55, 60, 64, 67, 72 })
        {
            chord.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 127), 0);
            release.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        }

        float peak = 0.0f;

        // 144000 / 512 gives 281 blocks, and the release goes in with block 48000 / 512 = 93, so
        // about one second is held and two ring out.
        for (int block = 0; block < 3 * 48000 / 512; ++block)
        {
            const auto audio = RunBlock (block == 0 ? chord : block == 48000 / 512 ? release : juce::MidiBuffer());
            peak = std::max (peak, audio.getMagnitude (0, audio.getNumSamples()));
        }

        return peak;
    };

    manager().SetCategory (ALL_CATEGORY);

    for (int i = 0; i < manager().NumPresetsInCurrentCategory(); ++i)
    {
        manager().LoadPreset (i);
        DeliverMessages();
        const auto name = manager().curPreset.name;
        const auto bare = peakOfAChord();
        EXPECT_LT (bare, loudest) << name;
        EXPECT_GT (bare, quietest) << name;

        for (const auto* chain : { "Chain 1", "Chain 2" })
        {
            click (chain);

            for (const auto* effect : { "+ Drive", "+ Drive", "+ Delay", "+ Delay" })
                click (effect);
        }

        DeliverMessages();
        // Looks at the last slot of the second chain, the last to be filled. If clicks had gone
        // astray, the peak below would say nothing about full chains.
        ASSERT_EQ (ControlNamed<PSFxContainer> ("effects").GetChain (1)->GetEffectInSlot (3)->GetEffectTypeName(),
                   "Delay");
        EXPECT_LT (peakOfAChord(), loudest) << name << " through both chains";
    }
}

TEST_F (DemoPresets, APresetBringsBackJustItsEffectsAndOneWithoutEffectsLeavesTheChainsEmptyAndUnnamed)
{
    OpenEditor();
    auto& section = ControlNamed<PSFxContainer> ("effects");
    auto& chain = *section.GetChain (0);
    // One word for each of the four slots, with a dash for an empty one, so that a wrong order
    // shows as well as a missing effect.
    const auto types = [&]
    {
        juce::StringArray names;

        for (int slot = 0; slot < 4; ++slot)
            names.add (chain.GetEffectInSlot (slot) != nullptr ? chain.GetEffectInSlot (slot)->GetEffectTypeName()
                                                               : "-");

        return names.joinIntoString (" ");
    };

    for (const auto* button : { "+ Delay", "+ Drive", "+ Delay" })
        for (const auto& control : panel().GetControls())
            if (control != nullptr && control->GetDisplayName() == button)
                Click (*control->GetComponent());

    ASSERT_EQ (types(), "Delay Drive Delay -");
    juce::ValueTree saved ("pd");
    panel().SaveToPresetTree (saved);

    // The factory presets hold no state of the effects section: it goes back to how the panel began.
    manager().LoadPreset (manager().GetPresetIndexFromName ("Acid Line"));
    DeliverMessages();
    EXPECT_EQ (types(), "- - - -");
    EXPECT_FALSE (chain.isChainDirty);
    EXPECT_EQ (section.GetPresetLabel (0)->getText(), PSFxContainer::defaultPresetLabelText);

    // The same panel still takes a tree that does hold effects, so the empty chains above come
    // from what the preset lacks.
    panel().LoadFromPresetTree (saved);
    DeliverMessages();
    EXPECT_EQ (types(), "Delay Drive Delay -");
}
