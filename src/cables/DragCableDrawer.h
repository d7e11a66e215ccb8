#pragma once

#include <ModuleTypes.h>

#include <juce_gui_basics/juce_gui_basics.h>

class Cable;
class CableMgr;

/** The layer of the cables that follow the pointer, with both their plugs. Message thread. */
class DragCableDrawer final : public juce::Component
{
public:
    explicit DragCableDrawer (CableMgr& owner);

    void AddCable (const Cable& cable);

    /** Those that still exist, in the order they were added. */
    std::vector<Cable*> GetCables() const;
    void Clear() { cableIDs.clear(); }

    void paint (juce::Graphics& g) override;

private:
    CableMgr& manager;
    std::vector<Handle> cableIDs;
};
