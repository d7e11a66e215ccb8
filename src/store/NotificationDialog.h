#pragma once

#include "gui/SafeDialog.h"
#include "online/StoreRecords.h"

/** Shows one store notification: its picture, which is a link, and its description. */
class NotificationDialog final : public juce::Component, private SafeDialogListener, private juce::ActionListener
{
public:
    explicit NotificationDialog (juce::Component& parent);
    ~NotificationDialog() override;

    /** At once when its picture is cached, and otherwise when that has arrived. Showing marks it read. */
    void Show (const TNotification& next);

    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    void ShowDialog();
    void LayOut();
    void StopListening();

    void actionListenerCallback (const juce::String& message) override;
    bool OnDialogClose (const juce::String& dialogId) override;

    juce::Component& parentComponent;
    TNotification notification;
    juce::String shownLink; ///< The next notification may be waiting for its picture while this one is still up.
    juce::Image image;

    juce::ImageComponent imageComponent { "picture" };
    juce::TextEditor descriptionEditor { "description" };
    std::unique_ptr<SafeDialog> dialogFrame;
};
