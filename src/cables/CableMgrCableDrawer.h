#pragma once

#include <ModuleTypes.h>

#include <juce_gui_basics/juce_gui_basics.h>

class CableMgr;

/** The layer on which the connected cables are painted, buffered to an image so that a cable that moves repaints only
    its own area. Message thread.
*/
class CableMgrCableDrawer final : public juce::Component
{
public:
    explicit CableMgrCableDrawer (CableMgr& owner);

    void paint (juce::Graphics& g) override;

    /** The area, in the manager's coordinates, that a cable needs repainted. */
    void InvalidateRect (juce::Rectangle<int> area);

    /** Every cable of the manager, in their order. */
    void paintlayer (juce::Graphics& g, float opacity);

    /** The buffer goes during a drag, and a fresh one paints everything. */
    void DropBuffer() { setBufferedToImage (false); }
    void RenewBuffer();

private:
    CableMgr& manager;
};
