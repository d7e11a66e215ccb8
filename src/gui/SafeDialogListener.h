#pragma once

#include <juce_graphics/juce_graphics.h>

/** The owner of an in-window dialog or message box. */
class SafeDialogListener
{
public:
    virtual ~SafeDialogListener() = default;

    /** The limits of the content's size while the user drags an edge. */
    virtual juce::Rectangle<int> GetMaxSize() { return { 32767, 32767 }; }
    virtual juce::Rectangle<int> GetMinSize() { return {}; }
    virtual bool CanResizeVertically() { return true; }
    virtual bool CanResizeHorizontally() { return true; }
    virtual void OnDialogUserResize (juce::Rectangle<int> /* contentArea */) {}

    /** The close button or Escape. Answers whether the dialog may close. */
    virtual bool OnDialogClose (const juce::String& /* dialogId */) { return true; }

    /** The code is one of SafeMsgDialog::ButtonCode. Answers whether the box closes. */
    virtual bool OnSafeMsgButtonClicked (const juce::String& /* dialogId */, int /* code */,
                                         const juce::var& /* userData */)
    {
        return true;
    }

    virtual void OnSafeDialogShow() {}
};
