#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The strip along the editor's bottom edge that tells what the online client is doing, and hides itself again. */
class WebStatusNoticeWindow final : public juce::Component, private juce::ActionListener, private juce::MultiTimer
{
public:
    /** It starts hidden, listens to the client and the catalog, and lets every click through. */
    WebStatusNoticeWindow();
    ~WebStatusNoticeWindow() override;

    /** The client's messages are ignored for that long. */
    void ShowCustomMessage (const juce::String& text, int milliseconds);

    /** Takes its place in an editor of that size. */
    void PlaceAtBottomOf (juce::Rectangle<int> area);

    /** As it is painted: with the percentage and the dots. */
    juce::String GetShownText() const;

    void paint (juce::Graphics& g) override;

private:
    void actionListenerCallback (const juce::String& message) override;
    void timerCallback (int id) override;

    void FollowDownload();
    void FadeIn();
    void ShowBusy();
    void Settle();
    void Hide();

    juce::ComponentAnimator animator;
    juce::String lastMessage;
    juce::String downloadProductID;
    juce::String statusText;
    int dotCount = 0;
    int percent = 0;
    bool customMessageActive = false;
};
