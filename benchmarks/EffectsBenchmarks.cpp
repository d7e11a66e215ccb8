/*
 * Compares the cost per effect of saving and loading a small and a large effects section through a
 * preset tree. TimePresets builds a section, fills each slot with delays and drives in turn, and
 * divides the fastest times by the number of effects.
 */
#include "../tests/effects/EffectsFixture.h"
#include "Target.h"

namespace
{
/** Seconds per effect to save the effects section into a preset tree, and to load it back. */
std::pair<double, double> TimePresets (int numChains)
{
    Instance instance;
    instance.Start();
    auto& section = instance.Keep<TestSection> (instance.host());
    section.Build (numChains);

    for (int chain = 0; chain < numChains; ++chain)
        for (int slot = 0; slot < TestSection::numSlots; ++slot)
            section.Add (slot % 2 == 0 ? TestSection::delayType : TestSection::driveType, chain, slot);

    auto& fx = instance.ControlOf<PSFxContainer> (section);
    const auto numEffects = (double) (numChains * TestSection::numSlots);
    juce::ValueTree tree ("pd");

    const auto save = FastestOf (5,
                                 [&]
                                 {
                                     // A fresh tree for each run keeps earlier saves out of it.
                                     // The last one saved is what the loads below read.
                                     tree = juce::ValueTree ("pd");
                                     fx.SaveToPresetTree (tree);
                                 });
    const auto load = FastestOf (5, [&] { fx.LoadFromPresetTree (tree); });
    return { save / numEffects, load / numEffects };
}
}

MEASUREMENT (EffectPresets)
{
    const auto few = TimePresets (2), many = TimePresets (64);

    // Work that grew with the square of the effects would give 256 / 8 = 32 here.
    ReportAtMost ("Saving the effects section, per effect, 256 effects against 8", many.first / few.first, 3.0, "x");
    ReportAtMost ("Loading the effects section, per effect, 256 effects against 8", many.second / few.second, 3.0, "x");
}
