/*
 * Measures what 200 connected cables cost while idle, while the mouse moves among them and while a
 * cable is dragged. Repaints are counted by an object hooked into the two cable layers, and path
 * rebuilds by marking every path and looking later for lost marks. The idle counts come first, on
 * settled cables, because the moves and the drag after them disturb the layout. Those two hand
 * made-up mouse events straight to the cable manager and time the calls.
 */
#include "Instance.h"
#include "Target.h"

#include "cables/CableMgr.h"
#include "cables/CableMgrCableDrawer.h"
#include "cables/PSJack.h"

#include <controls/ModuleJack.h>

namespace
{
/** Counts the areas of a layer that are asked to be repainted. The layer owns it. */
class RepaintCounter final : public juce::CachedComponentImage
{
public:
    static RepaintCounter& On (juce::Component& layer)
    {
        auto* counter = new RepaintCounter (layer);
        layer.setCachedComponentImage (counter);
        // Installing the image makes the layer repaint itself, which has already been counted
        // here.
        counter->count = 0;
        return *counter;
    }

    int count = 0;

private:
    explicit RepaintCounter (juce::Component& watched) : component (watched) {}

    // Nothing is cached: the layer is drawn afresh each time, so the timed drag frames still pay
    // for its full painting.
    void paint (juce::Graphics& g) override { component.paintEntireComponent (g, false); }
    bool invalidateAll() override { return invalidate (component.getLocalBounds()); }
    void releaseResources() override {}

    bool invalidate (const juce::Rectangle<int>&) override
    {
        ++count;
        // True lets the repaint carry on to the parents; false would stop it at this layer.
        return true;
    }

    juce::Component& component;
};

/** Marks the paths of every cable. A cable that builds its paths again loses the mark; a closed sub-path adds no point,
    so the mark changes neither the bounds that repaint nor the length. */
void MarkPaths (const CableMgr& manager)
{
    for (const auto& cable : manager.GetCables())
        cable->mainPath.closeSubPath();
}

/** The cables whose paths were built again since they were marked. */
int CountRebuilt (const CableMgr& manager)
{
    int rebuilt = 0;

    for (const auto& cable : manager.GetCables())
    {
        bool marked = false;

        // Each element overwrites the flag, so only a close at the very end counts as the mark. An
        // empty path takes no mark and would count as rebuilt.
        for (juce::Path::Iterator element (cable->mainPath); element.next();)
            marked = element.elementType == juce::Path::Iterator::closePath;

        rebuilt += marked ? 0 : 1;
    }

    return rebuilt;
}

juce::MouseEvent MoveOver (juce::Component& component, juce::Point<float> position, bool dragging)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             dragging ? juce::ModifierKeys::leftButtonModifier : 0,
             0.0f,
             0.0f,
             0.0f,
             0.0f,
             0.0f,
             &component,
             &component,
             now,
             dragging ? juce::Point (20.0f, 20.0f) : position,
             now,
             1,
             dragging };
}
}

MEASUREMENT (TwoHundredCables)
{
    const TemporaryFolders folders;
    Instance instance;
    instance.identity = ProductIdentity::Workbench();
    instance.Start();
    PSPrefs::get()->cableSettings.cablesMoveAway = true;

    auto& host = instance.host();
    auto& manager = *instance.panel().GetCableMgr();
    std::vector<Handle> outputs, inputs;
    constexpr int numCables = 200;

    for (int i = 0; i < numCables; ++i)
    {
        const auto column = i % 20, row = i / 20;
        const auto out = host.ModuleJack_CreateJackGUIObject (&instance.Keep<ModuleJack>(), JackType::standardOutput);
        const auto in = host.ModuleJack_CreateJackGUIObject (&instance.Keep<ModuleJack>(), JackType::standardInput);
        // Twenty columns by ten rows, with each input seven columns on, wrapping round. Cable 45
        // runs from x 180 to x 418 in row 2, while one from column 13 runs back to column 0.
        instance.Place (out, { 10 + column * 34, 10 + row * 44, 14, 14 });
        instance.Place (in, { 10 + ((column + 7) % 20) * 34, 32 + row * 44, 14, 14 });
        outputs.push_back (out);
        inputs.push_back (in);
        manager.AddAndConnectCable (out, in, false);
    }

    // Settled: every cable has eased into its rest shape.
    DeliverMessages();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1000);

    // Hooked in only after the cables have settled, so that their easing isn't counted.
    auto& cableLayer = RepaintCounter::On (manager.GetCableDrawer());
    auto& dragLayer = RepaintCounter::On (manager.GetDragDrawer());
    int rebuilds = 0;

    // In slices shorter than a frame, so that each rebuild is counted.
    for (int slice = 0; slice < 100; ++slice)
    {
        MarkPaths (manager);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        rebuilds += CountRebuilt (manager);
    }

    ReportAtMost ("Repaints of 200 idle cables in a second of animation frames", cableLayer.count + dragLayer.count, 0,
                  "areas");
    ReportAtMost ("Path rebuilds of 200 idle cables in a second of animation frames", rebuilds, 0, "paths");

    auto& panel = instance.panel();
    int run = 0;
    const auto move = [&]
    {
        // Shifts the position by a pixel on each call, so that no move repeats the one before it.
        ++run;
        manager.HandleMouseMoveCableLogic (MoveOver (panel, { 40.0f + (float) (run % 600), 200.0f }, false));
    };
    ReportAtMost ("A mouse move among 200 cables that bend away from it", FastestOf (50, move) * 1e3, 1.0, "ms");

    // A frame repaints where the dragged cable was and is, through every layer of the panel.
    auto& source = dynamic_cast<PSJack&> (*panel.GetPSComponent (outputs[45]));
    manager.OnCableDrag_Start (&source, manager.CentreOf (source, false), false);
    auto* dragged = manager.GetDragCable();
    juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
    const auto frame = [&]
    {
        ++run;
        const juce::Point point (100.0f + (float) (run % 400), 150.0f + (float) (run % 200));
        // Taken before the drag moves the cable, as the area it leaves must be painted too.
        const auto before = dragged->getBounds();
        manager.OnCableDrag_Continue (&source, point, MoveOver (panel, point, true));

        // A new context for each frame, since the clip region set on it can only shrink.
        juce::Graphics g (image);
        g.reduceClipRegion (before.getUnion (dragged->getBounds()));
        panel.paintEntireComponent (g, true);
    };
    ReportAtMost ("A drag frame among 200 cables, and its painting", FastestOf (20, frame) * 1e3, 16.0, "ms");
    // The drop point lies right of the last jack column, which ends at x 670.
    manager.OnCableDrag_End (&source, { 690.0f, 440.0f }, MoveOver (panel, { 690.0f, 440.0f }, true));
}
