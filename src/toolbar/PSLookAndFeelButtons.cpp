/*
 * Paints the buttons, toggles, tabs and combo boxes of the interface and adjusts the menus that
 * combo boxes and toolbars open. Most colours are looked up by a name built from a prefix and the
 * mouse state, while string properties on a component pick a variant. A plain toggle goes through
 * the base class and comes back to the tick box method here, which swaps in radio pictures for
 * grouped buttons. Toolbar overflow menus are handled in two places: one picks the parent they
 * open in, the other lays their window out again.
 */
#include "toolbar/PSLookAndFeel.h"

namespace
{
// A property that was never set reads as an empty string, so a component without it falls through
// to the standard look.
juce::String PropertyOf (const juce::Component& component, const char* name)
{
    return component.getProperties()[name].toString();
}

bool IsRound (const juce::Component& button)
{
    return PropertyOf (button, "style") == "round";
}
}

// Pressed wins over hovered: the prefix "button-" with both flags set gives "button-pushed".
juce::Colour PSLookAndFeel::NamedForState (const juce::String& prefix, bool over, bool down) const
{
    return Named (prefix + (down ? "pushed" : over ? "hover" : "normal"));
}

void PSLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool over,
                                          bool down)
{
    if (IsRound (button))
    {
        // One pixel is left free on each side, because the outline is centred on the edge of this
        // area and half its width falls outside.
        const auto area = button.getLocalBounds().reduced (1).toFloat();
        // A missing "curveSize" parses as 0 and is raised to 1.
        const auto radius = std::max (1.0f, PropertyOf (button, "curveSize").getFloatValue());

        g.setColour (over || down ? Named ("button-pushed")
                                  : juce::Colour::fromString (PropertyOf (button, "backButtonColor")));
        g.fillRoundedRectangle (area, radius);
        g.setColour (down ? juce::Colours::black : over ? juce::Colours::darkgrey : juce::Colours::lightgrey);
        g.drawRoundedRectangle (area, radius, 1.0f);
        return;
    }

    // A button that is switched on looks pushed at rest and normal while held down, the reverse of
    // one that is off. Hovering does not change its fill.
    g.fillAll (button.getToggleState() ? NamedForState ("button-", false, ! down)
                                       : NamedForState ("button-", over, down));

    if (button.hasKeyboardFocus (true))
        g.setColour (Named (over || down ? "button-outline-focused-hover-pushed" : "button-focused"));
    else
        g.setColour (Named (over || down ? "button-outline-hover-pushed" : "button-outline-normal"));

    g.drawRect (button.getLocalBounds());
}

void PSLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool over, bool down)
{
    // The button's own colour is tested before the disabled state, so such a button keeps that
    // colour when disabled, hovered or pressed.
    if (const auto own = PropertyOf (button, "textColor"); own.isNotEmpty())
        g.setColour (juce::Colour::fromString (own));
    else if (! button.isEnabled())
        g.setColour (Named ("button-text-disabled"));
    else if (IsRound (button) && ! over && ! down)
        g.setColour (juce::Colours::white);
    else
        g.setColour (NamedForState ("button-text-", over, down));

    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, true);
}

// The switch picture covers the whole button without any text, and pressing shares the hover
// picture. For other toggles the base class draws the text and calls drawTickBox() for the mark.
void PSLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool over, bool down)
{
    if (PropertyOf (button, "style") == "custom_checkbox_slider")
        (button.getToggleState() ? switchOnImage : switchOffImage)
            .PaintInto (g, over || down ? StateImage::hover : StateImage::normal, button.getLocalBounds());
    else
        LookAndFeel_V4::drawToggleButton (g, button, over, down);
}

void PSLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float width,
                                 float height, bool ticked, bool, bool over, bool down)
{
    const auto* button = dynamic_cast<const juce::ToggleButton*> (&component);

    // Group 0 means no radio group. Such toggles, and components that are no toggle at all, keep
    // the framework's tick.
    if (button == nullptr || button->getRadioGroupId() == 0)
    {
        LookAndFeel_V4::drawTickBox (g, component, x, y, width, height, ticked, component.isEnabled(), over, down);
        return;
    }

    const auto state = ! component.isEnabled() ? StateImage::disabled
                       : down                  ? StateImage::pushed
                       : over                  ? StateImage::hover
                                               : StateImage::normal;
    (ticked ? radioOnImage : radioOffImage).PaintInto (g, state, juce::Rectangle (x, y, width, height).toNearestInt());
}

void PSLookAndFeel::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool over, bool down)
{
    constexpr float radius = 5.0f;

    const auto area = button.getLocalBounds();
    // A single tab is both first and last. It counts as the first, so its round corner is the left
    // one.
    const bool isFirst = button.getIndex() == 0;
    const bool isAtEnd = isFirst || button.getIndex() == button.getTabbedButtonBar().getNumTabs() - 1;

    // An end tab is a rounded rectangle of which only the outer top corner is in view.
    const auto rounded = area.toFloat()
                             .withSize ((float) area.getWidth() + radius, (float) area.getHeight() + radius)
                             .withX (isFirst ? 0.0f : -radius);

    g.setColour (NamedForState ("button-", over, down || button.isFrontTab()));

    // For a tab of 80 by 20 the rounded shape is 85 by 25. The first tab starts it at 0, so its
    // right and bottom corners are clipped away; the last starts it at -5, so the right edge lands
    // on 80 and the left corners are clipped.
    if (isAtEnd)
        g.fillRoundedRectangle (rounded, radius);
    else
        g.fillRect (area);

    if (button.hasKeyboardFocus (false))
        g.setColour (Named (over ? "button-outline-focused-hover-pushed" : "button-outline-focused-normal"));
    else
        g.setColour (Named (over || down ? "button-outline-hover-pushed" : "button-outline-normal"));

    if (isAtEnd)
        g.drawRoundedRectangle (rounded, radius, 1.0f);
    else
        g.drawRect (area);

    // Unlike the fill, the text ignores isFrontTab(): a front tab at rest has the pushed
    // background with the normal text colour.
    g.setColour (NamedForState ("button-text-", over, down));
    g.drawFittedText (button.getButtonText(), area.reduced (4, 0), juce::Justification::centred, 1);
}

void PSLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool down, int, int, int, int,
                                  juce::ComboBox& box)
{
    const int arrowWidth = menuArrowImage.GetWidth() - 6, arrowHeight = menuArrowImage.GetHeight();

    g.fillAll (paletteLightMid);
    menuArrowImage.PaintInto (g, down ? StateImage::pushed : StateImage::normal,
                              { width - arrowWidth, height / 2 - arrowHeight / 2, arrowWidth, arrowHeight });

    // The veil is translucent and goes on last, so that it dims the background and the arrow
    // together. The label is a child component, painted afterwards, and is not covered.
    if (! box.isEnabled())
        g.fillAll (juce::Colour (0x663c3c3c));
}

juce::PopupMenu::Options PSLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    juce::String longest;

    // Length is counted in characters, and just the winning text is measured in pixels. The result
    // is a minimum width, so the menu may still become wider; an empty box falls back to its own
    // width less 2.
    for (int i = 0; i < box.getNumItems(); ++i)
        if (const auto text = box.getItemText (i); text.length() > longest.length())
            longest = text;

    return juce::PopupMenu::Options().withTargetComponent (box).withMinimumWidth (
        std::max (label.getFont().getStringWidth (longest), box.getWidth() - 2));
}

// Walks from the menu's target up to the toolbar around it and answers that toolbar's parent. If a
// link is missing, or the menu already has a parent, the framework decides.
juce::Component* PSLookAndFeel::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    // The framework opens the list of the items that don't fit in a window of its own, whose place, stacking and
    // focus are the window manager's, and which closes itself whenever no window of the program has the focus.
    // Inside the interface, like the program's other menus, it shows where the toolbar is and stays until closed.
    if (options.getParentComponent() == nullptr)
        if (auto* target = options.getTargetComponent())
            if (auto* toolbar = target->findParentComponentOfClass<juce::Toolbar>())
                if (auto* inside = toolbar->getParentComponent())
                    return inside;

    return juce::LookAndFeel_V4::getParentComponentForMenuOptions (options);
}

namespace
{
/** Lays the toolbar items among the children out in rows no wider than the component, when they stand past its
    right edge. Answers how much taller the component had to become. */
int FitToolbarItemsToWidth (juce::Component& list)
{
    constexpr int indent = 8;
    std::vector<juce::ToolbarItemComponent*> items;
    int right = 0;

    for (auto* child : list.getChildren())
        if (auto* item = dynamic_cast<juce::ToolbarItemComponent*> (child))
        {
            items.push_back (item);
            right = std::max (right, item->getRight());
        }

    // Items that fit are left where the framework put them, and the caller then has nothing to
    // enlarge.
    if (items.empty() || right + indent <= list.getWidth())
        return 0;

    int x = indent, y = indent, rowHeight = 0;

    for (auto* item : items)
    {
        // With a width of 200 and three items of 80 by 30, the first two stand at x 8 and 88; the
        // third would need 168 + 80 + 8 = 256, so it wraps to x 8, y 38. The second condition
        // keeps an item wider than the list at the start of its row instead of wrapping forever
        // downwards past an empty one.
        if (x + item->getWidth() + indent > list.getWidth() && x > indent)
        {
            x = indent;
            y += rowHeight;
            rowHeight = 0;
        }

        item->setTopLeftPosition (x, y);
        x += item->getWidth();
        rowHeight = std::max (rowHeight, item->getHeight());
    }

    // The list grows but never shrinks. In the example above 38 + 30 + 8 = 76 is needed, so a list
    // 46 high grows by 30.
    const int grow = std::max (y + rowHeight + indent - list.getHeight(), 0);
    list.setSize (list.getWidth(), list.getHeight() + grow);
    return grow;
}
}

void PSLookAndFeel::preparePopupMenuWindow (juce::Component& window)
{
    juce::LookAndFeel_V4::preparePopupMenuWindow (window);

    // The list sits two levels below the window, and a child is clipped to its parents. The row
    // and the window therefore have to grow by the same amount, or the new rows would be cut off.
    for (auto* row : window.getChildren())
        for (auto* list : row->getChildren())
            if (const int grow = FitToolbarItemsToWidth (*list); grow > 0)
            {
                row->setSize (row->getWidth(), row->getHeight() + grow);
                window.setSize (window.getWidth(), window.getHeight() + grow);
            }
}

std::unique_ptr<juce::Button> PSLookAndFeel::CreateCloseButton()
{
    constexpr int size = 29;

    // Twice the size, to stay sharp when the editor is zoomed.
    const auto render = [] (const char* path) { return Picture::FromAsset (path)->Render (2 * size, 2 * size); };

    auto button = std::make_unique<juce::ImageButton> ("Go Away");
    // The flags stop the button from taking the size of the pictures, which are 58 pixels square,
    // and scale them down to its own size in proportion.
    button->setImages (false, true, true, render ("toolbar/close-normal.svg"), 1.0f, {},
                       render ("toolbar/close-over.svg"), 1.0f, {}, render ("toolbar/close-down.svg"), 1.0f, {});
    button->setSize (size, size);
    return button;
}

// The caller takes ownership of the released button. Other button types answer null, so a window
// gets no minimise or maximise button.
juce::Button* PSLookAndFeel::createDocumentWindowButton (int buttonType)
{
    return buttonType == juce::DocumentWindow::closeButton ? CreateCloseButton().release() : nullptr;
}
