#include "InstanceTest.h"

namespace
{
class ProcessorState : public InstanceTest
{
protected:
    void SetUp() override
    {
        hostKind = HostKind::plugIn;
        buildPanel = [this] { knob = &AddKnob ("Cutoff"); };
        Start();

        ControlOf<PSComponent> (*knob).RestoreValue (0.75);
        instrument().state = "module bytes";
        processor->SetUserOversampling (3);
        processor->getStateInformation (saved);
    }

    void Restore (const juce::MemoryBlock& bytes)
    {
        processor->setStateInformation (bytes.getData(), (int) bytes.getSize());
    }
    bool IsRestored()
    {
        return knob->value == 0.75 && instrument().state == "module bytes" && core().userOversampling == 3;
    }

    Recording<ModuleKnob>* knob = nullptr;
    juce::MemoryBlock saved;
};
}

TEST_F (ProcessorState, ComesBackAlsoFromAnotherThreadAndJunkChangesNothing)
{
    Restart();
    OnOtherThread ([&] { Restore (saved); });
    EXPECT_TRUE (WaitUntil ([&] { return IsRestored(); }));

    Restore (Bytes ("junk"));
    Restore ({ saved.getData(), saved.getSize() / 2 });
    EXPECT_TRUE (IsRestored());
}

TEST_F (ProcessorState, IsKeptAndHandedBackUntilThereIsAModule)
{
    GetModuleFile().deleteFile();
    Restart();
    Restore (saved);
    juce::MemoryBlock handedBack;
    processor->getStateInformation (handedBack);

    Restart();
    Restore (handedBack);
    InstallModule();
    ASSERT_TRUE (panel().LoadExistingCodeRezFile());
    gui().OnSuccessfulCodeRezLoad();
    EXPECT_TRUE (WaitUntil ([&] { return IsRestored(); }));
}
