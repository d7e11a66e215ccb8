/*
 * Stands in for a module with an effects section, and gives tests a fixture that runs it inside
 * the host. TestSection builds its containers, labels and chains by host calls, then makes and
 * removes TestEffect objects, either because a test asks or because the host calls an override
 * during undo or loading. Module and host keep separate records of where an effect is, and the 16
 * byte instance id links them. Effects starts the instance before it builds the section, and lets
 * tests speak of ids as letters.
 */
#pragma once

#include "InstanceTest.h"

#include "controls/display/PSLabel.h"
#include "effects/PSEffectModule.h"
#include "effects/PSEffectModuleChain.h"
#include "effects/PSFxContainer.h"
#include "support/BoundedValueTree.h"

#include <controls/ModuleComponentContainer.h>
#include <controls/ModuleEffectBase.h>
#include <controls/ModuleEffectsContainer.h>
#include <controls/ModuleLabel.h>

/** One effect as a module keeps it: its ids, its panel and a knob, "Amount", named "<type>:<id>:amount", which starts
    at a value of its own, and any further knobs the section asks for. */
class TestEffect final : public Recording<ModuleEffectBase>
{
public:
    TestEffect (const char* kind, const juce::Uuid& kindID, const juce::Uuid& ownID)
        : Recording (kind), typeName (kind), typeID (kindID), instanceID (ownID)
    {
    }

    // The caller's buffer has to hold 16 bytes, the size of a raw id.
    void GetInstanceID (std::uint8_t* id) override { std::memcpy (id, instanceID.getRawData(), 16); }
    void GetTypeID (std::uint8_t* id) override { std::memcpy (id, typeID.getRawData(), 16); }
    // Writes at most 256 characters including the end mark, so the caller's buffer has to be that
    // large.
    void GetTypeName (char* text) override { std::snprintf (text, 256, "%s", typeName.toRawUTF8()); }

    juce::String typeName;
    juce::Uuid typeID, instanceID;
    // The module's own note of the chain. The host does not see it and keeps its slots itself, so
    // code that moves an effect has to update both.
    int chain = 0;
    // On the heap, because the host is given the address of the knob and that must not change.
    std::unique_ptr<Recording<ModuleKnob>> amount;
    std::vector<std::unique_ptr<Recording<ModuleKnob>>> extras;
};

/** The module's side of an effects section, built the way a module builds one: a header, an effects area, chains of
    slot frames, four preset labels; and effects that it makes, moves and deletes when the host asks.
*/
class TestSection final : public ModuleEffectsContainer
{
public:
    // Also the distance between slots, so a panel in slot 1 is expected at x = 180.
    static constexpr int panelWidth = 180;
    static constexpr int numSlots = 4;
    static inline const juce::Uuid delayType { "11111111111111111111111111111111" };
    static inline const juce::Uuid driveType { "22222222222222222222222222222222" };

    explicit TestSection (PSHost& owner) : host (owner)
    {
        std::snprintf (name, sizeof (name), "%s", "effects");
        std::snprintf (displayName, sizeof (displayName), "%s", "Effects");
    }

    // Effects and their knobs go while the section is still whole, so a call that comes back to it
    // meanwhile finds the overrides above.
    ~TestSection() override
    {
        effects.clear();
        kept.clear();
    }

    // Works from the outside in: the section before the containers inside it, the number of chains
    // before their slots, and the slot frames before a chain is shown. The later calls name things
    // that the earlier ones made.
    void Build (int chains)
    {
        numChains = chains;
        const auto section = host.ModuleFxContainer_CreateFxContainerGUIObject (this);
        // Header and area lie side by side, 300 and 700 wide, and fill the section's width of
        // 1000.
        header = MakeContainer (PSFxContainer::headerName, { 0, 0, 300, 347 });
        area = MakeContainer (PSFxContainer::effectsAreaName, { 300, 0, 700, 347 });
        host.ModuleComponentContainer_AddChildComponent (section, header);
        host.ModuleComponentContainer_AddChildComponent (section, area);
        host.ModuleComponent_SetPosition (section, 0, 100);
        host.ModuleComponent_SetSize (section, 1000, 347);

        std::array<Handle, 4> ids {};

        for (int index = 0; index < 4; ++index)
        {
            // The vector may move its pointers as it grows, but the label objects stay where they
            // are, so the address given to the host remains good.
            auto& label = labels.emplace_back (std::make_unique<Recording<ModuleLabel>> ("label"));
            std::snprintf (label->name, sizeof (label->name), "label %d", index);
            ids[(size_t) index] = host.ModuleLabel_CreateLabelGUIObject (label.get(), "");
            host.ModuleComponent_SetSize (ids[(size_t) index], 200, 20);
            host.ModuleComponentContainer_AddChildComponent (header, ids[(size_t) index]);
        }

        host.ModuleEffectsContainer_SetPresetTextLabelComponentIDs (this, ids.data(), 4);
        host.ModuleFxContainer_SetNumEffectChains (this, chains);

        for (int chain = 0; chain < chains; ++chain)
        {
            host.ModuleFxContainer_SetEffectChainNumSlots (this, chain, numSlots);

            for (int slot = 0; slot < numSlots; ++slot)
            {
                const auto frame = MakeContainer ("slot", { 0, 0, panelWidth, 300 });
                host.ModuleFxContainer_AddSlotComponent (this, frame, chain);
            }
        }

        host.ModuleFxContainer_SetVisibleEffectChain (0, this);
    }

    // The default id is a new random one, not the null id. Undo and loading pass the old id to get
    // the same effect again. The start value is the first byte of the id over 255, so a byte of 51
    // gives 0.2 and the result stays within the knob's range. Slot -1 leaves the choice of slot to
    // the host.
    TestEffect& Add (const juce::Uuid& type, int chain, int slot, const juce::Uuid& id = {})
    {
        const auto* kind = type == delayType ? "Delay" : "Drive";
        auto& effect = *effects.emplace_back (std::make_unique<TestEffect> (kind, type, id));
        // A negative chain is noted here as chain 0, while the host is still given the number as
        // it came.
        effect.chain = std::max (chain, 0);
        const auto panel = host.ModuleEffectBase_CreateModuleEffectGUIObject (&effect);
        host.ModuleComponent_SetSize (panel, panelWidth, 300);

        // The same effect made again starts where it started before.
        const double start = id.getRawData()[0] / 255.0;
        const auto addKnob = [&] (const juce::String& key, const juce::String& shown)
        {
            // The id keeps the names of two effects of one type apart, and gives an effect that is
            // made again the same control names as before.
            const auto knobName = juce::String (kind) + ":" + id.toDashedString() + ":" + key;
            auto knob = std::make_unique<Recording<ModuleKnob>> (knobName.toRawUTF8());
            std::snprintf (knob->displayName, sizeof (knob->displayName), "%s", shown.toRawUTF8());
            const auto handle = host.ModuleKnob_CreateKnobGUIObject (knob.get(), 0.0, 1.0, start);
            host.ModuleComponent_SetPosition (handle, 60, 100);
            host.ModuleComponent_SetSize (handle, 60, 60);
            host.ModuleComponent_SetLoadedByParent (handle, true);
            host.ModuleComponentContainer_AddChildComponent (panel, handle);
            // Returning moves the pointer, not the knob, so the address the host already has stays
            // right.
            return knob;
        };

        effect.amount = addKnob ("amount", "Amount");

        for (int extra = 0; extra < extraKnobs; ++extra)
            effect.extras.push_back (addKnob ("extra" + juce::String (extra), "Extra " + juce::String (extra)));

        // Comes last, so the host takes over an effect whose panel already holds its knobs.
        host.ModuleFxContainer_AddEffect (&effect, chain, this, slot);
        return effect;
    }

    // Returns the oldest match, or null for an unknown id. ChangeInstanceID searches from the
    // other end, because two effects can share an id for a while.
    TestEffect* Find (const juce::Uuid& id) const
    {
        for (const auto& effect : effects)
            if (effect->instanceID == id)
                return effect.get();

        return nullptr;
    }

    // The effect must be one of this section's own. The reference is dead after the call, unless
    // freesControls is off and the object is kept.
    void Remove (const TestEffect& effect)
    {
        // The host is told while the effect and its knobs still exist, since it may need their
        // values and names for undo.
        host.ModuleFxContainer_DeleteEffect (effect.handle, this);

        if (freesControls)
        {
            host.ModuleComponent_FreeComponent (effect.amount->handle);

            for (const auto& extra : effect.extras)
                host.ModuleComponent_FreeComponent (extra->handle);
        }

        const auto found = std::ranges::find_if (effects, [&] (const auto& other) { return other.get() == &effect; });

        // The controls left in the host still point at this effect and its knobs, so the object
        // moves to kept instead of being destroyed. The erase below then removes an empty pointer.
        if (! freesControls)
            kept.push_back (std::move (*found));

        effects.erase (found);
    }

    //==================================================================================================================
    const void* GetSectionState (int* size) override
    {
        juce::ValueTree tree ("fxContainer");
        tree.setProperty ("activeEffectChain", activeChain, nullptr);

        // Values are not part of this state. A knob that has its old value after a load got it
        // from the host.
        for (const auto& effect : effects)
            tree.appendChild (juce::ValueTree ("effect", { { "type", effect->typeID.toString() },
                                                           { "id", effect->instanceID.toString() },
                                                           { "chain", effect->chain } }),
                              nullptr);

        // The bytes belong to the section, so the returned pointer is good until the next call.
        state = ValueTreeToBytes (tree);
        *size = (int) state.getSize();
        return state.getData();
    }

    // Loads a whole preset if the destination chain is negative, otherwise one chain. With source
    // 1 and destination 0, the effects in chain 0 are removed and those saved from chain 1 are
    // made in chain 0. They get the saved ids, which the host may then change through
    // ChangeInstanceID.
    void SetSectionState (const void* data, int size) override
    {
        if (data == nullptr)
        {
            calls.Add ("no state");
            return;
        }

        const auto tree = ReadValueTree (data, (size_t) size);
        // A property that is missing reads as 0, which is a real chain, so a whole preset has to
        // say -1 outright.
        const int source = tree["sourceEffectChain"], destination = tree["destEffectChain"];
        calls.Add ("state " + std::to_string (source) + " " + std::to_string (destination));

        // Remove erases from effects, so the loop runs over a list of its own. Removing before
        // adding keeps old and remade effects with equal ids apart when a whole preset loads.
        for (const auto& effect : std::vector (Effects()))
            if (destination < 0 || effect->chain == destination)
                Remove (*effect);

        for (const auto& child : tree)
            if (destination < 0 || (int) child["chain"] == source)
                Add (juce::Uuid (child["type"].toString()), destination < 0 ? (int) child["chain"] : destination, -1,
                     juce::Uuid (child["id"].toString()));
    }

    int GetNumChains() override { return numChains; }

    int GetNumEffects (int chain) override { return (int) InChain (chain).size(); }

    // An index outside the chain gives -1, not 0 or an error.
    Handle GetEffectHandle (int chain, int index) override
    {
        const auto list = InChain (chain);
        return juce::isPositiveAndBelow (index, (int) list.size()) ? list[(size_t) index]->handle : -1;
    }

    /** While a chain preset loads, the effects just made carry the ids of those that were saved, which may still be
        in another chain: the newest one is meant. */
    bool ChangeInstanceID (const std::uint8_t* oldID, const std::uint8_t* newID) override
    {
        // Effects are listed in the order they were made, so the search from the back meets the
        // newest first. If A in chain 1 and its fresh copy in chain 0 share an id, the copy is the
        // one changed. Knob names are left as they are.
        const auto list = Effects();
        const auto found = std::ranges::find_if (
            list.rbegin(), list.rend(), [&] (const auto* effect) { return effect->instanceID == juce::Uuid (oldID); });
        auto* effect = found != list.rend() ? *found : nullptr;

        if (effect != nullptr)
            effect->instanceID = juce::Uuid (newID);

        return effect != nullptr;
    }

    // Passing the given id on is what lets an undone deletion fit the slots and control names of
    // before.
    void CreateEffect (const std::uint8_t* typeID, int chain, int slot, const std::uint8_t* instanceID) override
    {
        calls.Add ("create " + std::to_string (chain) + " " + std::to_string (slot));
        Add (juce::Uuid (typeID), chain, slot, juce::Uuid (instanceID));
    }

    void DeleteEffect (const std::uint8_t* instanceID, bool) override
    {
        calls.Add ("delete");

        // An id that is not found is recorded but otherwise ignored.
        if (auto* effect = Find (juce::Uuid (instanceID)))
            Remove (*effect);
    }

    void MoveEffect (const std::uint8_t* instanceID, int chain, int slot) override
    {
        calls.Add ("move " + std::to_string (chain) + " " + std::to_string (slot));

        if (auto* effect = Find (juce::Uuid (instanceID)))
        {
            // The module's own note is changed first, then the host is asked to move the panel.
            effect->chain = chain;
            host.ModuleFxContainer_MoveEffectToNewChain (effect, chain, slot, this);
        }
    }

    void OnSlotOrderChanged (int chain, const std::uint8_t*, int count) override
    {
        calls.Add ("order " + std::to_string (chain) + " " + std::to_string (count));
    }

    void OnChainsSwapped (int a, int b) override
    {
        calls.Add ("swapped " + std::to_string (a) + " " + std::to_string (b));

        // With a = 0 and b = 1, chain 0 becomes 1, 1 becomes 0 and others stay. The host is not
        // called from here, as it is the one that reports the swap; calling it would swap the
        // chains back.
        for (const auto& effect : effects)
            effect->chain = effect->chain == a ? b : effect->chain == b ? a : effect->chain;
    }

    /** As the module asks for it: its own effects change chains first. */
    void Swap (int a, int b)
    {
        for (const auto& effect : effects)
            effect->chain = effect->chain == a ? b : effect->chain == b ? a : effect->chain;

        host.ModuleFxContainer_SwapEffectChains (this, a, b);
    }

    void StartNewChain() override
    {
        // Goes over a separate list, because Remove changes effects during the loop.
        for (const auto& effect : std::vector (Effects()))
            if (effect->chain == activeChain)
                Remove (*effect);
    }

    std::vector<TestEffect*> Effects() const
    {
        std::vector<TestEffect*> list;

        for (const auto& effect : effects)
            list.push_back (effect.get());

        return list;
    }

    // Goes by the module's own note and keeps the order in which effects were made, which need not
    // be the order of their slots.
    std::vector<TestEffect*> InChain (int chain) const
    {
        auto list = Effects();
        std::erase_if (list, [&] (const auto* effect) { return effect->chain != chain; });
        return list;
    }

    PSHost& host;
    bool freesControls = true; ///< Off: a deleted effect's controls stay, as the host must expect of some modules.
    int extraKnobs = 0;        ///< Knobs of each new effect besides "Amount".
    Handle header = 0, area = 0;
    int numChains = 2;
    int activeChain = 0;
    Record<std::string> calls;
    std::vector<std::unique_ptr<Recording<ModuleLabel>>> labels;

private:
    Handle MakeContainer (const char* containerName, juce::Rectangle<int> bounds)
    {
        auto& object = *containers.emplace_back (std::make_unique<Recording<ModuleComponentContainer>> (containerName));
        const auto handle = host.ModuleComponentContainer_CreateComponentContainerGUIObject (&object);
        host.ModuleComponent_SetPosition (handle, bounds.getX(), bounds.getY());
        host.ModuleComponent_SetSize (handle, bounds.getWidth(), bounds.getHeight());
        return handle;
    }

    std::vector<std::unique_ptr<Recording<ModuleComponentContainer>>> containers;
    // Declared after the containers and labels, and so destroyed before them.
    std::vector<std::unique_ptr<TestEffect>> effects, kept;
    juce::MemoryBlock state;
};

/** The recording module with an effects section of two chains of four slots. */
class Effects : public InstanceTest
{
protected:
    void SetUp() override
    {
        // Leaves room for the section, which starts at y = 100 and ends at 447.
        buildPanel = [this] { host().PSModule_SetInitialSize (1000, 500); };
        Start();
        // Made after Start, because the section needs the running host from its constructor on.
        section = &Keep<TestSection> (host());
        section->Build (2);
    }

    PSFxContainer& fx() { return ControlOf<PSFxContainer> (*section); }
    // The index must name an existing chain, since the result is used without a check.
    PSEffectModuleChain& chain (int index) { return *fx().GetChain (index); }
    PSEffectModule& PanelOf (const TestEffect& effect) { return ControlOf<PSEffectModule> (effect); }

    TestEffect& Add (const juce::Uuid& type, int chainIndex = 0, int slot = -1)
    {
        return section->Add (type, chainIndex, slot, juce::Uuid());
    }

    /** One letter per slot: the first letter of the effect's type, its given letter, or "-" for an empty slot. */
    std::string Slots (int chainIndex)
    {
        std::string text;

        for (const auto& id : chain (chainIndex).slotUuids)
            text += id.isNull() ? '-' : LetterOf (id);

        return text;
    }

    char LetterOf (const juce::Uuid& id)
    {
        const auto found = letters.find (id.toString());
        // An id that was not given a letter shows as "?", as for effects that a chain preset
        // loaded under fresh ids.
        return found != letters.end() ? found->second : '?';
    }

    /** Fills chain 0 from a pattern such as "AB-D", and names each effect by its letter. */
    void Fill (const std::string& pattern, int chainIndex = 0, const juce::Uuid& type = TestSection::delayType)
    {
        // The position in the pattern is the slot: "AB-D" fills slots 0, 1 and 3. Effects already
        // in the chain stay.
        for (int slot = 0; slot < (int) pattern.size(); ++slot)
            if (pattern[(size_t) slot] != '-')
                Name (Add (type, chainIndex, slot), pattern[(size_t) slot]);
    }

    TestEffect& Name (TestEffect& effect, char letter)
    {
        letters[effect.instanceID.toString()] = letter;
        // Giving a letter again makes it lead to the newer effect, while the older id still shows
        // the same letter in Slots.
        byLetter[letter] = effect.instanceID;
        return effect;
    }

    /** Found again by its id, since undo makes new objects for old effects. */
    TestEffect& Effect (char letter) { return *section->Find (byLetter.at (letter)); }

    /** As a preset or undo sets it: the module hears of it. */
    void SetAmount (TestEffect& effect, double value) { ControlOf<PSComponent> (*effect.amount).RestoreValue (value); }
    // Read from the module's knob, not from the control, so it shows what the module has been
    // told.
    double AmountOf (char letter) { return Effect (letter).amount->value; }

    juce::String LabelText (int index) { return ControlOf<PSLabel> (*section->labels[(size_t) index]).getText(); }

    PSUndoManager& history() { return gui().undoManager; }

    TestSection* section = nullptr;
    // Entries outlive their effects on purpose of lookup: an undone deletion brings the id back,
    // and its letter must still be known.
    std::map<juce::String, char> letters;
    std::map<char, juce::Uuid> byLetter;
};
