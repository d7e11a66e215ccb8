/*
 * Writes the cables between multi-jacks into a preset and patches them again from it. Saving names
 * each end by its multi-jack's name and the jack's place there, as handles mean nothing in another
 * session. Loading finds both ends by that name and place, grows a multi-jack that is too short,
 * and connects two jacks only if both are free and their types fit. An entry that fails is
 * skipped, and the rest still load.
 */
#include "cables/CableMgr.h"

#include "app/PSContainer.h"
#include "cables/PSJack.h"
#include "cables/PSMultiJack.h"
#include "support/Log.h"

#include <controls/ModuleMultiJack.h>

namespace
{
/** More jacks than anyone patches: an index beyond is taken for damage, not for a multi-jack to grow to. */
constexpr int mostJacksInAMultiJack = 1024;

const juce::Identifier cablesSection ("cables");
const juce::Identifier firstName ("mj1name"), firstIndex ("j1mjindex");
const juce::Identifier secondName ("mj2name"), secondIndex ("j2mjindex");
const juce::Identifier colourProperty ("color");
}

void CableMgr::SaveToPresetTree (juce::ValueTree& preset)
{
    juce::ValueTree section (cablesSection);

    for (size_t i = 0; i < cables.size(); ++i)
    {
        auto& cable = *cables[i];
        auto* jack1 = cable.getJack1();
        auto* jack2 = cable.getJack2();
        auto* multiJack1 = jack1 != nullptr ? jack1->GetMultiJack() : nullptr;
        auto* multiJack2 = jack2 != nullptr ? jack2->GetMultiJack() : nullptr;

        // A jack outside any multi-jack has no name that a preset could find it by.
        if (multiJack1 == nullptr || multiJack2 == nullptr)
            continue;

        // The number is the cable's place in the list, so skipped cables leave gaps. Loading goes
        // through the entries in order and never reads this name.
        juce::ValueTree entry ("cable_" + juce::String ((int) i));
        entry.setProperty (firstName, multiJack1->GetName(), nullptr);
        entry.setProperty (firstIndex, multiJack1->IndexOf (*jack1), nullptr);
        entry.setProperty (secondName, multiJack2->GetName(), nullptr);
        entry.setProperty (secondIndex, multiJack2->IndexOf (*jack2), nullptr);
        // Eight hex digits with alpha first: opaque red is stored as "ffff0000".
        entry.setProperty (colourProperty, juce::String::toHexString ((int) cable.baseColour.getARGB()), nullptr);
        section.appendChild (entry, nullptr);
    }

    preset.appendChild (section, nullptr);
}

void CableMgr::LoadFromPresetTree (const juce::ValueTree& preset)
{
    // Without the section this is an invalid tree with no children, so the loop below does
    // nothing. Cables that are already there stay, and block entries that need their jacks.
    const auto section = preset.getChildWithName (cablesSection);

    // Gives the jack at the place, or null. With 4 jacks and index 5 it asks for 5 - 4 + 1 = 2
    // more; with index 2 the count is -1 and nothing is added.
    const auto findJack = [this] (const juce::String& name, int index) -> PSJack*
    {
        auto* multiJack = FindMultiJack (name);

        if (multiJack == nullptr)
        {
            Log ("Could not find multijack " + name);
            return nullptr;
        }

        if (index < 0 || index >= mostJacksInAMultiJack)
            return nullptr;

        // The module makes the jacks, one at a time, and may refuse.
        for (int missing = index - multiJack->GetNumJacks() + 1; missing > 0; --missing)
            if (multiJack->AddNewJack (false) == nullptr)
                break;

        return multiJack->GetJack (index);
    };

    for (const auto& entry : section)
    {
        const auto name1 = entry[firstName].toString(), name2 = entry[secondName].toString();
        const int index1 = entry[firstIndex], index2 = entry[secondIndex];
        auto colour = CableColor();

        // The alpha is forced to opaque, so a text of six digits such as "ff8000", which parses
        // with alpha 0, still gives a visible cable.
        if (const auto text = entry[colourProperty].toString(); text.isNotEmpty())
            colour = juce::Colour::fromString (text).withAlpha ((juce::uint8) 0xff);

        auto* jack1 = findJack (name1, index1);
        // Finding the second jack may call into the module to add jacks, so the first is held by a
        // pointer that turns null if it is deleted meanwhile.
        const juce::Component::SafePointer<PSJack> kept1 (jack1);
        auto* jack2 = findJack (name2, index2);

        if (kept1 == nullptr || jack2 == nullptr)
        {
            Log ("Failed to connect cable (" + name1 + ") to (" + name2 + ").");
            continue;
        }

        if (kept1->HoldsCable() || jack2->HoldsCable())
        {
            Log ("Jacks already have a cable.");
            continue;
        }

        if ((int) kept1->jackType != PartnerOf (jack2->jackType))
        {
            Log ("Jacks input/outputs don't match!");
            continue;
        }

        const auto drawn = CableColor();
        auto* cable = AddCable (CableTypeOf (kept1->jackType));
        cable->setJacks (kept1->GetID(), jack2->GetID(), false);
        cable->SetColor (drawn);
        cable->SetColor (colour);
    }
}
