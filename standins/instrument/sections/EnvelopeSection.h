/*
 * Keeps four envelope parameters in step with an on-screen editor and the saved state, and runs a
 * clock of its own that estimates how far the newest note has come. Edits pass from the control
 * through OnMessage into the shared parameters, while LoadState writes parameters and control
 * together. OnMidi and Process move the stage along and publish it through one atomic, from which
 * OnTick tells the host. Prepare must come before Process, as it sets how long a step lasts.
 */
#pragma once

#include "Box.h"
#include "Section.h"

#include <controls/ModuleADSRGui.h>

/** The voices' envelope, with a marker that follows the newest note. */
class EnvelopeSection final : public Section
{
public:
    explicit EnvelopeSection (Context& context)
        : host (context.host), set (context.parameters), well (host, Grid::InsideOf (Grid::envelope), Palette::well),
          editor (host, "Envelope", "Envelope")
    {
        const auto handle = host.ModuleADSRGui_CreateADSRObject (&editor);
        const juce::Colour colour (Palette::accent);

        host.ModuleADSRGui_SetAttackRange (handle, 0.0, longestStage);
        host.ModuleADSRGui_SetDecayRange (handle, 0.0, longestStage);
        host.ModuleADSRGui_SetReleaseRange (handle, 0.0, longestStage);
        host.ModuleADSRGui_SetAttackSkew (handle, timeSkew);
        host.ModuleADSRGui_SetDecaySkew (handle, timeSkew);
        host.ModuleADSRGui_SetReleaseSkew (handle, timeSkew);
        host.ModuleADSRGui_SetSegmentColor (handle, colour.getRed(), colour.getGreen(), colour.getBlue(), 255);
        // The temporary string lives until the end of the statement, so its pointer holds for the
        // length of the call.
        host.ModuleADSRGui_SetNodeSkin (handle, FindSkin (context.resources, "envelope-node").toRawUTF8());
        host.ModuleADSRGui_SetAnimationSkin (handle, FindSkin (context.resources, "envelope-marker").toRawUTF8());
        host.ModuleADSRGui_SetEditable (handle, true);
        editor.Place (Grid::InsideOf (Grid::envelope).reduced (4));
        // An empty element has none of the attributes, so this puts the initial values into both
        // the parameters and the editor, once the control and its ranges are set up.
        LoadState (juce::XmlElement ("state"));
    }

    int OnMessage (ModuleComponent* control, int code, std::int64_t, int, int, double, void*) override
    {
        if (control == &editor && code == ModuleNotifications::adsrEdited)
        {
            set.attack = editor.attack;
            set.decay = editor.decay;
            set.sustain = editor.sustain;
            set.release = editor.release;
        }

        return 0;
    }

    void SaveState (juce::XmlElement& state) override
    {
        state.setAttribute ("attack", set.attack);
        state.setAttribute ("decay", set.decay);
        state.setAttribute ("sustain", set.sustain);
        state.setAttribute ("release", set.release);
    }

    void LoadState (const juce::XmlElement& state) override
    {
        // Fallbacks come from a fresh Parameters, so a missing attribute goes back to its initial
        // value instead of keeping the present one. Values are held in range: a decay of 5 becomes
        // 3, and -1 becomes 0. As fmax prefers a number to a NaN, a NaN becomes 0 too.
        const Parameters initial;
        const auto read = [&] (const char* key, double fallback, double most)
        { return std::fmin (std::fmax (state.getDoubleAttribute (key, fallback), 0.0), most); };

        host.ModuleADSRGui_SetAttack (editor.handle, set.attack = read ("attack", initial.attack, longestStage));
        host.ModuleADSRGui_SetDecay (editor.handle, set.decay = read ("decay", initial.decay, longestStage));
        host.ModuleADSRGui_SetSustain (editor.handle, set.sustain = read ("sustain", initial.sustain, 1.0));
        host.ModuleADSRGui_SetRelease (editor.handle, set.release = read ("release", initial.release, longestStage));
    }

    bool OnMidi (juce::MidiMessage& message) override
    {
        if (message.isNoteOn())
        {
            // Remembered so that letting go of an older key does not release the marker from this
            // note.
            note = message.getNoteNumber();
            Enter (attack);
        }
        else if (stage < release
                 && (message.isAllNotesOff() || (message.isNoteOff() && message.getNoteNumber() == note)))
        {
            // Reached from attack, decay or sustain, so a second note-off cannot restart a release
            // that is under way.
            Enter (release);
        }

        return true;
    }

    bool WantsAudio() const override { return true; }
    void Prepare (double sampleRate) override { secondsPerStep = samplesPerStep / sampleRate; }

    bool IsAtRest() const override { return stage == idle; }

    void Process (ModuleFrame&) override
    {
        // The count stands still while idle; otherwise the rest runs on one sample in 512.
        if (stage == idle || ++samplesInStage % samplesPerStep != 0)
            return;

        // Indexed by stage. Sustain has no length, so 1.0 lets the marker cross it in a second and
        // wait at its end.
        const double lengths[] = { set.attack, set.decay, 1.0, set.release };
        const std::int64_t stepsInStage = samplesInStage / samplesPerStep; // exact: this is a step's last sample
        // At 48 kHz a step lasts about 0.0107 s, so with an attack of 0.1 s step 9 gives 0.96 and
        // step 10 gives 1.07, which moves on to the decay. A length of zero gives infinity and
        // ends its stage at the first step.
        const auto progress = (double) stepsInStage * secondsPerStep / lengths[stage];

        if (progress >= 1.0 && stage != sustain)
            Enter (stage + 1);

        // If Enter has just changed the stage, progress still belongs to the old one; the zeroed
        // count shows this, and the new stage starts at 0.
        marked.store ({ stage, samplesInStage > 0 ? (float) std::min (progress, 1.0) : 0.0f },
                      std::memory_order_relaxed);
    }

    /** The marker moves with the module's tick, whose frame repaints the panel anyway: from the audio thread it
        would wait for the host's update queue and repaint in frames of its own. */
    void OnTick() override
    {
        if (const auto now = marked.load (std::memory_order_relaxed); now != shownMark)
        {
            shownMark = now;
            host.ModuleADSRGui_SetAnimationPosition (editor.handle, now.stage != idle, now.stage, now.progress);
        }
    }

private:
    // The order is relied on: it indexes the lengths in Process, stage + 1 is the stage that
    // follows, and those before release can still be released.
    enum
    {
        attack,
        decay,
        sustain,
        release,
        idle
    };

    static constexpr double longestStage = 3.0;
    static constexpr double timeSkew = 0.4;
    static constexpr int samplesPerStep = 512;

    static juce::String FindSkin (PSResources& resources, const char* name)
    {
        std::uint8_t id[16] {};
        resources.GetResourceID (name, "envelope", id);
        return juce::Uuid (id).toString();
    }

    void Enter (int newStage)
    {
        stage = newStage;
        samplesInStage = 0;

        if (stage == idle)
            marked.store ({ idle, 0.0f }, std::memory_order_relaxed);
    }

    /** Where the marker is to be: on which stage, and how far along it. Aligned as one word, so that the atomic
        that carries it is read and written in one instruction rather than through a call that may lock. */
    struct alignas (8) Mark
    {
        int stage;
        float progress;

        bool operator== (const Mark&) const = default;
    };

    PSHost& host;
    Parameters& set;
    Box well;
    DemoControl<ModuleADSRGui> editor;

    int note = 0;
    int stage = idle;
    std::int64_t samplesInStage = 0;
    double secondsPerStep = 0.0;

    std::atomic<Mark> marked { Mark { idle, 0.0f } }; ///< From the audio thread to the tick.
    Mark shownMark { idle, 0.0f };                    ///< Message thread.
};
