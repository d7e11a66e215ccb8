#pragma once

#include "Knob.h"
#include "TextButton.h"

#include <controls/ModuleEffectBase.h>

#include <juce_core/juce_core.h>

#include <deque>

/** One effect of the rack: its ids, its panel of three knobs, and its sound. The panel and its controls are the host's;
    this object lives until the host is done with it.
*/
class EffectUnit : public ModuleEffectBase
{
public:
    static constexpr int width = 180;
    static constexpr int height = 150;

    struct Design
    {
        const char* typeName;
        juce::Uuid typeID;
        std::array<const char*, 3> knobNames;
        std::array<KnobRange, 3> ranges;
        std::array<double, 3> defaults;
    };

    /** Tells the section that a knob moved, from any thread. */
    using OnEdit = std::function<void (EffectUnit&)>;

    EffectUnit (PSHost& owner, const Design& kind, const juce::Uuid& id, OnEdit edited)
        : host (owner), design (kind), instance (id), onEdit (std::move (edited))
    {
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = design.defaults[i];

        std::snprintf (name, sizeof (name), "%s", design.typeName);
        std::snprintf (displayName, sizeof (displayName), "%s", design.typeName);
    }

    /** Makes the panel and its controls; the section then places it in a chain. */
    void Build (std::function<void()> remove)
    {
        host.ModuleEffectBase_CreateModuleEffectGUIObject (this);
        host.ModuleComponent_SetSize (handle, width, height);

        background.emplace (host, Grid::Area (width, height), Palette::box, 6);
        title.emplace (host, juce::String (design.typeName).toUpperCase().toRawUTF8(), Grid::Area (10, 2, 120, 18),
                       CaptionStyle { 12, true, Palette::dimText, juce::Justification::centredLeft });
        removeButton.emplace (host, "Remove", Grid::Area (width - 64, height - 24, 58, 18), std::move (remove));
        Adopt (background->handle);
        Adopt (title->handle);

        for (const auto part : removeButton->GetHandles())
            Adopt (part);

        for (size_t i = 0; i < design.knobNames.size(); ++i)
        {
            const auto key = juce::String (design.typeName) + ":" + instance.toDashedString() + ":"
                             + juce::String (design.knobNames[i]).toLowerCase();
            const Grid::Area area { 6 + (int) i * 58, 34, Grid::knobSize, Grid::knobSize };
            auto& knob = knobs.emplace_back (*this, key, design.knobNames[i], area, values[i], design.ranges[i]);
            host.ModuleComponent_SetLoadedByParent (knob.handle, true);
            Adopt (knob.handle);
            Adopt (knob.GetCaptionHandle());
        }
    }

    /** Before the section lets the object go: the host frees what the panel holds. */
    void FreeControls()
    {
        for (auto& knob : knobs)
        {
            host.ModuleComponent_FreeComponent (knob.handle);
            host.ModuleComponent_FreeComponent (knob.GetCaptionHandle());
        }

        for (const auto part : removeButton->GetHandles())
            host.ModuleComponent_FreeComponent (part);

        host.ModuleComponent_FreeComponent (title->handle);
        host.ModuleComponent_FreeComponent (background->handle);
    }

    void GetInstanceID (std::uint8_t* id) override { std::memcpy (id, instance.getRawData(), 16); }
    void GetTypeID (std::uint8_t* id) override { std::memcpy (id, design.typeID.getRawData(), 16); }
    void GetTypeName (char* text) override { std::snprintf (text, 256, "%s", design.typeName); }

    /** Audio thread: one sample through the effect. */
    virtual float Process (float input) = 0;
    virtual void Prepare (double sampleRate) = 0;

    /** Audio thread: true while silence in gives silence out and leaves nothing to ring on. */
    virtual bool IsAtRest() const = 0;

    PSHost& host;
    const Design& design;
    juce::Uuid instance;
    int chain = 0, slot = -1;

protected:
    double Value (size_t index) const { return values[index].load (std::memory_order_relaxed); }

private:
    /** A knob whose moves mark the chain as edited. */
    class EffectKnob final : public Knob
    {
    public:
        EffectKnob (EffectUnit& owner, const juce::String& key, const char* shown, Grid::Area area,
                    Parameters::Value& value, const KnobRange& range)
            : Knob (owner.host, key, shown, area, value, range), unit (owner)
        {
        }

        void OnValueChanged (int a, bool b, bool c, double value) override
        {
            Knob::OnValueChanged (a, b, c, value);
            unit.onEdit (unit);
        }

    private:
        EffectUnit& unit;
    };

    void Adopt (Handle control) { host.ModuleComponentContainer_AddChildComponent (handle, control); }

    std::array<Parameters::Value, 3> values {};
    OnEdit onEdit;
    std::optional<Box> background;
    std::optional<Caption> title;
    std::optional<TextButton> removeButton;
    std::deque<EffectKnob> knobs;
};

/** An echo whose repeats fade by the feedback. */
class DelayUnit final : public EffectUnit
{
public:
    static inline const Design design {
        "Delay",
        juce::Uuid ("d3a1a7e0a3b54f7c9e21c0d1a2b3c401"),
        { "Time", "Feedback", "Mix" },
        { KnobRange { .min = 0.02, .max = 1.0, .format = "%.0f ms", .displayFactor = 1000.0 },
          KnobRange { .max = 0.9, .displayFactor = 100.0, .levelExponent = 1 }, levelRange },
        { 0.3, 0.4, 0.35 }
    };

    DelayUnit (PSHost& owner, const juce::Uuid& id, OnEdit edited) : EffectUnit (owner, design, id, std::move (edited))
    {
    }

    void Prepare (double sampleRate) override { rate.store (sampleRate); }

    float Process (float input) override
    {
        const auto length =
            std::clamp ((size_t) (Value (0) * rate.load (std::memory_order_relaxed)), (size_t) 1, buffer.size() - 1);
        const auto echo = buffer[(position + buffer.size() - length) % buffer.size()];
        const auto feedback = (float) Value (1);
        const auto stored = input + feedback * echo;
        buffer[position] = stored;
        position = (position + 1) % buffer.size();
        samplesInaudible = std::abs (stored) < inaudible ? samplesInaudible + 1 : 0;

        // Echoes that are all inaudible end here, rather than ring on in ever smaller numbers while the instrument
        // rests and looks in on them now and then.
        if (samplesInaudible == buffer.size())
            std::fill (buffer.begin(), buffer.end(), 0.0f);

        // Repeats that all land in phase add up to the input over one less the feedback; scaled by that, the echoes
        // can at most add the mix to the level, however long the tail.
        return input + (float) Value (2) * (1.0f - feedback) * echo;
    }

    /** Once every echo that the buffer holds is far below anything a listener could hear. */
    bool IsAtRest() const override { return samplesInaudible >= buffer.size(); }

    /** About -180 dB: the repeats are taken for silence long before they have died away to nothing. */
    static constexpr float inaudible = 1.0e-9f;

private:
    std::atomic<double> rate { 48000.0 };
    std::vector<float> buffer = std::vector<float> (192000);
    size_t position = 0;
    size_t samplesInaudible = 0;
};

/** A soft clipper with a tone control. */
class DriveUnit final : public EffectUnit
{
public:
    static inline const Design design { "Drive",
                                        juce::Uuid ("d3a1a7e0a3b54f7c9e21c0d1a2b3c402"),
                                        { "Gain", "Tone", "Mix" },
                                        { KnobRange { .min = 1.0, .max = 20.0, .format = "%.1fx", .levelExponent = 1 },
                                          percentRange, levelRange },
                                        { 4.0, 0.6, 1.0 } };

    DriveUnit (PSHost& owner, const juce::Uuid& id, OnEdit edited) : EffectUnit (owner, design, id, std::move (edited))
    {
    }

    void Prepare (double) override {}

    /** What the drive's output stage can reach, well under full scale, so that effects after it have room. */
    static constexpr float ceiling = 0.5f;

    float Process (float input) override
    {
        const auto gain = (float) Value (0);
        const auto driven = ceiling * std::tanh (gain * input) / std::tanh (gain);
        smoothed += (0.05f + 0.9f * (float) Value (1)) * (driven - smoothed);

        // Silence would leave the tone filter falling through ever smaller numbers.
        if (input == 0.0f && std::abs (smoothed) < DelayUnit::inaudible)
            smoothed = 0.0f;

        return std::lerp (input, smoothed, (float) Value (2));
    }

    bool IsAtRest() const override { return smoothed == 0.0f; }

private:
    float smoothed = 0.0f;
};
