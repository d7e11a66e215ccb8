#pragma once

#include "ModuleComponentContainer.h"

/** The operations of the module's effects section: what the host asks and tells the module about chains and effects.
    They have their own table at byte 0 of the section's object; the section's control part comes after, at byte 240.

    Ids are 16 bytes; a slot without an effect has 16 zero bytes. Chains are numbered from 0. Message thread.
*/
class ModuleEffectsSection
{
public:
    virtual ~ModuleEffectsSection() = default;

    virtual void Reserved2() {}
    virtual void Reserved3() {}
    virtual void Reserved4() {}
    virtual void Reserved5() {}

    /** 6: the state of the whole section, as a value tree of type "fxContainer" in the framework's binary form, with an
        int "activeEffectChain". The module keeps the bytes; the host reads them before it calls again.
    */
    virtual const void* GetSectionState (int* size) = 0;

    /** 7: a state to apply, with "sourceEffectChain" and "destEffectChain" added: with a destination of 0 or more,
        only the effects of the source chain are to be made again in that chain, with their ids. Null and -1: a preset
        without the section's state.
    */
    virtual void SetSectionState (const void* data, int size) = 0;

    virtual void Reserved8() {}
    virtual void Reserved9() {}
    virtual void Reserved10() {}
    virtual void Reserved11() {}
    virtual void Reserved12() {}
    virtual void Reserved13() {}
    virtual void Reserved14() {}
    virtual void Reserved15() {}
    virtual void Reserved16() {}
    virtual void Reserved17() {}
    virtual void Reserved18() {}
    virtual void Reserved19() {}
    virtual void Reserved20() {}
    virtual void Reserved21() {}
    virtual void Reserved22() {}
    virtual void Reserved23() {}
    virtual void Reserved24() {}
    virtual void Reserved25() {}
    virtual void Reserved26() {}
    virtual void Reserved27() {}
    virtual void Reserved28() {}
    virtual void Reserved29() {}
    virtual void Reserved30() {}
    virtual void Reserved31() {}
    virtual void Reserved32() {}
    virtual void Reserved33() {}
    virtual void Reserved34() {}
    virtual void Reserved35() {}
    virtual void Reserved36() {}
    virtual void Reserved37() {}
    virtual void Reserved38() {}
    virtual void Reserved39() {}
    virtual void Reserved40() {}
    virtual void Reserved41() {}
    virtual void Reserved42() {}
    virtual void Reserved43() {}
    virtual void Reserved44() {}
    virtual void Reserved45() {}
    virtual void Reserved46() {}
    virtual void Reserved47() {}
    virtual void Reserved48() {}
    virtual void Reserved49() {}
    virtual void Reserved50() {}
    virtual void Reserved51() {}
    virtual void Reserved52() {}
    virtual void Reserved53() {}
    virtual void Reserved54() {}
    virtual void Reserved55() {}
    virtual void Reserved56() {}
    virtual void Reserved57() {}
    virtual void Reserved58() {}
    virtual void Reserved59() {}
    virtual void Reserved60() {}
    virtual void Reserved61() {}
    virtual void Reserved62() {}
    virtual void Reserved63() {}
    virtual void Reserved64() {}
    virtual void Reserved65() {}
    virtual void Reserved66() {}
    virtual void Reserved67() {}
    virtual void Reserved68() {}
    virtual void Reserved69() {}
    virtual void Reserved70() {}
    virtual void Reserved71() {}
    virtual void Reserved72() {}
    virtual void Reserved73() {}
    virtual void Reserved74() {}
    virtual void Reserved75() {}
    virtual void Reserved76() {}
    virtual void Reserved77() {}
    virtual void Reserved78() {}
    virtual void Reserved79() {}
    virtual void Reserved80() {}
    virtual void Reserved81() {}
    virtual void Reserved82() {}
    virtual void Reserved83() {}
    virtual void Reserved84() {}
    virtual void Reserved85() {}
    virtual void Reserved86() {}
    virtual void Reserved87() {}
    virtual void Reserved88() {}

    /** 89 to 91: the effects as the module has them, in its order. A handle is that of the effect's panel, or
        negative. The host asks with chain -1 first when it loads into every chain, and then with the effect's own.
    */
    virtual int GetNumChains() = 0;
    virtual int GetNumEffects (int chain) = 0;
    virtual Handle GetEffectHandle (int chain, int index) = 0;

    /** 92: true while the state that comes through 7 is meant for one chain. */
    virtual void SetLoadingIntoOneChain (bool) {}

    /** 93: true from the start of a load of the section to its end. */
    virtual void SetLoadingState (bool) {}

    /** 94: gives the effect with the old id the new one. False when there is none. */
    virtual bool ChangeInstanceID (const std::uint8_t* oldID, const std::uint8_t* newID) = 0;

    /** 95: the state from 6 was read. */
    virtual void OnSectionStateRead() {}

    /** 96: make the effect again, with that id, and place it with ModuleFxContainer_AddEffect before returning. */
    virtual void CreateEffect (const std::uint8_t* typeID, int chain, int slot, const std::uint8_t* instanceID) = 0;

    /** 97: delete the effect, through ModuleFxContainer_DeleteEffect. */
    virtual void DeleteEffect (const std::uint8_t* instanceID, bool) = 0;

    virtual void Reserved98() {}
    virtual void Reserved99() {}

    /** 100: move the effect, through ModuleFxContainer_MoveEffectToNewChain. */
    virtual void MoveEffect (const std::uint8_t* instanceID, int chain, int slot) = 0;

    /** 101: empty the chain that is shown, as the user asked for a new one. */
    virtual void StartNewChain() {}

    virtual void Reserved102() {}
    virtual void Reserved103() {}

    /** 104: the user or undo changed the order of a chain: count ids, one per slot. */
    virtual void OnSlotOrderChanged (int chain, const std::uint8_t* ids, int count) = 0;

    /** 105: the handle of header control k (0 to 6) at a chain's place (0 to 3). */
    virtual Handle GetHeaderControl (int /* place */, int /* k */) { return 0; }

    /** 106: undo or redo swapped two chains. */
    virtual void OnChainsSwapped (int a, int b) = 0;

    char reserved8[232] {};
};

static_assert (sizeof (ModuleEffectsSection) == 240);

/** The module's side of an effects section: its operations, and then the control that shows it. */
class ModuleEffectsContainer : public ModuleEffectsSection, public ModuleComponentContainer
{
};
