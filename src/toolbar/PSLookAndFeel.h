#pragma once

#include "controls/framework/StateImage.h"

/** How every standard widget of every editor is drawn. A widget asks for a variant through a component property. */
class PSLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    enum ColourIds
    {
        dialogBackgroundColourId = 0x5000000,
        titleBarColourId = 0x5000001,
        titleTextColourId = 0x5000002,
        inactiveTitleBarColourId = 0x5000005
    };

    static inline const juce::Colour paletteLight { 0xffd3d3d3 };
    static inline const juce::Colour paletteLightMid { 0xffa6a6a6 };
    static inline const juce::Colour paletteMid { 0xff666666 };
    static inline const juce::Colour paletteGrey { 0xff7a7a7a };
    static inline const juce::Colour paletteDark { 0xff282828 };
    static inline const juce::Colour paletteAccent { 0xff896aa8 };
    static inline const juce::Colour paletteText { 0xff010101 };

    /** Behind the toolbar and the side panel. */
    static inline const juce::Colour frameBackground { 0xff24192f };

    /** The shared instance, which is made the framework's default when it is built. The last interface deletes it. */
    static PSLookAndFeel* Init (PSLookAndFeel* = nullptr);
    static inline PSLookAndFeel* sharedInstance = nullptr;

    ~PSLookAndFeel() override;

    void SetUpDefaultColorScheme();

    /** The cross of windows and dialogs, 29 pixels square. */
    static std::unique_ptr<juce::Button> CreateCloseButton();
    static juce::TextLayout layoutTooltipTextMine (const juce::String& text, juce::Colour colour);

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;
    juce::Font getPopupMenuFont() override { return popupMenuFont; }
    juce::Font getComboBoxFont (juce::ComboBox&) override { return comboBoxFont; }
    int getDefaultScrollbarWidth() override { return 11; }
    int getTabButtonSpaceAroundImage() override { return 0; }

    /** "style" may be "round", with "curveSize" and "backButtonColor"; "textColor" overrides every text colour. */
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool over,
                               bool down) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool over, bool down) override;

    /** "style" may be "custom_checkbox_slider". */
    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool over, bool down) override;
    void drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float width, float height,
                      bool ticked, bool, bool over, bool down) override;
    void drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool over, bool down) override;

    void drawComboBox (juce::Graphics& g, int width, int height, bool down, int, int, int, int,
                       juce::ComboBox& box) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label) override;

    /** A menu that a toolbar opens without a parent, such as the list of the items that don't fit, is drawn inside
        the interface that holds the toolbar. */
    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options& options) override;

    /** The list of the toolbar items that don't fit is laid out again in rows as wide as its menu, when the
        framework's rows are wider than an interface that narrow allows, and the menu grows to hold them. */
    void preparePopupMenuWindow (juce::Component& window) override;

    /** "text-color-val" is the grey level of the text. */
    void drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height, double progress,
                          const juce::String& text) override;
    void fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;

    /** Reads "allowHorizontalCompression" ("1"), "multiLine" ("on"), "maxLines" and "leading" (pixels). */
    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& text, juce::Point<int> screenPosition,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override;

    void drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int width, int height, int titleX,
                                     int titleWidth, const juce::Image*, bool titleOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;
    void drawStretchableLayoutResizerBar (juce::Graphics& g, int width, int height, bool, bool over,
                                          bool dragging) override;

private:
    PSLookAndFeel();

    /** Transparent for a name that is not in the scheme. */
    juce::Colour Named (const juce::String& name) const { return namedColors[name]; }

    /** The colour named the prefix and "pushed", "hover" or "normal". */
    juce::Colour NamedForState (const juce::String& prefix, bool over, bool down) const;

    StateImage menuArrowImage, radioOnImage, radioOffImage, switchOnImage, switchOffImage;
    juce::HashMap<juce::String, juce::Colour> namedColors;
    juce::Font popupMenuFont { "Arial", 15.0f, juce::Font::plain };
    juce::Font comboBoxFont { "Arial", 14.0f, juce::Font::plain };
};
