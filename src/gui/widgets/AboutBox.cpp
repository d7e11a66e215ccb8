/*
 * Shows a fixed-size panel with product details inside a modal frame. The constructor lays out the
 * labels and the link once, and Show replaces the texts that depend on the product before it opens
 * the frame. The host's request at the end creates the box on first use and keeps it in the
 * interface for later ones.
 */
#include "gui/widgets/AboutBox.h"

#include "app/PSCore.h"
#include "gui/GuiManager.h"
#include "gui/SafeDialog.h"
#include "online/PSInternet.h"
#include "platform/Opener.h"
#include "settings/PSPrefs.h"

#include <PSHost.h>

AboutBox::AboutBox (PSCore& instance) : core (instance)
{
    using juce::Justification;
    const juce::Font heading (19.8f, juce::Font::bold), regular (15.0f), bold (15.0f, juce::Font::bold);

    AddLabel (productName, "Product Name", heading, Justification::centred, { 8, 8, 344, 24 });
    AddLabel (notice, "Tamsel Audio", regular, Justification::centred, { 40, 32, 264, 24 });
    AddLabel (versionCaption, "Version:", regular, Justification::centredRight, { 86, 59, 80, 24 });
    AddLabel (version, "-1.2.3", bold, Justification::centredLeft, { 166, 59, 88, 24 });
    AddLabel (buildCaption, "Build: ", regular, Justification::centredRight, { 86, 84, 80, 24 });
    AddLabel (buildNumber, "45", bold, Justification::centredLeft, { 166, 84, 88, 24 });

    for (auto* label : { &version, &buildNumber })
        label->setColour (juce::Label::textColourId, juce::Colours::yellow);

    link.setButtonText (juce::translate ("Learn More"));
    link.setColour (juce::HyperlinkButton::textColourId, juce::Colour (0xffeeff00));
    link.setBounds (8, 141, 328, 24);
    // The address is read at the click, so the handler can be bound before Show has filled it in.
    link.onClick = [this] { OpenWebAddress (webPage); };
    addAndMakeVisible (link);

    setSize (360, 180);
}

// Defined here because the header only declares SafeDialog, and destroying the unique_ptr needs
// the complete type.
AboutBox::~AboutBox() = default;

void AboutBox::AddLabel (juce::Label& label, const juce::String& text, const juce::Font& font,
                         juce::Justification justification, juce::Rectangle<int> bounds)
{
    label.setText (juce::translate (text), juce::dontSendNotification);
    label.setFont (font);
    label.setJustificationType (justification);
    label.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    label.setBounds (bounds);
    addAndMakeVisible (label);
}

void AboutBox::Show()
{
    const auto& identity = PSPrefs::get()->identity;
    const auto product = PSInternet::get()->catalog.GetPluginModuleInfo();
    // Taken from the system clock at each opening, not from the product's data.
    const juce::String year (juce::Time::getCurrentTime().getYear());

    productName.setText (identity.productName, juce::dontSendNotification);
    notice.setText (juce::translate ("Copyright") + " " + year + " Tamsel Audio", juce::dontSendNotification);
    version.setText (identity.version, juce::dontSendNotification);
    buildNumber.setText (juce::String (product.revisionNumber), juce::dontSendNotification);

    webPage = product.url;
    link.setTooltip (webPage);
    // The link cannot be clicked unless IsWebAddress accepts the address just read.
    link.setEnabled (IsWebAddress (webPage));

    // One frame serves every opening. If it is still open it is closed first, so a repeated
    // request shows fresh data in the same frame instead of stacking a second one.
    if (dialog == nullptr)
        dialog = std::make_unique<SafeDialog> (true, false, false);
    else if (dialog->IsOpen())
        dialog->CloseDialog();

    dialog->ShowCentered (core.gui.get(), this, juce::translate ("About " + identity.productName), "aboutBox");
}

void AboutBox::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
}

void PSHost::PSModule_ShowAbout()
{
    // A reference to the interface's own pointer, so the new box is stored there and lives no
    // longer than the interface. The interface must exist when this is called.
    auto& box = core.gui->aboutBox;

    if (box == nullptr)
        box = std::make_unique<AboutBox> (core);

    box->Show();
}
