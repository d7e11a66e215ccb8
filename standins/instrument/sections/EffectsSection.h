/*
 * Lets the user fill two chains of effect slots and runs the sound through them sample by sample.
 * Header buttons and calls from the host change slots, and Publish then copies the pointers into
 * order, the flat list that the audio thread reads. The units are owned by effects; a removed one
 * moves to retired, where OnTick frees it later, since the audio may still be inside it. Knob
 * moves set a flag for their chain, which OnTick reports to the host. The layout is saved and
 * restored as a ValueTree.
 */
#pragma once

#include "EffectUnit.h"
#include "Section.h"

#include <controls/ModuleComponentContainer.h>
#include <controls/ModuleEffectsContainer.h>
#include <controls/ModuleLabel.h>

#include <juce_data_structures/juce_data_structures.h>

/** The name of a chain's preset, which the host writes into it; a click on it saves the chain under a new name. */
class PresetName final : public Caption
{
public:
    PresetName (PSHost& owner, ModuleEffectsContainer& rack, Grid::Area area, const CaptionStyle& style)
        : Caption (owner, "CLICK HERE TO SAVE", area, style), section (rack)
    {
        host.ModuleComponent_SetWantsMouseNotifications (handle, true);
    }

    // The label passes its own handle along with the rack.
    void OnLeftUp (int, int, int) override { host.ModuleFxContainer_OnSaveEffectPresetRequested (&section, handle); }

private:
    ModuleEffectsContainer& section;
};

/** The rack: two chains of four slots, one after the other in the signal, into which the user puts delays and drives,
    drags them around, and keeps chain presets. The host shows one chain at a time.
*/
class EffectsSection final : public Section, private ModuleEffectsContainer
{
public:
    static constexpr int numChains = 2;
    static constexpr int numSlots = 4;

    // The section comes first, then its header and effect area, then the slots, and Show last,
    // because it uses the buttons and preset labels that BuildHeader makes. The title, hint and
    // chain mark already exist here, as member initialisers made them.
    explicit EffectsSection (Context& context) : host (context.host), width (WidthFor (context.host))
    {
        std::snprintf (name, sizeof (name), "%s", "effects");
        std::snprintf (displayName, sizeof (displayName), "%s", "Effects");
        section = host.ModuleFxContainer_CreateFxContainerGUIObject (this);
        host.ModuleComponent_SetPosition (section, Grid::rack.getX(), Grid::rack.getY());
        host.ModuleComponent_SetSize (section, width, Grid::rack.getHeight());

        header = MakeContainer ("headerContainer", { headerWidth, Grid::rack.getHeight() });
        area =
            MakeContainer ("effectModulesContainer", { headerWidth, 0, width - headerWidth, Grid::rack.getHeight() });
        host.ModuleComponentContainer_AddChildComponent (section, header);
        host.ModuleComponentContainer_AddChildComponent (section, area);
        BuildHeader();

        host.ModuleFxContainer_SetNumEffectChains (this, numChains);

        for (int chain = 0; chain < numChains; ++chain)
        {
            host.ModuleFxContainer_SetEffectChainNumSlots (this, chain, numSlots);
            host.ModuleFxContainer_SetEffectChainHasFixedSlotCount (this, chain, true);

            for (int slot = 0; slot < numSlots; ++slot)
            {
                // Each slot is a frame of an effect's full size, with a well inset by 4 on all
                // sides: 172 by 142 within 180 by 150.
                const auto frame = MakeContainer ("slot", { EffectUnit::width, EffectUnit::height });
                auto& well = wells.emplace_back (host, Grid::Area (4, 4, EffectUnit::width - 8, EffectUnit::height - 8),
                                                 Palette::well, 6);
                host.ModuleComponentContainer_AddChildComponent (frame, well.handle);
                host.ModuleFxContainer_AddSlotComponent (this, frame, chain);
            }
        }

        // Empty at first: the user adds what is to be heard.
        Show (0);
    }

    // The edit callback of an effect uses editedChains and loading, which are declared after
    // effects and would otherwise be destroyed before it. Clearing here takes the effects down
    // while both still exist.
    ~EffectsSection() override { effects.clear(); }

    bool WantsAudio() const override { return true; }

    void Prepare (double newSampleRate) override
    {
        // Kept for effects added later, which Add prepares with this rate.
        sampleRate = newSampleRate;

        for (const auto& effect : effects)
            effect->Prepare (newSampleRate);
    }

    // An empty place counts as resting, so an empty rack is at rest; one effect that still rings
    // is enough to make this false.
    bool IsAtRest() const override
    {
        return std::all_of (order.begin(), order.end(),
                            [] (const auto& place)
                            {
                                const auto* effect = place.load (std::memory_order_acquire);
                                return effect == nullptr || effect->IsAtRest();
                            });
    }

    // The rack is mono: it reads the left sample and writes the result to both sides, so whatever
    // was in the right one is replaced. With no effect placed, the left sample is simply copied
    // across.
    void Process (ModuleFrame& frame) override
    {
        // An empty rack, as it mostly is, need not look in every slot at every sample.
        frame.output[0] = frame.output[1] =
            numPlaced.load (std::memory_order_acquire) == 0 ? frame.output[0] : ThroughEffects (frame.output[0]);
    }

    void OnTick() override
    {
        // Freed a second after the audio last saw them.
        std::erase_if (retired, [] (auto& entry) { return --entry.second <= 0; });

        // Taking the flag with exchange merges all moves since the last tick into one message per
        // chain, while a move that arrives just after it is kept for the next tick.
        for (int chain = 0; chain < numChains; ++chain)
            if (editedChains[(size_t) chain].exchange (false))
                host.ModuleFxContainer_NotifyOfEffectModuleControlChange (this, chain, nullptr, nullptr, 0, 0.0, 0, 0,
                                                                          0, nullptr);
    }

private:
    static constexpr int headerWidth = 300;

    // Plays chain 0 from its first slot to its last, then chain 1, each effect taking the output
    // of the one before. Empty slots pass the sample on. Each pointer is loaded once per sample,
    // so the effect that was tested is also the one that runs.
    [[gnu::noinline]] float ThroughEffects (float sample) const
    {
        for (auto& place : order)
            if (auto* effect = place.load (std::memory_order_acquire))
                sample = effect->Process (sample);

        return sample;
    }

    /** The whole rack, but for the patch bay at its end in a product with cables. */
    static int WidthFor (PSHost& owner)
    {
        // Stays 0 if the host writes nothing, which gives the full width. With cables, the rack
        // ends 8 units to the left of the patch bay.
        int hasCables = 0;
        owner.PSModule_GetExtendedValue (ExtendedValue::productHasCables, 0, 0, 0, 0, 0, 0, &hasCables, nullptr,
                                         nullptr, nullptr, nullptr);
        return hasCables != 0 ? Grid::patchBay.getX() - Grid::rack.getX() - 8 : Grid::rack.getWidth();
    }
    // The lifetime of a removed effect, counted in ticks: with a tick of 50 ms it would be 20.
    static constexpr int retireTicks = 1000 / tickMs;

    using Design = EffectUnit::Design;

    // Makes a container, places it and returns its handle, ready to be added to a parent. The
    // object stays in the deque, where its address, which the host is given, does not change as
    // more are added.
    Handle MakeContainer (const char* containerName, Grid::Area bounds)
    {
        auto& object = containers.emplace_back (host, containerName, containerName);
        host.ModuleComponentContainer_CreateComponentContainerGUIObject (&object);
        object.Place (bounds);
        return object.handle;
    }

    // The order in which buttons are added matters, because others find them by index: the tabs
    // are 0 and 1, then come Swap at 2, the two add buttons at 3 and 4, Presets at 5 and the
    // scroll buttons at 6 and 7.
    void BuildHeader()
    {
        const auto addTo = [this] (Handle control)
        { host.ModuleComponentContainer_AddChildComponent (header, control); };
        addTo (title.handle);

        for (int chain = 0; chain < numChains; ++chain)
        {
            auto& tab = buttons.emplace_back (host, chain == 0 ? "Chain 1" : "Chain 2", ChainTabArea (chain),
                                              [this, chain] { Show (chain); });
            for (const auto part : tab.GetHandles())
                addTo (part);
        }

        // The lambdas read visibleChain when clicked, so an added effect goes to the chain shown
        // at that moment. Slot -1 asks for the first free one, and the empty braces make a fresh
        // random id, as juce::Uuid's default constructor does.
        const std::pair<const char*, std::function<void()>> actions[] = {
            { "Swap", [this] { Swap(); } },
            { "+ Delay", [this] { Add (DelayUnit::design, visibleChain, -1, {}); } },
            { "+ Drive", [this] { Add (DriveUnit::design, visibleChain, -1, {}); } },
            { "Presets", [this] { host.ModuleFxContainer_OnLoadEffectPresetRequested (this, presetsButton()); } },
            { "<", [this] { host.ModuleFxContainer_UpdateScrollPosition (-1, this); } },
            { ">", [this] { host.ModuleFxContainer_UpdateScrollPosition (1, this); } },
        };
        // Runs parallel to the actions: entry i is the place of button i, so both lists must grow
        // together.
        const Grid::Area places[] = { { 150, 30, 64, 22 }, { 10, 60, 64, 22 },  { 80, 60, 64, 22 },
                                      { 150, 60, 64, 22 }, { 220, 60, 30, 22 }, { 254, 60, 30, 22 } };

        for (size_t i = 0; i < std::size (actions); ++i)
        {
            auto& button = buttons.emplace_back (host, actions[i].first, places[i], actions[i].second);

            for (const auto part : button.GetHandles())
                addTo (part);
        }

        // The host names a chain's preset on one of four labels: with two chains, the first and the last.
        std::array<Handle, 4> labels {};

        for (size_t i = 0; i < labels.size(); ++i)
        {
            // The cast has to happen here: ModuleEffectsContainer is a private base, so the
            // conversion is allowed inside this class but not inside the deque that constructs the
            // label. All four labels share one place and start hidden; Show reveals the one that
            // belongs to the shown chain.
            auto& label = presetNames.emplace_back (
                host, static_cast<ModuleEffectsContainer&> (*this), Grid::Area (10, 96, 270, 18),
                CaptionStyle { 13, false, Palette::accent, juce::Justification::centredLeft });
            labels[i] = label.handle;
            addTo (label.handle);
            host.ModuleComponent_SetVisible (label.handle, false);
        }

        host.ModuleEffectsContainer_SetPresetTextLabelComponentIDs (this, labels.data(), (int) labels.size());
        addTo (hint.handle);
        addTo (chainMark.handle);
    }

    /** The tab of a chain: its button, and where the mark under it goes. */
    const TextButton& ChainTab (int chain) const { return buttons[(size_t) chain]; }
    // Tabs are 64 wide and 70 apart: chain 0 starts at 10 and chain 1 at 80. Both the buttons and
    // the mark below them take their position from here.
    static Grid::Area ChainTabArea (int chain) { return { 10 + chain * 70, 30, 64, 22 }; }

    // Index 5 follows from the order in BuildHeader: two tabs, Swap and the two add buttons come
    // before it. A button inserted ahead of Presets would shift it.
    Handle presetsButton() const { return buttons[5].GetHandles()[1]; }

    // Switches the display to a chain; the sound does not change, as both chains keep playing. The
    // add buttons and StartNewChain then work on this chain, and GetSectionState saves its number.
    void Show (int chain)
    {
        visibleChain = activeChain = chain;
        host.ModuleFxContainer_SetVisibleEffectChain (chain, this);
        host.ModuleComponent_SetVisible (presetNames[0].handle, chain == 0);
        host.ModuleComponent_SetVisible (presetNames[3].handle, chain == 1);

        // The shown chain's tab is lit and underlined, so that after a swap the user still knows which one this is.
        for (int tab = 0; tab < numChains; ++tab)
            host.ModuleButton_SetOverlayTextColor (ChainTab (tab).handle,
                                                   juce::Colour (tab == chain ? Palette::accent : Palette::text));

        // The mark sits one unit below the tab, inset at the sides: for chain 1 that is x = 80 + 6
        // = 86 and y = 30 + 22 + 1 = 53.
        const auto under = ChainTabArea (chain);
        host.ModuleComponent_SetPosition (chainMark.handle, under.getX() + markInset, under.getBottom() + 1);
    }

    //==================================================================================================================
    EffectUnit* Add (const Design& design, int chain, int slot, juce::Uuid id)
    {
        // A full chain or a bad chain number gives -1 here, which the range check below turns
        // away.
        if (slot < 0)
            slot = FirstFreeSlot (chain);

        if (! juce::isPositiveAndBelow (chain, numChains) || ! juce::isPositiveAndBelow (slot, numSlots)
            || slots[(size_t) chain][(size_t) slot] != nullptr)
            return nullptr;

        if (id.isNull())
            id = juce::Uuid();

        // Values that a load brings in are no edits.
        const auto edited = [this] (EffectUnit& unit)
        {
            if (! loading && juce::isPositiveAndBelow (unit.chain, numChains))
                editedChains[(size_t) unit.chain] = true;
        };

        std::unique_ptr<EffectUnit> made;

        // A type other than the delay's becomes a drive, here as in SetSectionState and
        // CreateEffect.
        if (design.typeID == DelayUnit::design.typeID)
            made = std::make_unique<DelayUnit> (host, id, edited);
        else
            made = std::make_unique<DriveUnit> (host, id, edited);

        // The raw pointer stays good while the vector grows or shrinks, because the vector moves
        // the unique_ptr and not the effect.
        auto* effect = effects.emplace_back (std::move (made)).get();
        // Must come before Publish: from then on the audio thread may call Process, which for a
        // delay depends on the rate.
        effect->Prepare (sampleRate);
        effect->chain = chain;
        effect->slot = slot;
        effect->Build ([this, effect] { Remove (*effect); });
        slots[(size_t) chain][(size_t) slot] = effect;
        host.ModuleFxContainer_AddEffect (effect, chain, this, slot);
        Publish();
        return effect;
    }

    // Takes an effect out in a fixed order: first out of the audio's list, then out of the host's
    // rack, then its controls, and last into retired. The effect must be one of those in effects,
    // since the search result is used without a test.
    void Remove (EffectUnit& effect)
    {
        if (juce::isPositiveAndBelow (effect.slot, numSlots))
            slots[(size_t) effect.chain][(size_t) effect.slot] = nullptr;

        Publish();
        host.ModuleFxContainer_DeleteEffect (effect.handle, this);
        effect.FreeControls();

        const auto found = std::ranges::find_if (effects, [&] (const auto& other) { return other.get() == &effect; });
        // The object has to outlive this call, not just for the audio thread: the effect's own
        // Remove button leads here, and its callback belongs to the effect.
        retired.emplace_back (std::move (*found), retireTicks);
        effects.erase (found);
    }

    // Exchanges the chains as a whole, each effect keeping its slot number. As chain 0 plays
    // first, this also changes the order in the signal. The flip 1 - chain turns 0 into 1 and 1
    // into 0, so it holds for two chains only.
    void Swap()
    {
        std::swap (slots[0], slots[1]);

        for (const auto& effect : effects)
            effect->chain = 1 - effect->chain;

        Publish();
        host.ModuleFxContainer_SwapEffectChains (this, 0, 1);
    }

    // The lowest empty slot: 1 if just slots 0 and 2 are taken, and -1 if the chain is full or
    // does not exist.
    int FirstFreeSlot (int chain) const
    {
        if (! juce::isPositiveAndBelow (chain, numChains))
            return -1;

        const auto& row = slots[(size_t) chain];
        const auto free = std::ranges::find (row, nullptr);
        return free != row.end() ? (int) (free - row.begin()) : -1;
    }

    /** Hands the audio thread the order in which the effects play. */
    void Publish()
    {
        // A place's index is chain * 4 + slot, so slot 2 of chain 1 is place 6. Whoever changes
        // slots has to call this afterwards, or the audio goes on playing the old arrangement.
        for (int chain = 0; chain < numChains; ++chain)
            for (int slot = 0; slot < numSlots; ++slot)
                order[(size_t) chain * numSlots + (size_t) slot].store (slots[(size_t) chain][(size_t) slot],
                                                                        std::memory_order_release);

        // Stored after the places, so that when the first effect goes into an empty rack, its
        // pointer is already there once Process sees a count above zero.
        numPlaced.store (
            (int) std::ranges::count_if (order, [] (const auto& place) { return place.load() != nullptr; }),
            std::memory_order_release);
    }

    // Takes the 16 raw bytes of an id and gives null if no effect has it. Removed effects that
    // still wait in retired are not searched.
    EffectUnit* Find (const std::uint8_t* id) const
    {
        const juce::Uuid wanted (id);

        // While a chain preset loads, the effects just made carry the saved ids: the newest is meant.
        for (auto effect = effects.rbegin(); effect != effects.rend(); ++effect)
            if ((*effect)->instance == wanted)
                return effect->get();

        return nullptr;
    }

    // The effects of a chain in slot order, without the gaps, so a position in this list is not a
    // slot number. It is a copy, which lets callers remove effects while they walk through it. A
    // bad chain number gives an empty list.
    std::vector<EffectUnit*> InChain (int chain) const
    {
        std::vector<EffectUnit*> list;

        if (juce::isPositiveAndBelow (chain, numChains))
            for (auto* effect : slots[(size_t) chain])
                if (effect != nullptr)
                    list.push_back (effect);

        return list;
    }

    //==================================================================================================================
    // What the host asks and tells

    const void* GetSectionState (int* size) override
    {
        juce::ValueTree tree ("fxContainer");
        tree.setProperty ("activeEffectChain", activeChain, nullptr);

        for (const auto& effect : effects)
            tree.appendChild (juce::ValueTree ("effect", { { "type", effect->design.typeID.toString() },
                                                           { "id", effect->instance.toString() },
                                                           { "chain", effect->chain },
                                                           { "slot", effect->slot } }),
                              nullptr);

        juce::MemoryOutputStream stream (state, false);
        state.reset();
        tree.writeToStream (stream);
        // Trims the block to what was written; until then it may be larger, and getSize would
        // report too much.
        stream.flush();
        *size = (int) state.getSize();
        return state.getData();
    }

    // Loads in one of two ways. Without a destination chain, the whole rack is replaced and each
    // effect returns to its saved chain. With one, just that chain is replaced, by the effects
    // saved under the source chain: from source 0 to destination 1, an effect saved in chain 0,
    // slot 2 lands in chain 1, slot 2, and the present chain 0 stays as it is.
    void SetSectionState (const void* data, int size) override
    {
        // Null or empty data gives an invalid tree, whose properties fall back to -1 and which has
        // no children, so both chains end up empty.
        const auto tree =
            data != nullptr && size > 0 ? juce::ValueTree::readFromData (data, (size_t) size) : juce::ValueTree();
        const int source = tree.getProperty ("sourceEffectChain", -1);
        const int destination = tree.getProperty ("destEffectChain", -1);

        // The old effects must go before the new ones are added, because Add refuses a slot that
        // is taken.
        for (auto* effect : std::vector (InChain (0)))
            if (destination < 0 || destination == 0)
                Remove (*effect);

        for (auto* effect : std::vector (InChain (1)))
            if (destination < 0 || destination == 1)
                Remove (*effect);

        for (const auto& child : tree)
        {
            // The host keeps the header's values in a child of its own.
            if (! child.hasType ("effect"))
                continue;

            const auto& design = juce::Uuid (child["type"].toString()) == DelayUnit::design.typeID ? DelayUnit::design
                                                                                                   : DriveUnit::design;
            const int chain = child["chain"];

            if (destination < 0)
                Add (design, chain, child["slot"], juce::Uuid (child["id"].toString()));
            else if (chain == source)
                Add (design, destination, child["slot"], juce::Uuid (child["id"].toString()));
        }
    }

    int GetNumChains() override { return numChains; }
    int GetNumEffects (int chain) override { return (int) InChain (chain).size(); }

    // The index counts effects and not slots: if slot 2 alone is filled, index 0 finds it. Past
    // the end the answer is -1.
    Handle GetEffectHandle (int chain, int index) override
    {
        const auto list = InChain (chain);
        return juce::isPositiveAndBelow (index, (int) list.size()) ? list[(size_t) index]->handle : -1;
    }

    bool ChangeInstanceID (const std::uint8_t* oldID, const std::uint8_t* newID) override
    {
        auto* effect = Find (oldID);

        if (effect != nullptr)
            effect->instance = juce::Uuid (newID);

        return effect != nullptr;
    }

    // A negative slot means the first free one. If there is no room, Add makes nothing, and the
    // host is not told so from here.
    void CreateEffect (const std::uint8_t* typeID, int chain, int slot, const std::uint8_t* instanceID) override
    {
        Add (juce::Uuid (typeID) == DelayUnit::design.typeID ? DelayUnit::design : DriveUnit::design, chain, slot,
             juce::Uuid (instanceID));
    }

    void DeleteEffect (const std::uint8_t* instanceID, bool) override
    {
        if (auto* effect = Find (instanceID))
            Remove (*effect);
    }

    // Moves an effect to an empty slot of either chain. An unknown id, a bad chain or slot, a full
    // chain or a taken slot leaves all as it was; that includes a move to the slot it is already
    // in, which it occupies itself.
    void MoveEffect (const std::uint8_t* instanceID, int chain, int slot) override
    {
        auto* effect = Find (instanceID);

        if (effect == nullptr || ! juce::isPositiveAndBelow (chain, numChains))
            return;

        slot = slot < 0 ? FirstFreeSlot (chain) : slot;

        if (! juce::isPositiveAndBelow (slot, numSlots) || slots[(size_t) chain][(size_t) slot] != nullptr)
            return;

        // The old place is cleared while effect still holds its old chain and slot; once those are
        // overwritten, the place could no longer be found.
        slots[(size_t) effect->chain][(size_t) effect->slot] = nullptr;
        slots[(size_t) chain][(size_t) slot] = effect;
        effect->chain = chain;
        effect->slot = slot;
        Publish();
        host.ModuleFxContainer_MoveEffectToNewChain (effect, chain, slot, this);
    }

    // Rebuilds one chain from a list of 16-byte ids, one per slot. With A and B in slots 0 and 1,
    // the list B, A puts B in 0 and A in 1. An id that matches nothing in the chain leaves its
    // slot empty, and entries beyond the fourth are ignored.
    void OnSlotOrderChanged (int chain, const std::uint8_t* ids, int count) override
    {
        if (! juce::isPositiveAndBelow (chain, numChains))
            return;

        // Has to be read before the row is cleared, since the effects are looked up in it.
        const auto before = InChain (chain);
        auto& row = slots[(size_t) chain];
        row = {};

        for (int slot = 0; slot < std::min (count, numSlots); ++slot)
            for (auto* effect : before)
                if (effect->instance == juce::Uuid (ids + 16 * slot))
                    (row[(size_t) slot] = effect)->slot = slot;

        Publish();
    }

    // The host's side of a swap: it updates the same records as Swap but does not call the host
    // back. Equal or bad chain numbers are ignored.
    void OnChainsSwapped (int a, int b) override
    {
        if (a != b && juce::isPositiveAndBelow (a, numChains) && juce::isPositiveAndBelow (b, numChains))
        {
            std::swap (slots[(size_t) a], slots[(size_t) b]);

            for (const auto& effect : effects)
                effect->chain = effect->chain == a ? b : effect->chain == b ? a : effect->chain;

            Publish();
        }
    }

    // Drops the edits noted so far, both when a load begins and when it ends, so that OnTick does
    // not report a chain as edited because of the load.
    void SetLoadingState (bool isLoading) override
    {
        loading = isLoading;

        for (auto& chain : editedChains)
            chain = false;
    }

    void StartNewChain() override
    {
        for (auto* effect : InChain (visibleChain))
            Remove (*effect);
    }

    // Declared first because the initialisers of title, hint and chainMark below already use it.
    PSHost& host;
    const int width;
    Handle section = 0, header = 0, area = 0;
    std::deque<DemoControl<ModuleComponentContainer>> containers;
    std::deque<Box> wells;
    std::deque<TextButton> buttons;
    std::deque<PresetName> presetNames;
    Caption title { host, "EFFECTS", Grid::Area (10, 4, 200, 20),
                    CaptionStyle { 14, true, Palette::text, juce::Justification::centredLeft } };
    Caption hint { host, "Drag an effect by its top edge", Grid::Area (10, 126, 270, 16),
                   CaptionStyle { 11, false, Palette::dimText, juce::Justification::centredLeft } };
    static constexpr int markInset = 6;
    Box chainMark { host, ChainTabArea (0).withTop (53).withHeight (3).reduced (markInset, 0), Palette::accent, 1 };

    // In order of creation, which Find relies on when it searches from the back for the newest.
    std::vector<std::unique_ptr<EffectUnit>> effects;
    // Each removed effect with the number of ticks it has left.
    std::vector<std::pair<std::unique_ptr<EffectUnit>, int>> retired;
    // The arrangement that the section itself works with; order is the copy of it for the audio
    // thread. Neither owns the effects.
    std::array<std::array<EffectUnit*, numSlots>, numChains> slots {};
    std::array<std::atomic<EffectUnit*>, numChains * numSlots> order {};
    std::atomic<int> numPlaced { 0 }; ///< Of the places in the order that hold an effect.
    std::array<std::atomic<bool>, numChains> editedChains {};
    std::atomic<bool> loading { false };
    juce::MemoryBlock state;
    double sampleRate = 48000.0;
    int visibleChain = 0, activeChain = 0;
};
