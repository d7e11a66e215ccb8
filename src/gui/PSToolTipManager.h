#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PSComponent;
class PSToolTip;

/** Owns an instance's value bubbles, and opens one when the pointer rests on a control. */
class PSToolTipManager final : private juce::MultiTimer
{
public:
    explicit PSToolTipManager (juce::Component& bubbleParent);
    ~PSToolTipManager() override;

    void DoTipFor (PSComponent* control, bool mouseDown, bool hover);
    void EditTipFor (PSComponent* control);

    /** Called again and again while the pointer is over the control; without a move since the last call, the
        display is not asked where the pointer is unless the dwell starts again. */
    void OnPointerOver (PSComponent& control, bool pointerMayHaveMoved = true);

    void RemoveAll();

    /** Removes every bubble, and opens no more. */
    void Close();

    /** While a preset loads, its values would open a bubble for every control they move. */
    void Suspend();
    void Resume();

    /** How long the pointer must rest. */
    int dwellDelayMs;

    /** A value is being typed into a bubble, and no other may open. */
    bool editing = false;

    /** While set, no bubble opens. */
    bool suspended = false;

private:
    enum TimerID
    {
        cleanUpTimer = 1,
        dwellTimer
    };

    PSToolTip& GetTipFor (PSComponent& control);
    void timerCallback (int timerID) override;

    juce::Component& owner;
    bool closing = false;
    std::vector<std::unique_ptr<PSToolTip>> tips;
    juce::WeakReference<PSComponent> hoverCandidate;
    juce::Point<int> hoverStart;
};
