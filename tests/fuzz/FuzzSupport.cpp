#include "FuzzSupport.h"

#include "Instance.h"
#include "Sandbox.h"

#include "platform/Folders.h"
#include "presets/PresetDB.h"

#include <unistd.h>

namespace
{
juce::File RunFolder()
{
    // In memory where the machine offers it, so that a million writes cost no disk. Never destroyed, for the handler
    // that removes it at exit.
    static const auto* folder = []
    {
        const juce::File shm ("/dev/shm");
        const auto parent = shm.isDirectory() ? shm : juce::File::getSpecialLocation (juce::File::tempDirectory);
        auto* made = new juce::File (parent.getChildFile ("nbvex-fuzz-" + juce::String (getpid())));
        made->createDirectory();
        std::atexit ([] { RunFolder().deleteRecursively(); });
        return made;
    }();

    return *folder;
}
}

juce::File FuzzFile (const juce::String& name)
{
    return RunFolder().getChildFile (name);
}

juce::File WriteFuzzFile (const juce::File& file, const uint8_t* data, size_t size)
{
    file.getParentDirectory().createDirectory();

    // An input that could not be read was kept aside beside the file; a run of millions would fill the folder.
    for (const auto& kept :
         file.getParentDirectory().findChildFiles (juce::File::findFiles, false, file.getFileName() + " (unreadable *"))
        kept.deleteFile();

    file.replaceWithData (data, size);
    return file;
}

namespace
{
Sandbox* theSandbox = nullptr;
Instance* theInstance = nullptr;
}

void FuzzSandbox()
{
    if (theSandbox == nullptr)
    {
        theSandbox = new Sandbox();

        // Neither it nor the instance is ever destroyed: the run ends in exit(), after the module's own exit handlers
        // have freed what unloading it would free again. The display ends with the process; the folders go here.
        std::atexit ([] { juce::File (std::getenv (userRootVariable)).getParentDirectory().deleteRecursively(); });
    }
}

Instance& FuzzInstance (const std::function<void (Instance&)>& prepare)
{
    if (theInstance == nullptr)
    {
        FuzzSandbox();
        theInstance = new Instance();

        if (prepare)
            prepare (*theInstance);

        theInstance->StartDemo();

        // The demo's presets where the store's installation would have put them.
        BuiltFile ("demo/presets").copyDirectoryTo (PresetDB::GetFactoryPresetFolder());
        zePresetDB->RequestRescan();
        std::ignore = WaitUntil ([] { return ! zePresetDB->IsScanning(); });
        DeliverMessages();
    }

    return *theInstance;
}

void PlayNote (Instance& instance)
{
    juce::MidiBuffer note;
    note.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    note.addEvent (juce::MidiMessage::noteOff (1, 60), 200);
    const auto sound = instance.RunBlock (note, 256);

    for (int channel = 0; channel < sound.getNumChannels(); ++channel)
        for (int i = 0; i < sound.getNumSamples(); ++i)
            if (! std::isfinite (sound.getSample (channel, i)))
            {
                std::fputs ("The sound is not a number.\n", stderr);
                std::abort();
            }

    juce::MidiBuffer silence;
    silence.addEvent (juce::MidiMessage::allNotesOff (1), 0);
    instance.RunBlock (silence, 64);
}

void WriteSeed (const juce::File& folder, const juce::String& name, const juce::MemoryBlock& bytes)
{
    folder.createDirectory();
    folder.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize());
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    if (const auto* seeds = std::getenv ("NBVEX_FUZZ_SEEDS"))
    {
        WriteSeeds (juce::File (seeds));
        std::exit (0);
    }

    return 0;
}
