#pragma once

#include "controls/framework/RendererState.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Paints a component with many children as the framework paints any component and its children, with the same steps
    and so the same pixels, but passes over a child that the painted region does not touch without first copying the
    graphics state to find that out. While notes sound, a few small areas far apart on the panel are painted many
    times a second; the bounds that hold them all cross nearly every control, and the framework copies the state, clip
    region and all, for each control within those bounds only to find the region empty there. The component owns it.
    Message thread.
*/
class RegionPainting final : public juce::CachedComponentImage
{
public:
    /** In place of any picture the component kept of itself. */
    static void On (juce::Component& component);

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override { return true; }
    bool invalidate (const juce::Rectangle<int>&) override { return true; }
    void releaseResources() override {}

    /** As the framework paints a child in its parent's turn, in the parent's coordinates. */
    static void PaintChild (juce::Graphics& g, juce::Component& child);

private:
    explicit RegionPainting (juce::Component& owner) : component (owner) {}

    /** Leaves out of the clip what the opaque children hide, as the framework does before a component's own paint;
        true when anything was left out. */
    static bool LeaveOutWhatIsHidden (const juce::Component& parent, juce::Graphics& g,
                                      const RendererState::ClipQuestions& clip, juce::Rectangle<int> bounds,
                                      juce::Point<int> offset);

    juce::Component& component;
};
