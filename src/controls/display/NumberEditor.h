#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The whole number of a label that is dragged, wheeled or typed. Message thread. */
class CNumberEditor
{
public:
    virtual ~CNumberEditor() = default;

    /** Shows the number. */
    virtual void OnNumberEditorValueChanged (int newValue) = 0;
    virtual void SetEditorFunctionEnabled (bool on) = 0;

    /** Adopts a number within the range. For any other text the current one is shown again. */
    void SetNumberEditorValue (const juce::String& text);

    /** The maximum may be below the minimum, which turns the drag round. */
    void SetNumberEditorRange (int newMinimum, int newMaximum);

    int interval = 1; ///< The wheel's step, and what a drag snaps to.
    bool usesMouseWheel = false;

protected:
    void StartNumberDrag (const juce::MouseEvent& event);
    void ContinueNumberDrag (const juce::MouseEvent& event);
    void EndNumberDrag() { drag.reset(); }
    void WheelNumber (const juce::MouseWheelDetails& wheel);
    void RestrictToNumbers (juce::TextEditor& editor) const;

    bool numberEditorOn = false;

private:
    struct Drag
    {
        int startY;
        int startValue;
        int pixelsForWholeRange;
    };

    int Limit (juce::int64 number) const;
    void ChangeTo (juce::int64 number);
    void ShowLimitedValue();

    int minimum = -999999999;
    int maximum = 999999999;
    int value = -1;
    std::optional<Drag> drag;
};
