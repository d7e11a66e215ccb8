#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the root panel offers while it has no module: the way to the store, or the progress of the download. */
class InstallationPanel final : public juce::Component, private juce::ActionListener, private juce::Timer
{
public:
    /** It places itself near the parent's bottom edge. The login window opens over the owner. */
    InstallationPanel (juce::Component& parent, juce::Component& owner);
    ~InstallationPanel() override;

    void parentSizeChanged() override;
    void resized() override;

private:
    void Refresh();
    void LogIn();

    void actionListenerCallback (const juce::String&) override { Refresh(); }
    void timerCallback() override { Refresh(); }

    juce::Component& sessionOwner;

    double progress = 0.0;
    juce::ProgressBar progressBar { progress };
    juce::TextButton logInButton { juce::translate ("Log In") };
    juce::TextButton downloadButton { juce::translate ("Download") };
};
