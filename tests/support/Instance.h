#pragma once

#include "Audio.h"
#include "Gestures.h"
#include "ModulePacker.h"
#include "Pictures.h"
#include "Recording.h"
#include "TestFiles.h"
#include "Waiting.h"

#include "app/PSContainer.h"
#include "app/PluginProcessor.h"
#include "gui/GuiManager.h"
#include "settings/PSPrefs.h"

#include <controls/ModuleKnob.h>

/** A whole instance of the product with its editor on screen, in whatever folder roots are in force. */
class Instance
{
public:
    Instance() = default;
    ~Instance() { Stop(); }

    /** Installs the recording module with the packer's resources, and starts. */
    void Start();
    void StartDemo();

    /** Starts with whichever module is installed, if any. */
    void StartAsInstalled();
    void Stop();
    void Restart();

    /** A build of the recording module, named as its file beside the test program. */
    void InstallModule (const juce::String& codeImage = "recording-module.so");
    static void InstallDemo();
    static juce::File GetModuleFile();

    void OpenEditor();
    void CloseEditor() { window.reset(); }

    /** Runs the processor on the calling thread. What it sends out is left in midiOut. */
    juce::AudioBuffer<float> RunBlock (const juce::MidiBuffer& midi = {}, int numSamples = 512);

    /** A recording control object, which outlives the instance. */
    template <typename Family>
    Recording<Family>& NewObject (const char* name)
    {
        return Keep<Recording<Family>> (name);
    }

    template <typename Object, typename... Arguments>
    Object& Keep (Arguments&&... arguments)
    {
        const auto object = std::make_shared<Object> (std::forward<Arguments> (arguments)...);
        objects.push_back (object);
        return *object;
    }

    /** A knob from 0 to 1 that is at 0, 60 pixels square, to the right of the one before. */
    Recording<ModuleKnob>& AddKnob (const char* name);

    void Place (Handle handle, juce::Rectangle<int> bounds);

    /** The host's control for a module's object, or with a name. It must exist. */
    template <typename Control = juce::Component>
    Control& ControlOf (const ModuleComponent& object)
    {
        return dynamic_cast<Control&> (*panel().GetPSComponent (object.handle));
    }

    template <typename Control = juce::Component>
    Control& ControlNamed (const juce::String& name)
    {
        return dynamic_cast<Control&> (*panel().GetPSComponentByName (name));
    }

    PSCore& core() const { return processor->GetCore(); }
    GuiManager& gui() const { return *core().gui; }
    PSContainer& panel() const { return *core().GetPanel(); }
    PSHost& host() const { return *core().host; }
    RecordingModule& instrument() const { return dynamic_cast<RecordingModule&> (*core().GetModule()); }
    juce::AudioProcessorEditor& editor() const { return *processor->getActiveEditor(); }
    static PSPrefs& prefs() { return *PSPrefs::get(); }

    // What the next start uses.
    ProductIdentity identity = ProductIdentity::Instrument();
    HostKind hostKind = HostKind::standalone;
    LaunchOptions launchOptions;
    ModulePacker packer;
    std::function<std::unique_ptr<RecordingModule>()> makeModule = [] { return std::make_unique<RecordingModule>(); };

    /** Runs inside the module's Initialize, at every load. Controls may also be created at any time after the start. */
    std::function<void()> buildPanel;

    std::unique_ptr<PspluginAudioProcessor> processor;
    std::unique_ptr<juce::ResizableWindow> window;
    juce::MidiBuffer midiOut;

private:
    std::vector<std::shared_ptr<void>> objects;
};
