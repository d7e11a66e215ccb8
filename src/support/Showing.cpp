#include "support/Showing.h"

#include <map>

namespace
{
// A window restored within this time may be taken for minimised still: its restoring repaints all of it anyway.
constexpr double answerLifeMs = 200.0;

class MinimisedWindows final : private juce::ComponentListener
{
public:
    bool IsMinimised (juce::Component& window)
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        auto [state, isNew] = answers.try_emplace (&window);

        if (isNew)
            window.addComponentListener (this);

        if (isNew || now - state->second.askedMs > answerLifeMs)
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

    void Forget (juce::Component& window) { answers[&window].askedMs = -answerLifeMs; }

    void componentVisibilityChanged (juce::Component& window) override { Forget (window); }
    void componentParentHierarchyChanged (juce::Component& window) override { Forget (window); }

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

    static MinimisedWindows windows;
    return ! windows.IsMinimised (const_cast<juce::Component&> (*window)); // NOLINT: only listened to
}
