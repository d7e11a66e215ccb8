#include "app/PluginProcessor.h"

#include "app/ModuleRunner.h"
#include "app/PSContainer.h"
#include "app/PluginEditor.h"
#include "controls/framework/AutoParameter.h"
#include "controls/framework/SVNCache.h"
#include "gui/GuiManager.h"
#include "gui/PresetRecordState.h"
#include "mapping/ControlMappingManager.h"
#include "online/PSInternet.h"
#include "presets/PresetManager.h"
#include "settings/PSPrefs.h"
#include "support/BoundedValueTree.h"
#include "support/Log.h"

namespace
{
constexpr int spareParameters = 128;
}

PspluginAudioProcessor::PspluginAudioProcessor (const ProductIdentity& product, HostKind kind)
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo())
                          .withOutput ("Output", juce::AudioChannelSet::stereo())),
      identity (product), hostKind (kind)
{
    blockMidi.ensureSize (ModuleRunner::midiCapacityInBytes);
    unusedMidi.ensureSize (ModuleRunner::midiCapacityInBytes);
}

void PspluginAudioProcessor::Initialize (const LaunchOptions& options)
{
    PSPrefs::Retain (identity);
    Log ("PspluginAudioProcessor::Initialize() ENTER");

    auto& prefs = *PSPrefs::get();
    prefs.bWriteSharedLogin = prefs.bWriteSharedLogin || options.writeSharedLogin;
    prefs.bFinishInstall = prefs.bFinishInstall || options.finishInstall;

    PSInternet::Retain();
    core = std::make_unique<PSCore> (*this, hostKind);
    PSInternet::get()->Initialize (core->gui.get(), options.user, options.password);

    // Both wait for a module, which the asynchronous update serves once there is one. A file that the launch names
    // wins over the last preset once it has loaded; one that does not load leaves the last preset to come back.
    core->gui->bLoadGlobalMappings = true;
    core->gui->bRestoreLastPreset = core->IsStandalone() && prefs.LoadLastPresetStandalone;
    core->gui->SetCommandLineFile (options.file);
    LoadInstalledModule();

    if (core->IsStandalone() && identity.features.oversampling)
        SetUserOversampling (prefs.LastStandaloneQuality);

    Log ("PspluginAudioProcessor::Initialize() EXIT");
}

PspluginAudioProcessor::~PspluginAudioProcessor()
{
    if (core == nullptr)
        return;

    cancelPendingUpdate();

    // Neither lives in the cache folder, so both are handed to the writer before a queued clear of it is waited for.
    core->mappingManager->SaveGlobalMappings (true);
    PSPrefs::get()->SaveAppProps();

    if (core->IsStandalone())
    {
        // The last session goes into the cache folder: a clear of that folder asked before the quit comes first.
        PSInternet::get()->catalog.FinishJobs();
        RememberLastPreset();
        PSPrefs::get()->SaveAppProps();
    }

    core->gui->OnShutDown();
    core.reset();
    PSInternet::Release();

    if (PSPrefs::refCount == 1)
        SVNCache::Clear();

    Log ("The instance has shut down.");
    PSPrefs::Release();
}

juce::String PspluginAudioProcessor::WriteLastSession()
{
    auto& gui = *core->gui;

    if (! PSPrefs::get()->LoadLastPresetStandalone || gui.presetManager == nullptr || core->GetModule() == nullptr)
        return {};

    // Under the preset's own record, which the next start gives back to it.
    TPresetStruct lastSession = gui.presetManager->curPreset;
    lastSession.location = juce::File (PSInternet::get()->catalog.GetProductCacheFolder ({}))
                               .getChildFile ("LastSession.preset")
                               .getFullPathName();
    lastSession.presetID = {};

    const bool written = juce::File (lastSession.location).getParentDirectory().createDirectory().wasOk()
                         && gui.presetManager->SavePreset (lastSession, false, true);
    return written ? lastSession.location : juce::String();
}

void PspluginAudioProcessor::RememberLastPreset()
{
    auto& prefs = *PSPrefs::get();
    auto& gui = *core->gui;

    if (! prefs.LoadLastPresetStandalone || gui.presetManager == nullptr || core->GetModule() == nullptr)
        return;

    auto& presets = *gui.presetManager;
    auto path = presets.curPreset.location;

    // The sound that was never saved is kept aside.
    if (gui.bPresetDirty)
        if (const auto lastSession = WriteLastSession(); lastSession.isNotEmpty())
            path = lastSession;

    prefs.LastPresetLoadedForStandalone = path;
    prefs.LastPresetRecordForStandalone =
        PresetRecordToTree (presets.curPreset)
            .toXmlString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

void PspluginAudioProcessor::LoadInstalledModule()
{
    auto& panel = *core->GetPanel();
    auto& client = *PSInternet::get();
    const bool hasStore = client.GetBaseURL().isNotEmpty();

    // A first start is no error: the module comes after the login.
    if (hasStore && ! panel.CodeRezFileExists())
        return;

    if (panel.LoadExistingCodeRezFile())
        return core->gui->OnSuccessfulCodeRezLoad();

    core->gui->SetStartupError ("Could Not Load " + identity.productName,
                                "The instrument could not be loaded: " + panel.loadError + ".");

    // A file that nothing will replace is kept.
    if (! hasStore || PSPrefs::get()->LoadPluginLocally)
        return;

    Log ("Failed to load module. Deleting and attempting redownload.");
    panel.GetCodeRezFile().deleteFile();
    client.catalog.DownloadProduct (identity.moduleProductID, false);
}

void PspluginAudioProcessor::SetUserOversampling (int factor)
{
    core->runner->SetUserOversampling (factor);

    if (core->IsStandalone())
        PSPrefs::get()->LastStandaloneQuality = core->userOversampling;
}

AutoParameter* PspluginAudioProcessor::GetAutoParameter (int index) const
{
    return static_cast<AutoParameter*> (getParameters()[index]);
}

void PspluginAudioProcessor::ProvideParameters (int numControls)
{
    while (getParameters().size() < numControls + spareParameters)
        addParameter (new AutoParameter (*core));
}

void PspluginAudioProcessor::NotifyHostOfNewParameters()
{
    if (! core->IsStandalone())
        updateHostDisplay (
            ChangeDetails().withLatencyChanged (true).withParameterInfoChanged (true).withProgramChanged (true));
}

bool PspluginAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    return layout.getMainInputChannels() <= 2 && juce::isPositiveAndBelow (layout.getMainOutputChannels() - 1, 2);
}

void PspluginAudioProcessor::prepareToPlay (double sampleRate, int maxBlockSize)
{
    core->runner->Prepare (sampleRate, maxBlockSize);
}

void PspluginAudioProcessor::processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    const juce::ScopedLock scope (core->hostState.mutex);
    auto* instrument = core->hostState.loadingMarks == 0 ? core->GetStartedModule() : nullptr;
    const int length = audio.getNumSamples();

    // The buffers' own arrays answer whether they are empty without a call.
    if (! midi.data.isEmpty())
        blockMidi.addEvents (midi, -std::numeric_limits<int>::max(), -1, 0);

    inbox.MoveInto (blockMidi);

    // The toolbar's light is on the message thread: only the flag's first setting asks for it.
    if (! blockMidi.data.isEmpty() && ! core->gui->bMidiActivity.exchange (true))
        core->gui->triggerAsyncUpdate();

    midi.clear();

    if (instrument == nullptr || audio.getNumChannels() == 0)
    {
        audio.clear();
        blockMidi.clear();
        return;
    }

    // A host may ask for no samples at all. The MIDI then waits for the next block.
    if (length == 0)
        return;

    const juce::ScopedNoDenormals noDenormals;

    for (int channel = getTotalNumInputChannels(); channel < audio.getNumChannels(); ++channel)
        audio.clear (channel, 0, length);

    core->runner->UpdateTransport (getPlayHead(), length);

    // Most blocks have no MIDI, and nothing for the mappings to see.
    if (! blockMidi.data.isEmpty())
        HandleLearnedControls (blockMidi);

    core->runner->Run (*instrument, audio, blockMidi, midi);
    blockMidi.clear();
}

void PspluginAudioProcessor::HandleLearnedControls (juce::MidiBuffer& midi)
{
    unusedMidi.clear();

    for (const auto event : midi)
    {
        if (core->mappingManager->OnMIDIMessage (event))
            continue;

        if (event.numBytes >= 2 && (event.data[0] & 0xf0) == 0xc0)
            core->gui->OnProgramChange (event.data[1], true);

        unusedMidi.addEvent (event.data, event.numBytes, event.samplePosition);
    }

    midi.swapWith (unusedMidi);
}

juce::AudioProcessorEditor* PspluginAudioProcessor::createEditor()
{
    return new PspluginAudioProcessorEditor (*this);
}

void PspluginAudioProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    // The controls may only be read on the message thread, so another thread waits for it.
    const auto save = [this]
    {
        handleAsyncUpdate();
        juce::ValueTree state ("savedState");
        core->gui->SavePluginStateToValueTree (state);
        return ValueTreeToBytes (state);
    };

    std::function<void()> call = [&] { destination = save(); };

    juce::MessageManager::getInstance()->callFunctionOnMessageThread (
        [] (void* function) -> void*
        {
            (*static_cast<decltype (call)*> (function))();
            return nullptr;
        },
        &call);
}

void PspluginAudioProcessor::setStateInformation (const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return;

    ExchangeWaitingState (juce::MemoryBlock (data, (size_t) size));

    if (IsMessageThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

std::optional<juce::MemoryBlock>
PspluginAudioProcessor::ExchangeWaitingState (std::optional<juce::MemoryBlock> replacement)
{
    const juce::ScopedLock scope (waitingStateLock);
    return std::exchange (waitingState, std::move (replacement));
}

void PspluginAudioProcessor::handleAsyncUpdate()
{
    if (const auto bytes = ExchangeWaitingState ({}))
        ApplyState (*bytes);
}

void PspluginAudioProcessor::ApplyState (const juce::MemoryBlock& bytes)
{
    if (const auto state = ReadValueTree (bytes); state.isValid())
    {
        auto* presets = core->gui->presetManager.get();
        const juce::ScopedValueSetter hostState (presets->bLoadingHostState, true);
        core->gui->LoadPluginStateFromValueTree (state);
    }
    else
        Log ("The saved state is damaged, and was not applied.");
}
