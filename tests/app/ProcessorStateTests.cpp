/*
 * Saves the state of a plug-in instance and restores it after restarts, from another thread, from
 * damaged bytes and before a module is there. SetUp leaves a known state in saved, and the tests
 * pass that or a variation of it to Restore and ask IsRestored for the outcome.
 */
#include "InstanceTest.h"

#include "support/BoundedValueTree.h"

#include <thread>

namespace
{
class ProcessorState : public InstanceTest
{
protected:
    void SetUp() override
    {
        // The kind of host and the panel have to be set before Start, which uses them.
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
    // Covers the three parts a state carries: a control's value, the module's own bytes and the
    // user's oversampling.
    bool IsRestored()
    {
        return knob->value == 0.75 && instrument().state == "module bytes" && core().userOversampling == 3;
    }

    // Set again whenever buildPanel runs, so it points into the panel built last.
    Recording<ModuleKnob>* knob = nullptr;
    juce::MemoryBlock saved;
};
}

TEST_F (ProcessorState, ComesBackAlsoFromAnotherThreadAndJunkChangesNothing)
{
    // A host may ask for the state on a thread of its own, which waits while the message thread reads the controls.
    juce::MemoryBlock asked;
    std::atomic<bool> answered { false };
    std::thread host (
        [&]
        {
            processor->getStateInformation (asked);
            answered = true;
        });
    // Waiting comes before the join, which would block the very thread that the host's request
    // needs.
    EXPECT_TRUE (WaitUntil ([&] { return answered.load(); }));
    host.join();

    Restart();
    OnOtherThread ([&] { Restore (asked); });
    EXPECT_TRUE (WaitUntil ([&] { return IsRestored(); }));

    Restore (Bytes ("junk"));
    Restore ({ saved.getData(), saved.getSize() / 2 });
    EXPECT_TRUE (IsRestored());

    // A state whose one tree has more properties than the reader takes is refused whole, like a damaged one.
    ControlOf<PSComponent> (*knob).RestoreValue (0.2);
    juce::MemoryBlock other;
    processor->getStateInformation (other);
    auto wide = ReadValueTree (other);
    juce::ValueTree properties ("wide");

    for (int i = 0; i <= 10'000; ++i)
        properties.setProperty ("p" + juce::String (i), i, nullptr);

    wide.appendChild (properties, nullptr);
    // Brings the knob back to 0.75 first. The wide state carries 0.2, so reading even a part of it
    // would show.
    Restore (saved);
    ASSERT_TRUE (IsRestored());
    Restore (ValueTreeToBytes (wide));
    EXPECT_TRUE (IsRestored());
}

TEST_F (ProcessorState, IsKeptAndHandedBackUntilThereIsAModule)
{
    GetModuleFile().deleteFile();
    Restart();
    Restore (saved);
    juce::MemoryBlock handedBack;
    processor->getStateInformation (handedBack);

    // The second restart drops what the instance had kept, so the state can come from the
    // handed-back bytes alone.
    Restart();
    Restore (handedBack);
    InstallModule();
    ASSERT_TRUE (panel().LoadExistingCodeRezFile());
    gui().OnSuccessfulCodeRezLoad();
    EXPECT_TRUE (WaitUntil ([&] { return IsRestored(); }));
}
