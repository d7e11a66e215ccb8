#include "support/Showing.h"

#include <map>

namespace
{
// A window restored within this time may be taken for minimised still: its restoring repaints all of it anyway.
constexpr double minimisedAnswerLifeMs = 200.0;

// A window minimised without a change of focus may be taken for showing this long, and painted for nothing. Every
// answer costs the message thread a round trip to the display, a sleep and a wakeup, and the controls that ask at
// each tick while notes sound would otherwise pay five of them a second.
constexpr double showingAnswerLifeMs = 1000.0;

class MinimisedWindows final : private juce::ComponentListener, private juce::FocusChangeListener
{
public:
    MinimisedWindows() { juce::Desktop::getInstance().addFocusChangeListener (this); }

    bool IsMinimised (juce::Component& window)
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        auto [state, isNew] = answers.try_emplace (&window);

        if (isNew)
            window.addComponentListener (this);

        const auto& answer = state->second;

        if (isNew || now - answer.askedMs > (answer.minimised ? minimisedAnswerLifeMs : showingAnswerLifeMs))
            state->second = { Ask (window), now };

        return state->second.minimised;
    }

private:
    struct Answer
    {
        bool minimised = true;
        double askedMs = 0.0;
    };

    static bool Ask (const juce::Component& window)
    {
        const auto* peer = window.getPeer();
        return peer == nullptr || peer->isMinimised();
    }

    void Forget (juce::Component& window) { answers[&window].askedMs = -showingAnswerLifeMs; }

    void componentVisibilityChanged (juce::Component& window) override { Forget (window); }
    void componentParentHierarchyChanged (juce::Component& window) override { Forget (window); }

    // A window that the display maps again, as when it is restored, is brought to the front.
    void componentBroughtToFront (juce::Component& window) override { Forget (window); }

    // Minimising the window that has the focus moves the focus away from it.
    void globalFocusChanged (juce::Component*) override
    {
        for (auto& [window, answer] : answers)
            answer.askedMs = -showingAnswerLifeMs;
    }

    void componentBeingDeleted (juce::Component& window) override
    {
        window.removeComponentListener (this);
        answers.erase (&window);
    }

    std::map<juce::Component*, Answer> answers;
};
}

bool IsShowingOnScreen (const juce::Component& component)
{
    auto* window = &component;

    for (; window->getParentComponent() != nullptr; window = window->getParentComponent())
        if (! window->isVisible())
            return false;

    if (! window->isVisible() || ! window->isOnDesktop())
        return false;

    // Never freed, as it listens to the desktop, which may go before it at the end.
    static auto* const windows = new MinimisedWindows();
    return ! windows->IsMinimised (const_cast<juce::Component&> (*window)); // NOLINT: only listened to
}
