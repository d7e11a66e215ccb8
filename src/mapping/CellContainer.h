#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Centres one editor in a table cell. */
template <typename Child>
class CellContainer final : public juce::Component
{
public:
    /** The cell that the table already has, or a new one whose editor is built from the arguments and then set up. */
    template <typename SetUp, typename... Arguments>
    static CellContainer& Reuse (juce::Component* existing, bool stretch, const SetUp& setUp, Arguments... arguments)
    {
        if (auto* cell = dynamic_cast<CellContainer*> (existing))
            return *cell;

        auto* cell = new CellContainer (stretch, arguments...);
        setUp (cell->child);
        return *cell;
    }

    void resized() override
    {
        constexpr int minimumWidth = 20, margin = 4;
        child.centreWithSize (stretch ? std::max (getWidth() - margin, minimumWidth) : child.getWidth(),
                              child.getHeight());
    }

    Child child;

private:
    template <typename... Arguments>
    explicit CellContainer (bool stretchChild, Arguments... arguments) : child (arguments...), stretch (stretchChild)
    {
        addAndMakeVisible (child);
    }

    const bool stretch;
};
