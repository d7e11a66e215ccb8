#include "Instance.h"
#include "Pictures.h"
#include "RepaintSpy.h"
#include "Target.h"
#include "Waiting.h"

#include "app/PSContainer.h"
#include "controls/display/PSAnalogVUMeter.h"
#include "controls/values/PSVUMeter.h"

#include <map>
#include <set>

namespace
{
/** A control of the panel, with what it showed when it was last looked at. */
struct Watched
{
    juce::Component* component;
    RepaintSpy* watch;
    juce::Image picture;
    juce::Rectangle<int> place; ///< On the panel, and empty while hidden.
    int depth;
};

juce::Image PictureOf (juce::Component& component)
{
    return component.getWidth() > 0 && component.getHeight() > 0
               ? component.createComponentSnapshot (component.getLocalBounds(), false)
               : juce::Image();
}

juce::Rectangle<int> PlaceOf (juce::Component& control, juce::Component& panel)
{
    return control.isShowing() ? panel.getLocalArea (&control, control.getLocalBounds()) : juce::Rectangle<int>();
}

void Gather (juce::Component& panel, juce::Component& parent, int depth, std::vector<Watched>& all)
{
    for (auto* child : parent.getChildren())
    {
        all.push_back ({ child, &RepaintSpy::On (*child), PictureOf (*child), PlaceOf (*child, panel), depth });
        Gather (panel, *child, depth + 1, all);
    }
}

/** An instance with the demo instrument started, and what its start left for the message loop delivered. */
struct WithTheDemo
{
    WithTheDemo()
    {
        instance.StartDemo();
        DeliverMessages();
    }

    const TemporaryFolders folders;
    Instance instance;
};

/** The control of the instrument's panel that shows under that name, or null. */
PSComponent* ControlNamed (Instance& instance, const juce::String& shownName)
{
    for (auto* control : instance.panel().getChildren())
        if (auto* named = dynamic_cast<PSComponent*> (control); named && named->GetDisplayName() == shownName)
            return named;

    return nullptr;
}

/** Paints those areas of the window as its repaint manager does: one picture for their bounds, cleared where it
    paints. */
void PaintAsTheWindowDoes (juce::Component& window, const juce::RectangleList<int>& regions)
{
    const auto total = regions.getBounds();
    juce::Image image (juce::Image::ARGB, total.getWidth(), total.getHeight(), false);
    auto relative = regions;
    relative.offsetAll (-total.getPosition());

    for (const auto& area : relative)
        image.clear (area);

    const auto context = window.getLookAndFeel().createGraphicsContext (image, -total.getPosition(), relative);
    juce::Graphics g (*context);
    window.paintEntireComponent (g, true);
}
}

MEASUREMENT (PanelWhilePlaying)
{
    const TemporaryFolders folders;
    Instance instance;
    instance.StartDemo();
    DeliverMessages();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (500);

    std::vector<Watched> controls;
    Gather (instance.panel(), instance.panel(), 0, controls);

    // Being watched repaints each once.
    for (auto& control : controls)
        control.watch->areas.clear();

    // The deepest first, so that a repaint that only passed through a parent on its way up is known for what it is.
    std::stable_sort (controls.begin(), controls.end(),
                      [] (const auto& a, const auto& b) { return a.depth > b.depth; });

    juce::MidiBuffer chord;

    for (int note = 60; note < 68; ++note)
        chord.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);

    instance.RunBlock (chord);

    constexpr int blockSamples = 512;
    constexpr double seconds = 2.0;
    const auto blockMs = 1000.0 * blockSamples / 44100.0;
    int repaints = 0, needless = 0;
    std::map<juce::String, int> needlessByName;
    const auto start = juce::Time::getMillisecondCounterHiRes();

    for (int block = 0; block * blockMs < seconds * 1000.0; ++block)
    {
        // On a thread of its own, as the audio thread is, so that what the module sets from it waits for the
        // host's update queue as it does in the application.
        OnOtherThread ([&] { instance.RunBlock(); });

        while (juce::Time::getMillisecondCounterHiRes() < start + (block + 1) * blockMs)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        std::set<juce::Component*> askedWithin;

        for (auto& control : controls)
        {
            if (std::exchange (control.watch->areas, {}).empty())
                continue;

            auto picture = PictureOf (*control.component);
            const auto place = PlaceOf (*control.component, instance.panel());
            const bool changed = ! SamePixels (picture, control.picture) || place != control.place;
            control.picture = std::move (picture);
            control.place = place;

            // A parent is asked with each of its children, and changes with them.
            if (askedWithin.count (control.component) == 0)
            {
                ++repaints;
                needless += changed ? 0 : 1;

                if (! changed)
                    ++needlessByName[control.component->getName() + " " + control.component->getComponentID() + " "
                                     + typeid (*control.component).name() + " at " + juce::String (block)];
            }

            for (auto* parent = control.component->getParentComponent(); parent != nullptr;
                 parent = parent->getParentComponent())
                askedWithin.insert (parent);
        }
    }

    for (const auto& [name, count] : needlessByName)
        std::fprintf (stderr, "Repainted unchanged: %s, %d times\n", name.toRawUTF8(), count);

    ReportAtMost (juce::String::formatted ("Repaints of the panel's controls with 8 notes held, of those that showed "
                                           "nothing new (%.0f a second)",
                                           repaints / seconds)
                      .toStdString(),
                  repaints > 0 ? 100.0 * needless / repaints : 100.0, 0.0, "%");
}

MEASUREMENT (PaintingAPlayingFrame)
{
    WithTheDemo demo;
    auto& instance = demo.instance;

    auto& window = *instance.window;
    auto* module = instance.core().GetStartedModule();
    const auto placeOf = [&] (const juce::String& shownName)
    {
        auto* control = ControlNamed (instance, shownName);
        return control != nullptr
                   ? window.getLocalArea (control->GetComponent(), control->GetComponent()->getLocalBounds())
                   : juce::Rectangle<int>();
    };

    // What the instrument's tick moves while notes sound: the trace and the turning logo.
    const auto scope = placeOf ("Scope"), logo = placeOf ("Logo");

    juce::MidiBuffer chord;

    for (int note = 60; note < 68; ++note)
        chord.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);

    instance.RunBlock (chord);

    // The meters step towards each level that the tick gives them on the window's frames, and ask for the sweep of
    // the needle and a strip of the lights at each step: here the first step of each from a third to two thirds.
    juce::RectangleList<int> swept;

    const auto sweep = [&] (auto* meter)
    {
        if (meter == nullptr)
            return;

        meter->SetComponentValue (1.0 / 3.0, true, false, false, false);

        while (meter->isTimerRunning())
            meter->timerCallback();

        auto& spy = RepaintSpy::On (*meter);
        meter->SetComponentValue (2.0 / 3.0, true, false, false, false);
        meter->timerCallback();

        for (const auto& area : spy.areas)
            swept.add (window.getLocalArea (meter, area));

        meter->setCachedComponentImage (nullptr);
    };

    for (auto* control : instance.panel().getChildren())
    {
        sweep (dynamic_cast<PSAnalogVUMeter*> (control));
        sweep (dynamic_cast<PSVUMeter*> (control));
    }

    juce::RectangleList<int> both (scope);
    both.add (logo);
    auto all = both;
    all.add (swept);
    constexpr int frames = 300;

    // The median, as a shared machine takes some frames much longer.
    const auto playedFrames = [&] (const juce::RectangleList<int>& regions, bool tick, bool cold = false)
    {
        std::vector<double> seconds;

        for (int frame = 0; frame < frames; ++frame)
        {
            // A tick's worth of sound, 50 ms, on a thread of its own as the audio thread is.
            OnOtherThread (
                [&]
                {
                    for (int block = 0; block < 5; ++block)
                        instance.RunBlock();
                });

            if (cold)
                WriteOverTheCaches();

            const auto start = std::chrono::steady_clock::now();

            if (tick)
                module->OnTimer (0);

            if (! regions.isEmpty())
                PaintAsTheWindowDoes (window, regions);

            seconds.push_back (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
        }

        std::nth_element (seconds.begin(), seconds.begin() + frames / 2, seconds.end());
        return 1e6 * seconds[frames / 2];
    };

    playedFrames (all, true);
    std::fprintf (
        stderr,
        "Of a playing frame: the instrument's tick %.1f us, the tick and the trace %.1f us, the logo alone %.1f us\n",
        playedFrames ({}, true), playedFrames (scope, true), playedFrames (logo, false));
    std::fprintf (stderr,
                  "Of a cold playing frame: the instrument's tick %.1f us, the trace alone %.1f us, the logo alone "
                  "%.1f us, the meters alone %.1f us, the tick and the trace and the logo %.1f us\n",
                  playedFrames ({}, true, true), playedFrames (scope, false, true), playedFrames (logo, false, true),
                  playedFrames (swept, false, true), playedFrames (both, true, true));

    ReportAtMost ("A frame of the panel's tick with 8 notes held: the instrument's tick and the trace and the logo "
                  "painted",
                  playedFrames (both, true), 200.0, "us");
    ReportAtMost ("The same with the meters' sweeps, cold: 64 MB written over before each frame",
                  playedFrames (all, true, true), 400.0, "us");
    DeliverMessages();
}

MEASUREMENT (TurningTheLogo)
{
    WithTheDemo demo;
    auto& instance = demo.instance;

    auto& window = *instance.window;
    auto* const logo = ControlNamed (instance, "Logo");

    if (logo == nullptr)
        return;

    auto& host = instance.host();
    auto* const logoComponent = logo->GetComponent();
    const auto area = window.getLocalArea (logoComponent, logoComponent->getLocalBounds());
    float radians = 0.0f;

    // What the instrument does at each tick while notes sound, then the frame that the window paints of it: a new
    // angle, and the logo's place repainted as the window's repaint manager does it.
    const auto turnAndPaint = [&]
    {
        host.ModuleImage_SetRotationAngleRadians (
            logo->GetID(), radians = std::fmod (radians + 0.15f, juce::MathConstants<float>::twoPi));

        PaintAsTheWindowDoes (window, area);
    };

    // The same build's fastest frame comes out at 15 to 25 us here, as a shared machine's load comes and goes; twice
    // that catches a turn that costs much more than it does.
    constexpr int frames = 2000;
    ReportAtMost ("A turn of the logo and the frame that paints it", 1e6 * FastestOf (frames, turnAndPaint), 50.0,
                  "us");
    DeliverMessages();
}
