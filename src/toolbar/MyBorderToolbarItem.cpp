/*
 * Divides a toolbar item into a content area and a label according to the toolbar's style, and
 * paints both. resized works out the area and tells the subclass, and paintButton later uses the
 * same area to place the label and to confine the subclass's drawing.
 */
#include "toolbar/MyBorderToolbarItem.h"

#include "gui/SafeDialog.h"

MyBorderToolbarItem::MyBorderToolbarItem (int itemId, const juce::String& label)
    : ToolbarItemComponent (itemId, label, true)
{
}

void MyBorderToolbarItem::resized()
{
    if (getStyle() == juce::Toolbar::textOnly)
    {
        // An empty area makes paintButton skip the content; the subclass is still told of it
        // below.
        contentArea = {};
    }
    else
    {
        // With a label, the content gets 55 percent of the height: 22 of 40 pixels. Without one,
        // it gets all but the border.
        const int height = getStyle() == juce::Toolbar::iconsWithText ? juce::roundToInt (getHeight() * 0.55)
                                                                      : getHeight() - 2 * border;
        contentArea = { border, border, getWidth() - 2 * border, height };
    }

    contentAreaChanged (contentArea);
}

void MyBorderToolbarItem::paintButton (juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    auto& lf = getLookAndFeel();

    if (drawsButtonBackground)
        lf.paintToolbarButtonBackground (g, getWidth(), getHeight(), isMouseOver, isMouseDown, *this);

    if (getStyle() != juce::Toolbar::iconsOnly)
    {
        const int indent = contentArea.getX();
        auto labelArea = juce::Rectangle (indent, indent, getWidth() - indent * 2, getHeight() - indent * 2);

        // The label takes what is left under the content: rows 22 to 40 in an item 40 high without
        // a border. In the text-only style it keeps the whole item.
        if (getStyle() == juce::Toolbar::iconsWithText)
            labelArea = labelArea.withTop (contentArea.getBottom() + indent / 2);

        lf.paintToolbarButtonLabel (g, labelArea.getX(), labelArea.getY(), labelArea.getWidth(), labelArea.getHeight(),
                                    getButtonText(), *this);
    }

    if (! contentArea.isEmpty())
    {
        // The subclass draws from (0, 0) and cannot paint over the label; the saved state puts
        // clip and origin back at the end of the block.
        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (contentArea);
        g.setOrigin (contentArea.getPosition());
        paintButtonArea (g, contentArea.getWidth(), contentArea.getHeight(), isMouseOver, isMouseDown);
    }
}

int MyBorderToolbarItem::ShownState (bool isMouseOver, bool isMouseDown) const
{
    // Disabled goes before hover and pushed, wherever the mouse is.
    if (! isEnabled())
        return 3;

    return isMouseDown ? 2 : isMouseOver ? 1 : 0;
}

juce::Point<int> MyBorderToolbarItem::PopupCorner (int popupWidth) const
{
    auto corner = juce::Point (0, getHeight());
    auto* self = const_cast<MyBorderToolbarItem*> (this);

    if (auto* root = SafeDialog::FindReference (self); root != nullptr && root != self)
    {
        const auto inRoot = root->getLocalPoint (this, corner);
        const int overhang = inRoot.x + popupWidth - root->getWidth();
        // A popup 200 wide from an item at x = 700 in an interface 800 wide overhangs by 100, so
        // the corner moves to -100. The shift never exceeds the item's own x, so a popup wider
        // than the interface starts at its left edge.
        corner.x -= std::min (std::max (overhang, 0), std::max (inRoot.x, 0));
    }

    return corner;
}
