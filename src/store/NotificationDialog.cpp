#include "store/NotificationDialog.h"

#include "online/PSInternet.h"
#include "platform/Opener.h"
#include "support/Log.h"

namespace
{
constexpr int margin = 5;
constexpr int spareTextHeight = 15;
}

NotificationDialog::NotificationDialog (juce::Component& parent) : parentComponent (parent)
{
    using Editor = juce::TextEditor;

    imageComponent.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    imageComponent.addMouseListener (this, false);
    addAndMakeVisible (imageComponent);

    descriptionEditor.setMultiLine (true);
    descriptionEditor.setReadOnly (true);
    descriptionEditor.setScrollbarsShown (false);
    descriptionEditor.setCaretVisible (false);
    descriptionEditor.setPopupMenuEnabled (false);
    descriptionEditor.setEscapeAndReturnKeysConsumed (false);
    descriptionEditor.setBorder ({});
    descriptionEditor.setColour (Editor::textColourId, juce::Colours::white);

    for (const int id : { Editor::backgroundColourId, Editor::highlightColourId, Editor::outlineColourId,
                          Editor::focusedOutlineColourId })
        descriptionEditor.setColour (id, juce::Colours::transparentBlack);

    addChildComponent (descriptionEditor);
}

NotificationDialog::~NotificationDialog()
{
    StopListening();
}

void NotificationDialog::Show (const TNotification& next)
{
    auto& client = *PSInternet::get();
    notification = next;

    // Before the picture is asked for, so that its arrival cannot be missed.
    client.addActionListener (this);

    if (client.catalog.GetImage (notification.imageID, image, false))
        ShowDialog();
}

void NotificationDialog::actionListenerCallback (const juce::String& message)
{
    if (! message.contains (MSG_IMAGE_DOWNLOADED)
        || message.replace (MSG_IMAGE_DOWNLOADED, {}).trim() != notification.imageID)
        return;

    if (PSInternet::get()->catalog.GetImage (notification.imageID, image, false))
        return ShowDialog();

    Log ("Image downloaded - but problem loading it?");
    StopListening();
}

void NotificationDialog::ShowDialog()
{
    StopListening();
    LayOut();
    shownLink = notification.link;

    dialogFrame = std::make_unique<SafeDialog> (true, false, false);
    dialogFrame->listener = this;
    dialogFrame->bScaleToFit = true;
    dialogFrame->ShowCentered (&parentComponent, this, notification.title, "notificationDlg");

    PSInternet::get()->MarkNotificationRead (notification.id);
}

void NotificationDialog::LayOut()
{
    const bool hasDescription = notification.description.isNotEmpty();

    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (juce::AttributedString (notification.description),
                                                (float) image.getWidth());

    imageComponent.setImage (image, juce::RectanglePlacement::centred);
    imageComponent.setBounds (image.getBounds().withPosition (margin, margin));

    descriptionEditor.setVisible (hasDescription);
    descriptionEditor.setText (notification.description);
    descriptionEditor.setBounds (margin, imageComponent.getBottom() + margin, image.getWidth(),
                                 (int) layout.getHeight() + spareTextHeight);

    // The editor's font is larger than the layout's, so a long text needs more room than that says.
    if (const int textHeight = descriptionEditor.getTextHeight() + margin; textHeight > descriptionEditor.getHeight())
        descriptionEditor.setSize (image.getWidth(), textHeight);

    setSize (image.getWidth() + 2 * margin, hasDescription ? descriptionEditor.getBottom() : image.getHeight());
}

void NotificationDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
}

void NotificationDialog::mouseUp (const juce::MouseEvent& event)
{
    if (event.originalComponent == &imageComponent)
        OpenWebAddress (shownLink);
}

bool NotificationDialog::OnDialogClose (const juce::String&)
{
    StopListening();
    return true;
}

void NotificationDialog::StopListening()
{
    if (auto* client = PSInternet::mInstance)
        client->removeActionListener (this);
}
