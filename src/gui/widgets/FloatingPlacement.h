#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Floats a widget over the interface, where it hears every mouse event of the application until it is closed. */
class FloatingPlacement
{
public:
    explicit FloatingPlacement (juce::Component& floatingWidget) : widget (floatingWidget) {}
    ~FloatingPlacement();

    /** The position is the widget's top left corner, in the anchor's coordinates. */
    void Open (juce::Component& anchor, juce::Point<int> position);
    void Close();

    /** True during the press that opened the widget, which it hears too. */
    bool IsOpeningPress() const;

    /** Where an event of any component lies in the widget. */
    juce::Point<int> PositionOf (const juce::MouseEvent& event) const;

private:
    juce::Component& widget;
    int openingClickCount = -1;

    JUCE_DECLARE_NON_COPYABLE (FloatingPlacement)
};
