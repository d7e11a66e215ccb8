/*
 * Runs the plugin processor and its editor window inside the test process, with a module that the
 * test controls. A start puts the module file in place, adds the instance to `running`,
 * initialises and prepares the processor, and then opens the window. MakeRecordingModule finds its
 * way back to the instance through that list, by the host pointer it is given.
 */
#include "Instance.h"

#include "FakeInput.h"

#include "settings/UtilityFunctions.h"

namespace
{
std::vector<Instance*> running;
}

extern "C" Module* MakeRecordingModule (PSHost* host, PSResources* resources)
{
    // The result is dereferenced unchecked, so the host must belong to a listed instance, and each
    // listed instance needs its processor, through which host() goes.
    auto& instance =
        **std::find_if (running.begin(), running.end(), [&] (auto* candidate) { return &candidate->host() == host; });
    auto made = instance.makeModule();
    made->host = host;
    made->resources = resources;

    // A module that comes from makeModule with its own onInitialize keeps it, and buildPanel is
    // then not called from here.
    if (! made->onInitialize)
    {
        made->onInitialize = [&instance]
        {
            if (instance.buildPanel)
                instance.buildPanel();

            return true;
        };
    }

    return made.release();
}

juce::File Instance::GetModuleFile()
{
    return GetUserFolder (false, true) + "/NB-VEX/Plugin/plugindatafile";
}

void Instance::InstallModule (const juce::String& codeImage)
{
    packer.Write (BytesOf (BuiltFile (codeImage)), GetModuleFile());
}

void Instance::InstallDemo()
{
    WriteFile (GetModuleFile(), BytesOf (BuiltFile ("demo/plugindatafile")));
}

void Instance::Start()
{
    InstallModule();
    StartAsInstalled();
}

void Instance::StartDemo()
{
    InstallDemo();
    StartAsInstalled();
}

void Instance::StartAsInstalled()
{
    // Stopping first lets Restart reuse this path: the old window and processor go, while the
    // installed file and the kept control objects stay.
    Stop();
    running.push_back (this);

    processor = std::make_unique<PspluginAudioProcessor> (identity, hostKind);
    processor->Initialize (launchOptions);
    processor->setRateAndBufferSizeDetails (48000.0, 512);
    processor->prepareToPlay (48000.0, 512);
    OpenEditor();
}

void Instance::OpenEditor()
{
    // Out of the way, so that nothing starts out hovered.
    FakeInput::MovePointer (9999, 9999);
    FakeInput::Flush();

    window = std::make_unique<juce::DocumentWindow> ("Test", juce::Colours::black, 0, false);

    window->setWantsKeyboardFocus (false);
    window->setUsingNativeTitleBar (true);
    window->setContentOwned (processor->createEditorIfNeeded(), true);
    window->setTopLeftPosition (20, 40);
    window->addToDesktop();
    window->setVisible (true);

    std::ignore = WaitUntil (
        [this]
        {
            // Focus is asked for again at each poll until it arrives. The result of the wait is
            // ignored, so opening goes on without it.
            if (! gui().hasKeyboardFocus (true))
                gui().grabKeyboardFocus();

            return gui().hasKeyboardFocus (true);
        });

    DeliverMessages();
}

void Instance::Stop()
{
    // The window owns the editor, which must be deleted before the processor that created it.
    window.reset();
    processor.reset();
    std::erase (running, this);
}

void Instance::Restart()
{
    StartAsInstalled();
}

juce::AudioBuffer<float> Instance::RunBlock (const juce::MidiBuffer& midi, int numSamples)
{
    juce::AudioBuffer<float> audio (2, numSamples);
    audio.clear();
    // processBlock writes its output into the buffer it reads from, so it gets a copy.
    midiOut = midi;
    processor->processBlock (audio, midiOut);
    return audio;
}

Recording<ModuleKnob>& Instance::AddKnob (const char* name)
{
    auto& object = NewObject<ModuleKnob> (name);
    // Counts of 0, 1 and 8 give x = 20, 90 and 580; a count of 9 wraps round to 20 on the same
    // row.
    const int column = panel().GetNumControls() % 9;
    Place (host().ModuleKnob_CreateKnobGUIObject (&object, 0.0, 1.0, 0.0), { 20 + 70 * column, 200, 60, 60 });
    return object;
}

void Instance::Place (Handle handle, juce::Rectangle<int> bounds)
{
    host().ModuleComponent_SetPosition (handle, bounds.getX(), bounds.getY());
    host().ModuleComponent_SetSize (handle, bounds.getWidth(), bounds.getHeight());
}
