#include "sections/BackgroundSection.h"
#include "sections/EffectsSection.h"
#include "sections/EnvelopeSection.h"
#include "sections/HeaderSection.h"
#include "sections/KeyboardSection.h"
#include "sections/OutputSection.h"
#include "sections/PatchBaySection.h"
#include "sections/PerformanceSection.h"
#include "sections/SampleSection.h"
#include "sections/ScopeSection.h"
#include "sections/SettingsPageSection.h"
#include "sections/ToneSection.h"
#include "sections/VelocitySection.h"

namespace
{
/** A small polyphonic synthesizer that gives every part of the host something to do. */
class DemoInstrument final : public Module
{
public:
    DemoInstrument (PSHost& host, PSResources& resources)
        : context { host, resources, parameters, synth, [this] (auto message) { Play (message); }, woken }
    {
    }

    bool Initialize() override
    {
        context.host.PSModule_SetInitialSize (Grid::panel.getWidth(), Grid::panel.getHeight());

        // From the back of the panel to its front, which is also the way of the audio.
        Add<BackgroundSection>();
        Add<HeaderSection>();
        Add<ToneSection>();
        keyboard = &Add<KeyboardSection>();
        Add<PerformanceSection>();
        Add<EnvelopeSection>();
        Add<VelocitySection>();
        Add<SampleSection>();
        Add<EffectsSection>();
        Add<OutputSection>();
        Add<ScopeSection>();
        Add<SettingsPageSection>();

        int hasCables = 0;
        context.host.PSModule_GetExtendedValue (ExtendedValue::productHasCables, 0, 0, 0, 0, 0, 0, &hasCables, nullptr,
                                                nullptr, nullptr, nullptr);

        if (hasCables != 0)
            patchBay = &Add<PatchBaySection>();

        context.host.PSModule_StartTimer (0, Section::tickMs);
        return true;
    }

    void Prepare (double sampleRate, int) override
    {
        synth.Prepare (sampleRate);

        for (auto& section : sections)
            section->Prepare (sampleRate);
    }

    void ProcessSample (ModuleFrame& frame, const juce::MidiBuffer& midi) override
    {
        // Nearly every sample, at rest or playing, comes with no MIDI and nothing from the panel, and takes the
        // shortest way for its kind; the rest is below.
        if (midi.data.isEmpty() && ! woken.load (std::memory_order_relaxed))
        {
            if (resting)
            {
                frame.output[0] = frame.output[1] = 0.0f;
                return;
            }

            PlaySample (frame);
            return;
        }

        ProcessAnySample (frame, midi);
    }

    [[gnu::noinline]] void PlaySample (ModuleFrame& frame) { Sound (frame, false); }

    [[gnu::noinline]] void ProcessAnySample (ModuleFrame& frame, const juce::MidiBuffer& midi)
    {
        // What raised the flag is in place by now, and is seen below or at the next question whether all rests.
        // Whatever raises it after this question is seen at the next sample, which looks again.
        const bool wokenNow = woken.load (std::memory_order_relaxed) && woken.exchange (false);

        if (wokenNow && panicked.load (std::memory_order_relaxed) && panicked.exchange (false))
            synth.Silence();

        const bool midiCame = ! midi.data.isEmpty();

        if (midiCame)
            HandleMidi (midi);

        // While nothing sounds, nor rings on in an effect, nor waits to start, every section would only pass silence
        // on, and a sample at rest changes nothing later. Then every sample is skipped, and nothing is asked of the
        // sections, until MIDI comes, on the sample that it comes, or the panel wakes the instrument from the
        // message thread (a key played, the chime started, Panic, a reset), at the next sample. An effect that the
        // panel adds or moves meanwhile only ever gets silence, which leaves it as it is.
        if (resting && ! midiCame && ! wokenNow)
        {
            frame.output[0] = frame.output[1] = 0.0f;
            return;
        }

        if (std::exchange (resting, false))
            samplesToRestCheck = 1;

        // A key played on the panel wakes the instrument once it is in place, so that no other sample need look.
        if (wokenNow)
            keyboard->PlayWaitingNotes();

        Sound (frame, wokenNow);
    }

    /** A sample through the voices and the sections, once whatever came with it has been taken. */
    [[gnu::always_inline]] void Sound (ModuleFrame& frame, bool wokenNow)
    {
        // Through a frame of its own, which no section can reach but through the reference that it is given, so that
        // the compiler keeps it in registers rather than write it out and read it back at every section. The inputs
        // are copied one by one, as the host wrote them, so that the copies cost nothing where no section reads them.
        ModuleFrame sample;
        sample.input[0] = frame.input[0];
        sample.input[1] = frame.input[1];
        sample.output[0] = sample.output[1] = synth.Render();

        // Panic wakes the instrument once it is pressed, so that only a woken sample need ask for it.
        if (wokenNow)
            std::get<Place<PerformanceSection>> (audioChain)->TakePanic();

        std::apply ([&sample] (auto&... section) { (section->Process (sample), ...); }, audioChain);
        frame.output[0] = sample.output[0];
        frame.output[1] = sample.output[1];

        if (--samplesToRestCheck <= 0)
        {
            samplesToRestCheck = restCheckInterval;

            resting = IsAtRest();
        }
    }

    int OnMessage (ModuleComponent* control, int code, std::int64_t a, int b, int c, double value, void* data) override
    {
        if (code == ModuleNotifications::reset)
        {
            panicked = true;
            woken = true;
        }

        int answer = 0;

        for (auto& section : sections)
            answer |= section->OnMessage (control, code, a, b, c, value, data);

        return answer;
    }

    const void* GetState (int* size) override
    {
        juce::XmlElement state ("state");

        for (auto& section : sections)
            section->SaveState (state);

        stateText = state.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()).toStdString();
        *size = (int) stateText.size();
        return stateText.data();
    }

    void SetState (const void* data, int size) override
    {
        const auto state = juce::parseXML (juce::String::createStringFromData (data, size));

        for (auto& section : sections)
            section->LoadState (state != nullptr ? *state : juce::XmlElement ("state"));
    }

    void OnTimer (int) override
    {
        for (auto* section : tickingSections)
            section->OnTick();
    }

    ModuleCable* CreateCable (int) override { return patchBay != nullptr ? patchBay->CreateCable() : nullptr; }

    void FreeCable (ModuleCable* cable) override
    {
        if (patchBay != nullptr)
            patchBay->FreeCable (cable);
    }

    void OnCableConnected (ModuleJack* jack, ModuleCable* cable) override
    {
        if (patchBay != nullptr)
            patchBay->OnCableConnected (jack, cable);
    }

    void OnCableDisconnected (ModuleJack* jack) override
    {
        if (patchBay != nullptr)
            patchBay->OnCableDisconnected (jack);
    }

    const char* GetValueText (ModuleComponent* control) override
    {
        const auto* source = dynamic_cast<ValueTextSource*> (control);
        valueText = source != nullptr ? source->GetValueText() : "";
        return valueText.c_str();
    }

private:
    template <typename NewSection>
    NewSection& Add()
    {
        auto section = [this]
        {
            if constexpr (isInAudioChain<NewSection>)
                return Owned (std::get<Place<NewSection>> (audioChain).Build (context), { .inPlace = true });
            else
                return Owned (new NewSection (context), {});
        }();
        auto& added = static_cast<NewSection&> (*section);

        jassert (added.WantsAudio() == isInAudioChain<NewSection>);

        // A section with nothing to do on a tick is not called at every tick, each time on a cold object.
        if constexpr (! std::is_same_v<decltype (&NewSection::OnTick), decltype (&Section::OnTick)>)
            tickingSections.push_back (&added);

        sections.push_back (std::move (section));
        return added;
    }

    bool IsAtRest() const
    {
        return synth.GetNumSoundingVoices() == 0
               && std::apply ([] (const auto&... section) { return (section->IsAtRest() && ...); }, audioChain);
    }

    void HandleMidi (const juce::MidiBuffer& midi)
    {
        constexpr int longestChannelMessage = 3;

        for (const auto event : midi)
            if (event.numBytes <= longestChannelMessage)
                Play (event.getMessage());
    }

    void Play (juce::MidiMessage message)
    {
        if (std::all_of (sections.begin(), sections.end(), [&] (auto& section) { return section->OnMidi (message); }))
            synth.Handle (message);
    }

    std::atomic<bool> woken { false };
    Parameters parameters;
    Synth synth { parameters };
    Context context;

    /** Room inside the instrument for a section that the audio goes through, which is built there when the panel is.
        Every sample reaches it at a fixed distance from the instrument, rather than through a pointer that it loads
        and keeps in a register of its own. */
    template <typename Link>
    struct Place
    {
        Link* Build (Context& shared) { return new (bytes) Link (shared); }
        Link* operator->() { return std::launder (reinterpret_cast<Link*> (bytes)); }
        const Link* operator->() const { return std::launder (reinterpret_cast<const Link*> (bytes)); }

        alignas (Link) std::byte bytes[sizeof (Link)];
    };

    /** The sections that want audio, in the order in which it goes through them. They are known when the module is
        built, so that every sample calls each one directly, where the compiler can see what it does, rather than
        through a list of sections of any kind. */
    using AudioChain = std::tuple<Place<PerformanceSection>, Place<EnvelopeSection>, Place<SampleSection>,
                                  Place<EffectsSection>, Place<OutputSection>, Place<ScopeSection>>;
    AudioChain audioChain;

    template <typename Candidate>
    static constexpr bool isInAudioChain = []<typename... Link> (std::tuple<Place<Link>...>*)
    { return (std::is_same_v<Candidate, Link> || ...); }((AudioChain*) nullptr);

    /** Ends a section where it was built: in its place in the chain, or on its own. */
    struct Release
    {
        bool inPlace = false;

        void operator() (Section* section) const
        {
            if (inPlace)
                std::destroy_at (section);
            else
                delete section;
        }
    };

    using Owned = std::unique_ptr<Section, Release>;

    /** Every section, in the order in which they were added, which is also the order in which they go. */
    std::vector<Owned> sections;

    std::vector<Section*> tickingSections;
    KeyboardSection* keyboard = nullptr;
    PatchBaySection* patchBay = nullptr; ///< Only in a product with cables.
    std::atomic<bool> panicked { false };

    /** Samples between the questions whether all is at rest, while something sounds: the question touches every
        section that wants audio, which costs more than the samples between. */
    static constexpr int restCheckInterval = 32;
    int samplesToRestCheck = restCheckInterval;
    bool resting = false;
    std::string valueText, stateText;
};

// Each loaded copy of the module has a framework of its own, whose caches nobody else will free.
std::atomic<int> numInstances { 0 };
}

Module* GetModule (PSHost* host, PSResources* resources)
{
    ++numInstances;
    return new DemoInstrument (*host, *resources);
}

void FreeModule (Module* instance)
{
    delete instance;

    if (--numInstances == 0)
        juce::DeletedAtShutdown::deleteAll();
}

int GetAPIVersion()
{
    return moduleApiLevel;
}
