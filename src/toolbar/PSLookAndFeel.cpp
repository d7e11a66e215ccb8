/*
 * Supplies the one look and feel that JUCE components fall back on: its colours, typefaces, title
 * bars and resizer bars, and the pictures for radio buttons, switches and menu arrows. Init builds
 * it on first use and makes it the default, and the constructor fills in all colours and pictures,
 * so that they are ready before a component asks. The drawing methods then read those colours,
 * through the component where it may have its own.
 */
#include "toolbar/PSLookAndFeel.h"

#include "platform/Fonts.h"

// The argument is ignored, and later calls answer the instance that the first one made. Call it on
// the message thread, as no lock covers the test and the assignment. The shared pointer is set
// only after the constructor returns, so code run from the constructor must not rely on it.
PSLookAndFeel* PSLookAndFeel::Init (PSLookAndFeel*)
{
    if (sharedInstance == nullptr)
    {
        sharedInstance = new PSLookAndFeel();
        // From here on, a component without a look and feel of its own or from a parent uses this
        // one.
        setDefaultLookAndFeel (sharedInstance);

        // Text that was measured before now was measured in another typeface.
        juce::Typeface::clearTypefaceCache();
    }

    return sharedInstance;
}

PSLookAndFeel::PSLookAndFeel()
{
    SetUpDefaultColorScheme();
    menuArrowImage.LoadAsset (StateImage::normal, "toolbar/menu-dropdown-arrow-normal.svg");
    menuArrowImage.LoadAsset (StateImage::pushed, "toolbar/menu-dropdown-arrow-pushed.svg");
}

PSLookAndFeel::~PSLookAndFeel()
{
    // JUCE must let go of the object before it is destroyed; with null it goes back to a default
    // of its own.
    setDefaultLookAndFeel (nullptr);
    // Lets a later Init build a new instance instead of answering a dangling pointer.
    sharedInstance = nullptr;
}

// The ids set here replace those of the JUCE base class, and an id not listed keeps the base
// class's colour. A component that calls setColour itself still overrides both. Setting an id
// again replaces its value, so the last line for an id would win.
void PSLookAndFeel::SetUpDefaultColorScheme()
{
    using namespace juce::Colours;

    setColour (juce::Toolbar::backgroundColourId, frameBackground);
    setColour (juce::ListBox::backgroundColourId, paletteDark);
    setColour (juce::ListBox::outlineColourId, paletteGrey);
    setColour (juce::ListBox::textColourId, juce::Colour (0xffa188b9));
    setColour (juce::TreeView::backgroundColourId, juce::Colour (0xff252525));
    setColour (juce::TextButton::buttonColourId, paletteLight);
    setColour (juce::TextButton::buttonOnColourId, paletteAccent);
    setColour (juce::TextButton::textColourOffId, paletteText);
    setColour (juce::TextButton::textColourOnId, paletteText);
    setColour (juce::DrawableButton::textColourOnId, paletteAccent);
    setColour (juce::ResizableWindow::backgroundColourId, paletteDark);
    setColour (dialogBackgroundColourId, paletteDark);
    // The active and inactive title bar colours and the title text are read back by
    // drawDocumentWindowTitleBar. findColour answers black for an id that nobody has set, so a new
    // id needs a line here.
    setColour (titleBarColourId, paletteAccent);
    setColour (titleTextColourId, paletteText);
    setColour (inactiveTitleBarColourId, juce::Colour (0xff56566b));
    setColour (juce::DocumentWindow::textColourId, paletteText);
    setColour (juce::AlertWindow::backgroundColourId, paletteGrey);
    setColour (juce::AlertWindow::textColourId, white);
    setColour (juce::AlertWindow::outlineColourId, paletteText);
    setColour (juce::Label::textColourId, white);
    setColour (juce::Label::textWhenEditingColourId, paletteText);
    setColour (juce::TableHeaderComponent::textColourId, paletteLight);
    setColour (juce::TableHeaderComponent::backgroundColourId, paletteDark);
    setColour (juce::TableHeaderComponent::outlineColourId, juce::Colour (0xff664f7d));
    setColour (juce::TableHeaderComponent::highlightColourId, juce::Colour (0xff898958));
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff323232));
    setColour (juce::PopupMenu::textColourId, white);
    setColour (juce::PopupMenu::headerTextColourId, white);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, paletteAccent);
    setColour (juce::PopupMenu::highlightedTextColourId, white);
    setColour (juce::TextEditor::backgroundColourId, paletteLight);
    setColour (juce::TextEditor::textColourId, paletteText);
    setColour (juce::TextEditor::highlightColourId, paletteAccent);
    setColour (juce::TextEditor::highlightedTextColourId, paletteText);
    setColour (juce::TextEditor::outlineColourId, paletteMid);
    setColour (juce::TextEditor::focusedOutlineColourId, paletteGrey);
    setColour (juce::FileBrowserComponent::currentPathBoxBackgroundColourId, paletteLight);
    setColour (juce::FileBrowserComponent::currentPathBoxTextColourId, paletteText);
    setColour (juce::FileBrowserComponent::filenameBoxBackgroundColourId, paletteLight);
    setColour (juce::FileBrowserComponent::filenameBoxTextColourId, paletteText);
    setColour (juce::ScrollBar::backgroundColourId, paletteDark);
    setColour (juce::ScrollBar::thumbColourId, paletteGrey);
    setColour (juce::TabbedComponent::backgroundColourId, paletteDark);
    // The cast picks the overload that takes 0 to 255 over the one that takes a fraction; a plain
    // int would be ambiguous between them. 0xcc is 204 of 255, so bubbles are 80 percent opaque.
    setColour (juce::BubbleComponent::backgroundColourId, paletteDark.withAlpha ((juce::uint8) 0xcc));
    setColour (juce::BubbleComponent::outlineColourId, paletteGrey);
    setColour (juce::TooltipWindow::textColourId, paletteLightMid);
    setColour (juce::ProgressBar::backgroundColourId, paletteLight);
    setColour (juce::ProgressBar::foregroundColourId, paletteAccent);
    setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff323232));
    setColour (juce::ComboBox::textColourId, black);
    setColour (juce::ComboBox::outlineColourId, white);
    setColour (juce::ComboBox::buttonColourId, paletteGrey);
    setColour (juce::ComboBox::arrowColourId, black);
    setColour (juce::ComboBox::focusedOutlineColourId, juce::Colour (0xff5a5a5a));
    setDefaultSansSerifTypefaceName ("Arial");

    // These are looked up by text and not by a JUCE id, so the compiler cannot notice a key that
    // differs from the one its reader uses. Hover, focused and pushed share one fill, which leaves
    // the outline and text entries to tell them apart.
    namedColors.set ("button-normal", paletteGrey);
    namedColors.set ("button-hover", paletteAccent);
    namedColors.set ("button-focused", paletteAccent);
    namedColors.set ("button-pushed", paletteAccent);
    namedColors.set ("button-outline-normal", darkgrey);
    namedColors.set ("button-outline-hover-pushed", black);
    namedColors.set ("button-outline-focused-normal", grey);
    namedColors.set ("button-outline-focused-hover-pushed", black);
    namedColors.set ("button-text-normal", paletteText);
    namedColors.set ("button-text-hover", paletteText);
    namedColors.set ("button-text-pushed", paletteText);
    namedColors.set ("button-text-disabled", darkgrey);

    // The digit in a file name is not a state number to rely on: the disabled picture ends in 1
    // for a radio button that is on, and in 3 for one that is off.
    radioOnImage.LoadAsset (StateImage::normal, "toolbar/radio-on-0.svg");
    radioOnImage.LoadAsset (StateImage::disabled, "toolbar/radio-on-1.svg");
    radioOffImage.LoadAsset (StateImage::normal, "toolbar/radio-off-0.svg");
    radioOffImage.LoadAsset (StateImage::hover, "toolbar/radio-off-1.svg");
    // A pressed radio button that is off already shows the picture of one that is on, so the press
    // previews its result.
    radioOffImage.LoadAsset (StateImage::pushed, "toolbar/radio-on-0.svg");
    radioOffImage.LoadAsset (StateImage::disabled, "toolbar/radio-off-3.svg");
    // Switches get a normal and a hover picture only; nothing is loaded here for pushed or
    // disabled.
    switchOnImage.LoadAsset (StateImage::normal, "toolbar/switch-on.svg");
    switchOnImage.LoadAsset (StateImage::hover, "toolbar/switch-on-hover.svg");
    switchOffImage.LoadAsset (StateImage::normal, "toolbar/switch-off.svg");
    switchOffImage.LoadAsset (StateImage::hover, "toolbar/switch-off-hover.svg");
}

// Replaces the base class's choice for every font that JUCE resolves through this look and feel.
// JUCE caches the answers, which is why Init clears that cache once this object is the default.
juce::Typeface::Ptr PSLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    return GetSystemTypeface (font);
}

void PSLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int width, int height,
                                                int titleX, int titleWidth, const juce::Image*, bool titleOnLeft)
{
    // Asked of the window rather than of this object, so that a single window can have title
    // colours of its own.
    g.setColour (window.findColour (window.isActiveWindow() ? titleBarColourId : inactiveTitleBarColourId));
    g.fillRect (0, 0, width, height);
    g.setColour (window.findColour (titleTextColourId));
    // The text keeps one pixel free above and below: a bar 26 high leaves 24. The limit keeps the
    // height from going negative in a bar lower than 2 pixels. A name too long for its width ends
    // in an ellipsis.
    g.drawText (window.getName(), titleX, 1, titleWidth, std::max (0, height - 2),
                titleOnLeft ? juce::Justification::centredLeft : juce::Justification::centred, true);
}

void PSLookAndFeel::drawStretchableLayoutResizerBar (juce::Graphics& g, int width, int height, bool, bool over,
                                                     bool dragging)
{
    // Dragging counts by itself, because the pointer can run ahead of the bar during a drag. At
    // rest nothing is painted, and what lies behind the bar shows.
    if (over || dragging)
    {
        g.setColour (paletteAccent);
        g.fillRect (0, 0, width, height);
    }
}
