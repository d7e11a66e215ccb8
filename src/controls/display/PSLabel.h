#pragma once

#include "controls/display/NumberEditor.h"
#include "controls/framework/PanelControl.h"

/** A text on the panel, which the user may be allowed to edit, or to drag as a number. */
class PSLabel final : public PanelControl<juce::Label>, public CNumberEditor, private juce::Label::Listener
{
public:
    struct TThemeColors
    {
        juce::String theme;
        juce::Colour text, hover, background, outline;
    };

    PSLabel (PSCore* instance, const juce::String& initialText);

    /** Any thread. Unless it is silent, the module hears of a text that it does not hold already. */
    void SetZeText (const juce::String& text, bool silent);

    /** The same for a module's Latin-1 text, never silent. A short one costs the audio thread no allocation. */
    void SetNativeText (const char* text);

    void SetFont (const juce::String& typefaceName, float height, bool bold, bool italic);
    void SetTextColor (juce::Colour colour);
    void SetTextHoverColor (juce::Colour colour) { hoverTextColour = colour; }
    void SetHasCustomTextHoverColor (bool on);
    void SetColorsForTheme (const TThemeColors& colours);
    void SetEditable (bool onSingleClick, bool onDoubleClick);
    void SetMultiLineEdit (bool on);

    /** Sets one of the component properties that the look and feel draws labels by. */
    void SetDrawingProperty (const juce::Identifier& property, const juce::var& newValue);

    void SetEditorFunctionEnabled (bool on) override;
    void OnNumberEditorValueChanged (int newValue) override;

    void SetTheme (const juce::String& theme) override;
    bool NeedsMouseEvents() override;
    juce::String getTooltip() override { return GetTooltipText(); }

    bool ShouldSaveToPresetTree() override;
    void SaveToPresetTree (juce::ValueTree& tree) override;
    void LoadFromPresetTree (const juce::ValueTree& tree) override;
    void handleAsyncUpdate() override;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

private:
    /** A text on its way to the message thread, in one form or the other. */
    struct TSSetLabelText
    {
        void operator() (PSComponent& control) const;

        juce::String text {};
        std::array<char, 128> shortLatin1 {};
        bool silent = false;
    };

    using juce::Label::editorShown;

    juce::TextEditor* createEditorComponent() override;
    void editorShown (juce::Label*, juce::TextEditor& textEditor) override;
    void textWasEdited() override;
    void labelTextChanged (juce::Label*) override;
    void TakeClicks (bool shouldTake) { setInterceptsMouseClicks (shouldTake, shouldTake); }

    bool multiLineEditing = false;
    std::optional<juce::String> pendingPresetText;

    juce::Colour normalTextColour = juce::Colours::black;
    juce::Colour hoverTextColour = juce::Colours::black;
    bool hasCustomHoverColour = false;
    bool hovering = false;
    std::vector<TThemeColors> themeColours;
};
