#include "AllocationCounter.h"
#include "Instance.h"
#include "Target.h"

#include "toolbar/PSToolbar.h"

namespace
{
/** Lies over the toolbar and counts its paints: any item that repaints makes it paint too. */
struct PaintCounter : juce::Component
{
    PaintCounter()
    {
        setInterceptsMouseClicks (false, false);
        setAlwaysOnTop (true);
    }

    void paint (juce::Graphics&) override { ++paints; }

    int paints = 0;
};
}

MEASUREMENT (ToolbarRefresh)
{
    const TemporaryFolders folders;
    Instance instance;
    instance.identity = ProductIdentity::Workbench();
    instance.buildPanel = [&] { instance.host().PSModule_SetInitialSize (1300, 500); };
    instance.Start();

    auto& toolbar = *instance.gui().toolbar;
    PaintCounter counter;
    counter.setBounds (toolbar.getLocalBounds());
    toolbar.addAndMakeVisible (counter);

    // Whatever was still to be shown is shown first.
    toolbar.UpdateToolbar();
    DeliverMessages();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    counter.paints = 0;

    const int allocations = CountAllocations ([&] { toolbar.UpdateToolbar(); });
    const auto seconds = FastestOf (200, [&] { toolbar.UpdateToolbar(); });
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

    ReportAtMost ("Refreshing the toolbar when nothing has changed", seconds * 1e3, 0.2, "ms");
    ReportAtMost ("Allocations of that refresh, which parsing any artwork would need", allocations, 0, "");
    ReportAtMost ("Paints of the toolbar that follow 201 such refreshes", counter.paints, 0, "");

    // The counter sees a change that is shown.
    instance.core().tempo = 99.0;
    toolbar.UpdateToolbar();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    ReportAtLeast ("Paints after a refresh with a new tempo", counter.paints, 1, "");
}
