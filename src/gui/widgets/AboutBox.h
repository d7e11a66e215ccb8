#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PSCore;
class SafeDialog;

/** The product's name, version and build, with a link to its web page. */
class AboutBox final : public juce::Component
{
public:
    explicit AboutBox (PSCore& instance);
    ~AboutBox() override;

    /** Reads the product's data afresh and opens the box over the interface. */
    void Show();

    void paint (juce::Graphics& g) override;

private:
    void AddLabel (juce::Label& label, const juce::String& text, const juce::Font& font,
                   juce::Justification justification, juce::Rectangle<int> bounds);

    PSCore& core;
    juce::Label productName, notice, versionCaption, version, buildCaption, buildNumber;

    /** It has no address of its own, which the framework would open through a shell. */
    juce::HyperlinkButton link;
    juce::String webPage;

    std::unique_ptr<SafeDialog> dialog;
};
