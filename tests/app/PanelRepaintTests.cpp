#include "InstanceTest.h"
#include "Pictures.h"
#include "Waiting.h"

#include "RepaintSpy.h"
#include "app/PSContainer.h"
#include "controls/display/PSCanvas.h"
#include "controls/display/sound/PSSoundView.h"

namespace
{
/** A control of the panel, with what it showed when it was last looked at. */
struct Watched
{
    juce::Component* control;
    RepaintSpy* spy;
    juce::Image picture;
    juce::Rectangle<int> place;

    /** Whether the control showed something new at a request since it was last looked at. A blink can light and go
        out again before the test looks, when a slow frame holds the message loop for longer than the blink. */
    bool changedOnTheWay = false;

    /** Set while its picture is taken, which may ask for a repaint in turn. */
    bool looking = false;
};

juce::Image PictureOf (juce::Component& control)
{
    return control.getWidth() > 0 && control.getHeight() > 0 ? Snapshot (control) : juce::Image();
}

class PanelWhilePlaying : public InstanceTest
{
};
}

TEST_F (PanelWhilePlaying, AControlIsRepaintedOnlyWhenItShowsSomethingNew)
{
    StartDemo();

    // The chime's waveform is drawn as it is read, at first.
    ASSERT_TRUE (WaitUntil ([&] { return ! ControlNamed<PSSoundView> ("Sample").isTimerRunning(); }));

    juce::MidiBuffer chord;

    for (int note = 60; note < 68; ++note)
        chord.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);

    OnOtherThread ([&] { RunBlock (chord); });

    // What the chord asked the panel to show is shown before the controls are looked at for the first time.
    gui().updateQueue.RunActions();
    DeliverMessages();

    std::vector<Watched> controls;
    controls.reserve ((size_t) panel().getNumChildComponents());
    const juce::ScopeGuard forget { [&]
                                    {
                                        for (auto& watched : controls)
                                            watched.spy->onInvalidate = nullptr;
                                    } };
    RepaintSpy* logo = nullptr;

    for (auto* control : panel().getChildren())
    {
        // The canvas keeps a picture of its own for its opacity, which a spy would replace.
        if (dynamic_cast<PSCanvas*> (control) != nullptr)
            continue;

        auto& spy = RepaintSpy::On (*control);
        auto& watched = controls.emplace_back (Watched { control, &spy, PictureOf (*control), control->getBounds() });
        spy.onInvalidate = [&watched]
        {
            if (std::exchange (watched.looking, true))
                return;

            watched.changedOnTheWay = watched.changedOnTheWay
                                      || ! SamePixels (PictureOf (*watched.control), watched.picture)
                                      || watched.control->getBounds() != watched.place;
            watched.looking = false;
        };

        if (const auto* named = dynamic_cast<PSComponent*> (control); named && named->GetDisplayName() == "Logo")
            logo = &spy;
    }

    ASSERT_NE (logo, nullptr);

    // Each round a tick's worth of sound, from another thread as the audio thread plays it, and then the module's
    // tick, which turns the logo while voices sound: the meters, the counter and the envelope move with them.
    for (int round = 0; round < 12; ++round)
    {
        OnOtherThread (
            [&]
            {
                for (int block = 0; block < 5; ++block)
                    RunBlock();
            });

        logo->areas.clear();
        ASSERT_TRUE (WaitUntil ([&] { return ! logo->areas.empty(); }, 5000));

        for (auto& watched : controls)
        {
            if (std::exchange (watched.spy->areas, {}).empty())
                continue;

            auto picture = PictureOf (*watched.control);
            const bool changed = std::exchange (watched.changedOnTheWay, false)
                                 || ! SamePixels (picture, watched.picture)
                                 || watched.control->getBounds() != watched.place;
            EXPECT_TRUE (changed) << typeid (*watched.control).name() << " " << watched.control->getComponentID()
                                  << " repainted unchanged in round " << round;
            watched.picture = std::move (picture);
            watched.place = watched.control->getBounds();
        }
    }
}

TEST_F (PanelWhilePlaying, TheWindowPaintsAnyRegionAsTheFrameworkWouldWithTheKeyboardWindowOpen)
{
    StartDemo();
    gui().ShowMTK (true);
    auto& top = *window;
    auto& editor = *gui().getParentComponent();
    ASSERT_NE (editor.getCachedComponentImage(), nullptr);

    const auto paint = [&] (const juce::RectangleList<int>& region)
    {
        juce::Image picture (juce::Image::ARGB, top.getWidth(), top.getHeight(), true);
        const auto context = top.getLookAndFeel().createGraphicsContext (picture, {}, region);
        juce::Graphics g (*context);
        top.paintEntireComponent (g, true);
        return picture;
    };

    // The places the panel repaints while notes sound, far apart, the keyboard window among them, and the whole.
    std::vector<juce::RectangleList<int>> regions { top.getLocalBounds() };
    juce::Random random (5);

    for (int i = 0; i < 12; ++i)
    {
        juce::RectangleList<int> region;

        for (int part = random.nextInt ({ 1, 5 }); --part >= 0;)
            region.add ({ random.nextInt (top.getWidth()), random.nextInt (top.getHeight()), random.nextInt (80) + 1,
                          random.nextInt (60) + 1 });

        regions.push_back (region);
    }

    paint (top.getLocalBounds());
    std::vector<juce::Image> ours;

    for (const auto& region : regions)
        ours.push_back (paint (region));

    editor.setCachedComponentImage (nullptr);

    for (size_t i = 0; i < regions.size(); ++i)
        EXPECT_TRUE (SamePixels (ours[i], paint (regions[i]))) << regions[i].getBounds().toString();
}
