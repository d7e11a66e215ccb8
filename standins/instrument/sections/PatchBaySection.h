/*
 * Turns the host's cable events into a two-by-two table of counts, sources against destinations,
 * in the shared parameters. Each cable remembers the port at either end, and a map remembers which
 * cable sits in which jack, because a disconnection names the jack alone. Connecting,
 * disconnecting and freeing all update these records first and then call Reroute, which rebuilds
 * the table from them. The tick separately sets the level that each cable shows.
 */
#pragma once

#include "Box.h"
#include "Section.h"

#include <controls/ModuleCable.h>
#include <controls/ModuleJack.h>
#include <controls/ModuleLine.h>
#include <controls/ModuleMultiJack.h>

#include <deque>
#include <map>

/** Sockets for patch cables, from the LFO and the envelope to the cutoff and the pitch. Only in a product with cables.
    Message thread; the synthesizer reads only the counts of cables in the parameters.
*/
class PatchBaySection final : public Section
{
public:
    // The values are used as indices: outputs 0 and 1 pick the row in Reroute, and inputs, less
    // cutoffIn, pick the column. A new port has to fit that arithmetic and the tests that tell
    // outputs from inputs.
    enum Port
    {
        lfoOut,
        envelopeOut,
        cutoffIn,
        pitchIn
    };

    explicit PatchBaySection (Context& context)
        : host (context.host), parameters (context.parameters), synth (context.synth)
    {
        const auto bar = Grid::patchBay.withHeight (Grid::titleHeight).reduced (10, 1);
        box.emplace (host, Grid::patchBay);
        title.emplace (host, "PATCH", bar,
                       CaptionStyle { 12, true, Palette::dimText, juce::Justification::centredLeft });
        host.ModuleLabel_SetKerning (title->handle, 0.08f);

        const auto line = host.ModuleLine_CreateLineGUIObject (&rule);
        host.ModuleLine_SetLineWidth (line, 1.0f);
        host.ModuleLine_SetPosition (line, bar.getX(), bar.getBottom(), bar.getRight(), bar.getBottom());
        SetColour (host, &PSHost::ModuleLine_SetLineColor, line, Palette::line);

        AddSpot (lfoOut, "LFO", 0, 0);
        AddSpot (envelopeOut, "Env", 0, 1);
        AddSpot (cutoffIn, "Cutoff", 1, 0);
        AddSpot (pitchIn, "Pitch", 1, 1);
    }

    // The section owns the cable until FreeCable. The vector may move its pointers as it grows,
    // but the cable itself stays put, so the address given out remains good.
    ModuleCable* CreateCable()
    {
        auto& cable = cables.emplace_back (std::make_unique<Cable>());
        std::snprintf (cable->name, sizeof (cable->name), "Patch Cable");
        std::snprintf (cable->displayName, sizeof (cable->displayName), "Patch Cable");
        return cable.get();
    }

    void FreeCable (ModuleCable* freed)
    {
        // The map's entries go first, as they would otherwise point to a destroyed cable that a
        // later disconnection would write to.
        std::erase_if (jackCables, [freed] (const auto& entry) { return entry.second == freed; });
        std::erase_if (cables, [freed] (const auto& cable) { return cable.get() == freed; });
        Reroute();
    }

    void OnCableConnected (ModuleJack* jack, ModuleCable* cable)
    {
        if (cable == nullptr)
            return;

        // The casts rely on jacks coming from AddSpot and cables from CreateCable. The port
        // decides which end is set, so it does not matter whether a cable is plugged in at its
        // source or its destination first.
        const auto port = static_cast<Jack*> (jack)->port;
        auto& patched = *static_cast<Cable*> (cable);
        (port == lfoOut || port == envelopeOut ? patched.from : patched.to) = port;
        jackCables[jack] = &patched;
        Reroute();
    }

    void OnCableDisconnected (ModuleJack* jack)
    {
        const auto found = jackCables.find (jack);

        // Also the case for a jack whose cable was freed first, since FreeCable has removed its
        // entry.
        if (found == jackCables.end())
            return;

        const auto port = static_cast<Jack*> (jack)->port;
        (port == lfoOut || port == envelopeOut ? found->second->from : found->second->to) = -1;
        jackCables.erase (found);
        Reroute();
    }

    /** What the dots along a cable show: the source's swing, while it reaches a destination. */
    void OnTick() override
    {
        const float lfo = (float) parameters.lfoRate > 0.0f ? 1.0f : 0.0f;
        const float envelope = synth.GetNumSoundingVoices() > 0 ? 1.0f : 0.0f;

        // A cable with one end loose shows nothing, even if its source is active.
        for (auto& cable : cables)
            cable->level = cable->from < 0 || cable->to < 0 ? 0.0f : (cable->from == lfoOut ? lfo : envelope);
    }

private:
    struct Jack final : ModuleJack
    {
        Port port = lfoOut;
    };

    struct Cable final : ModuleCable
    {
        double GetSignalLevel() override { return level; }

        int from = -1, to = -1;
        std::atomic<float> level { 0.0f };
    };

    struct Spot final : ModuleMultiJack
    {
        // Every jack of a socket is made through this one function, whether the constructor or a
        // later caller asks for it.
        Handle AddJack() override { return addJack(); }

        std::function<Handle()> addJack;
    };

    void AddSpot (Port port, const char* name, int column, int row)
    {
        constexpr int size = 28;
        const juce::Rectangle<int> area (Grid::patchBay.getX() + 30 + column * 88,
                                         Grid::patchBay.getY() + 38 + row * 58, size, size);
        const auto type = port == lfoOut || port == envelopeOut ? JackType::standardOutput : JackType::standardInput;

        // The lambda below keeps a reference to this spot and the host is given its address; a
        // deque leaves its elements in place when it grows at the end, where a vector could move
        // them.
        auto& spot = spots.emplace_back();
        juce::String (name).copyToUTF8 (spot.name, sizeof (spot.name));
        juce::String (name).copyToUTF8 (spot.displayName, sizeof (spot.displayName));
        spot.addJack = [this, &spot, port, type]
        {
            auto& jack = jacks.emplace_back();
            jack.port = port;
            // The number counts the jacks of all sockets together, so no two names are alike:
            // after six for the LFO, the next is "Env 7".
            std::snprintf (jack.name, sizeof (jack.name), "%s %d", spot.name, (int) jacks.size());
            const auto made = host.ModuleJack_CreateJackGUIObject (&jack, type);
            host.ModuleJack_AddToMultiJack (made, spot.handle);
            return made;
        };

        const auto handle = host.ModuleMultiJack_CreateMultiJackGUIObject (&spot, type);
        host.ModuleComponent_SetPosition (handle, area.getX(), area.getY());
        host.ModuleComponent_SetSize (handle, size, size);
        host.ModuleComponent_SetSkin (handle, "socket");

        constexpr int spare = 6;

        // Must follow the creation of the socket, whose handle each jack is added to.
        for (int i = 0; i < spare; ++i)
            spot.AddJack();

        captions.emplace_back (host, name, Caption::Below (area), CaptionStyle { 11, false, Palette::dimText });
    }

    void Reroute()
    {
        // Counted aside and then stored once per cell, so a reader does not see a route fall to
        // zero during the count. Two cables from LFO to Pitch give counts[0][1] = 2, and a cable
        // with a loose end counts for nothing.
        int counts[2][2] {};

        for (const auto& cable : cables)
            if (cable->from >= 0 && cable->to >= 0)
                ++counts[cable->from][cable->to - cutoffIn];

        for (int from = 0; from < 2; ++from)
            for (int to = 0; to < 2; ++to)
                parameters.patched[from][to] = counts[from][to];
    }

    PSHost& host;
    Parameters& parameters;
    const Synth& synth;
    std::optional<Box> box;
    std::optional<Caption> title;
    ModuleLine rule;
    std::deque<Spot> spots;
    std::deque<Jack> jacks; ///< Kept, as the host frees the control of one that it gives back only later.
    std::deque<Caption> captions;
    std::vector<std::unique_ptr<Cable>> cables;
    std::map<ModuleJack*, Cable*> jackCables;
};
