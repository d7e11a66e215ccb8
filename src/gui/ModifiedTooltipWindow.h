#pragma once

#include "support/FrameTimers.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PSComponent;

/** The process's tooltip window. It leaves panel controls to their instance's value bubbles.

    The framework's window asks the display where the pointer is several times a second, and has the desktop do so as
    well for its mouse events. While the pointer is outside every window of ours neither is needed: both sleep from
    then until the pointer enters one of them again. Over a window of ours the desktop needs none either, as the
    pointer's own events reach its listeners. While they run, both come with the frames of a window of ours.

    The framework's poll asks the display where the pointer is each time. Over a window of ours every move of the
    pointer comes as an event, so that a poll with no event since the last one, no tip due and none showing would
    only learn that the pointer is where it was: such a poll asks the display nothing, and still keeps the value
    bubbles' dwell going for a control under the pointer.
*/
class ModifiedTooltipWindow final : public juce::TooltipWindow
{
public:
    ModifiedTooltipWindow();
    ~ModifiedTooltipWindow() override;

    /** It lives for as long as anybody holds it. */
    static std::shared_ptr<ModifiedTooltipWindow> GetShared();

    juce::String getTipFor (juce::Component& component) override;

    void paintOverChildren (juce::Graphics& g) override;
    void moved() override;
    void resized() override;
    void visibilityChanged() override;
    void mouseExit (const juce::MouseEvent& event) override;

    /** Whether it follows the pointer now. */
    bool IsPolling();

    /** Whether its last poll was the framework's own, which asks the display where the pointer is. Message thread. */
    bool AskedTheDisplay() const noexcept { return askedTheDisplay; }

    /** Message thread. The polls come with the frames of this component's window; null gives them timers of their own.
        A component that is deleted is forgotten. */
    void RideOn (juce::Component* component);

private:
    /** Watches every window of ours for the pointer while the tooltip window sleeps. */
    class Entry final : public juce::MouseListener, public juce::FocusChangeListener
    {
    public:
        explicit Entry (ModifiedTooltipWindow& window) : owner (window) {}

        void mouseEnter (const juce::MouseEvent&) override { owner.Wake(); }
        void mouseMove (const juce::MouseEvent&) override { owner.Wake(); }

        // A window that opens while it sleeps, such as a question, takes the focus.
        void globalFocusChanged (juce::Component*) override { owner.WatchWindows(); }

    private:
        ModifiedTooltipWindow& owner;
    };

    /** Hears every pointer event of our windows while it follows the pointer. */
    class Moves final : public juce::MouseListener
    {
    public:
        explicit Moves (bool& flag) : moved (flag) {}

        void mouseMove (const juce::MouseEvent&) override { moved = true; }
        void mouseEnter (const juce::MouseEvent&) override { moved = true; }
        void mouseExit (const juce::MouseEvent&) override { moved = true; }
        void mouseDown (const juce::MouseEvent&) override { moved = true; }
        void mouseDrag (const juce::MouseEvent&) override { moved = true; }
        void mouseUp (const juce::MouseEvent&) override { moved = true; }
        void mouseDoubleClick (const juce::MouseEvent&) override { moved = true; }
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { moved = true; }
        void mouseMagnify (const juce::MouseEvent&, float) override { moved = true; }

    private:
        bool& moved;
    };

    /** The framework's own polls, which it keeps private: this window's, and the desktop's for its mouse events. */
    juce::Timer& Poll();
    static juce::Timer& DesktopPoll();

    void StartPolls();
    void StopPolls();
    void OnPoll (int pollID);
    void PollTip();
    juce::String TipFor (juce::Component& component);
    void SleepSoonIfOutside();
    void SleepWhileOutside();
    void Wake();
    void WatchWindows();
    void ForgetWindows();

    bool canSleep = false; ///< Only a pointer that can hover is polled at all.
    bool asleep = false;
    Entry entry { *this };
    FrameTimers polls { [this] (int pollID) { OnPoll (pollID); } };
    std::vector<juce::Component::SafePointer<juce::Component>> watched;

    bool pointerEvent = true; ///< A pointer event came since the last poll that asked the display.
    bool tipDue = false;      ///< The last poll found a tip of the framework's for the component under the pointer.
    bool tipAsked = false;    ///< The framework's poll asked for a tip.
    bool pointerMayHaveMoved = true; ///< While a tip is asked for: the poll does not know that the pointer rests.
    bool askedTheDisplay = false;

    /** The last component asked for a tip, and the panel control that it is, if it is one: a resting pointer asks for
        the same component again and again, and the cross-cast costs more than the rest of the question. */
    juce::Component::SafePointer<juce::Component> lastAsked;
    PSComponent* lastAskedControl = nullptr;
    Moves moves { pointerEvent };

    /** Message thread. Redraws the windows under the place where the tip was shown, in screen pixels. */
    void RepaintBeneath (juce::Rectangle<int> screenArea);
    void OnShownAreaChanged();

    juce::Rectangle<int> shownArea;
};
