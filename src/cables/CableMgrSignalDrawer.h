#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CableMgr;

/** The layer of the dots that travel along cables that carry a signal. Message thread. */
class CableMgrSignalDrawer final : public juce::Component
{
public:
    explicit CableMgrSignalDrawer (CableMgr& owner);

    void paint (juce::Graphics& g) override;

private:
    CableMgr& manager;
};
