/*
 * Puts the widget into the top-level component found for the anchor and registers it as a global
 * mouse listener, a registration that both Close and the destructor undo because the desktop keeps
 * a plain pointer.
 */
#include "gui/widgets/FloatingPlacement.h"

#include "gui/SafeDialog.h"

FloatingPlacement::~FloatingPlacement()
{
    juce::Desktop::getInstance().removeGlobalMouseListener (&widget);
}

void FloatingPlacement::Open (juce::Component& anchor, juce::Point<int> position)
{
    auto& desktop = juce::Desktop::getInstance();
    desktop.addGlobalMouseListener (&widget);
    // The desktop counts mouse presses, so the number stays equal until the next press begins.
    openingClickCount = desktop.getMouseButtonClickCounter();

    auto* root = SafeDialog::FindReference (&anchor);
    widget.setTopLeftPosition (root->getLocalPoint (&anchor, position));
    widget.setAlwaysOnTop (true);
    root->addAndMakeVisible (widget);
}

void FloatingPlacement::Close()
{
    juce::Desktop::getInstance().removeGlobalMouseListener (&widget);

    if (auto* parent = widget.getParentComponent())
        parent->removeChildComponent (&widget);
}

bool FloatingPlacement::IsOpeningPress() const
{
    return juce::Desktop::getInstance().getMouseButtonClickCounter() == openingClickCount;
}

juce::Point<int> FloatingPlacement::PositionOf (const juce::MouseEvent& event) const
{
    // Rounded down, not towards zero: a point at -0.4 must become -1, or it would count as inside
    // the widget.
    const auto position = widget.getLocalPoint (event.eventComponent, event.position);
    return { (int) std::floor (position.x), (int) std::floor (position.y) };
}
