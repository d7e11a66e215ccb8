/*
 * Lays one model out over a few recycled list boxes inside a sideways viewport. OnNewSize counts
 * items, rows and columns, and PlaceColumns then gives each list box the slice for its column;
 * scrolling leads to PlaceColumns again through the viewport's callback. Clicks go through the
 * slice to the model, while arrow keys, wheel and hover are handled here for all columns together.
 * The highlight is stored once in the box and copied to the lists, so a list that is reused can
 * show it again.
 */
#include "gui/widgets/MultiColumnListBox.h"

#include "gui/widgets/LimitedListModel.h"

namespace
{
bool IsArrow (const juce::KeyPress& key)
{
    using Key = juce::KeyPress;
    return key.isKeyCode (Key::upKey) || key.isKeyCode (Key::downKey) || key.isKeyCode (Key::leftKey)
           || key.isKeyCode (Key::rightKey);
}
}

class MultiColumnListBox::Column final : public juce::ListBox
{
public:
    explicit Column (MultiColumnListBox& box) : slice (box), owner (box)
    {
        setModel (&slice);
        getViewport()->setScrollBarsShown (false, false);
    }

    // The slice is destroyed before the ListBox base, which must not be left pointing at it.
    ~Column() override { setModel (nullptr); }

    void Show (int column)
    {
        slice.firstIndex = column * owner.rowsPerColumn;
        // With 25 items and 10 rows per column, column 2 gets indices 20 to 24.
        slice.lastIndex = std::min (owner.numItems, slice.firstIndex + owner.rowsPerColumn) - 1;

        // Emptied first: a list that gets shorter would report its old row as a new selection.
        setSelectedRows ({}, juce::dontSendNotification);

        setName ("list box " + juce::String (column));
        setRowHeight (owner.rowHeight);
        setRowSelectedOnMouseDown (owner.bSelectOnMouseDown);

        // Neighbours overlap by a pixel, so that zooming leaves no seam.
        setBounds (column * owner.columnWidth, 0, owner.columnWidth + 1, owner.columnHeight);
        setVisible (true);
        updateContent();
        ShowHighlight();
        repaint();
    }

    void Hide()
    {
        // An empty slice contains no index, so highlighting, hovering and repainting pass over a
        // hidden list.
        slice.lastIndex = slice.firstIndex - 1;
        setVisible (false);
    }

    void ShowHighlight()
    {
        juce::SparseSet<int> rows;

        if (const int row = owner.highlightedIndex - slice.firstIndex; slice.Contains (owner.highlightedIndex))
            rows.addRange ({ row, row + 1 });

        // An empty set clears the list when the highlight is in another column. A notification
        // here would come back through selectedRowsChanged to Highlight, and so to this method
        // again.
        setSelectedRows (rows, juce::dontSendNotification);
    }

    bool keyPressed (const juce::KeyPress& key) override
    {
        // Refusing the arrows lets them travel up to the box, which can move from one column to
        // the next; ListBox would use them within its own rows.
        return ! (owner.bKeysEnabled && IsArrow (key)) && ListBox::keyPressed (key);
    }

    LimitedListModel slice;

private:
    MultiColumnListBox& owner;
};

/** Hears the whole application's pointer while the box is showing. */
class MultiColumnListBox::PointerWatcher final : private juce::MouseListener, private juce::ComponentMovementWatcher
{
public:
    explicit PointerWatcher (MultiColumnListBox& box) : ComponentMovementWatcher (&box), owner (box) {}
    ~PointerWatcher() override { juce::Desktop::getInstance().removeGlobalMouseListener (this); }

private:
    using ComponentMovementWatcher::componentMovedOrResized;
    using ComponentMovementWatcher::componentVisibilityChanged;

    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override { componentVisibilityChanged(); }

    void componentVisibilityChanged() override
    {
        // This may run several times in the same state. The desktop ignores a listener it already
        // has, and removing an absent one does nothing.
        if (owner.isShowing())
            juce::Desktop::getInstance().addGlobalMouseListener (this);
        else
            juce::Desktop::getInstance().removeGlobalMouseListener (this);
    }

    void mouseMove (const juce::MouseEvent& event) override
    {
        if (getCurrentlyModalComponent() == nullptr)
            owner.TrackHover (event);
    }

    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override
    {
        const bool isInside = event.originalComponent == &owner || owner.isParentOf (event.originalComponent);

        // Moves one column per event, however large the delta is.
        if (isInside && wheel.deltaY != 0.0f && ! owner.isCurrentlyBlockedByAnotherModalComponent())
            owner.ScrollByColumns (wheel.deltaY > 0.0f ? -1 : 1);
    }

    MultiColumnListBox& owner;
};

MultiColumnListBox::MultiColumnListBox() : pointerWatcher (std::make_unique<PointerWatcher> (*this))
{
    viewport.setSingleStepSizes (columnWidth, 1);
    viewport.setViewedComponent (&content, false);
    viewport.onVisibleAreaChanged = [this] { PlaceColumns(); };
    addAndMakeVisible (viewport);
}

MultiColumnListBox::~MultiColumnListBox()
{
    // Cleared first, so that detaching the content cannot call PlaceColumns during destruction.
    // The content is a member that the viewport does not own.
    viewport.onVisibleAreaChanged = nullptr;
    viewport.setViewedComponent (nullptr);
}

void MultiColumnListBox::CountColumns (int height)
{
    // Both counts are at least 1, which keeps the later divisions valid even for an empty list.
    // The columns are rounded up: 25 items at 10 rows give 34 / 10 = 3.
    rowsPerColumn = std::max (1, height / std::max (1, rowHeight));
    numColumns = std::max (1, (numItems + rowsPerColumn - 1) / rowsPerColumn);
}

void MultiColumnListBox::OnNewSize()
{
    const auto area = getLocalBounds().reduced (inset);

    numItems = model != nullptr ? model->getNumRows() : 0;
    highlightedIndex = -1;
    columnHeight = std::max (1, area.getHeight());
    CountColumns (columnHeight);

    // Counted twice, since a scroll bar takes height and so rows. At 480 pixels and 24 per row,
    // 100 items need 5 columns of 20; a bar of 10 pixels leaves 19 rows and makes it 6. The second
    // count never gives fewer columns, so the bar is still needed.
    const bool needsScrollBar = numColumns * columnWidth > area.getWidth();
    const int contentHeight = std::max (0, columnHeight - (needsScrollBar ? viewport.getScrollBarThickness() : 0));
    CountColumns (contentHeight);

    content.setSize (numColumns * columnWidth, contentHeight);
    viewport.setBounds (area);
    // Called directly too, because new items or settings may leave the visible area as it was, and
    // then no callback comes.
    PlaceColumns();
}

void MultiColumnListBox::PlaceColumns()
{
    const int first = viewport.getViewPositionX() / columnWidth;
    // Two extra for the columns cut off at either side: a view 500 wide, scrolled to 200, touches
    // columns 0 to 3, and 500 / 225 + 2 = 4.
    const int mostInView = std::min (numColumns, viewport.getWidth() / columnWidth + 2);

    while ((int) lists.size() < mostInView)
        content.addChildComponent (*lists.emplace_back (std::make_unique<Column> (*this)));

    // A column keeps its list for as long as it is in view, and with it the keyboard focus.
    for (int column = first; column < first + (int) lists.size(); ++column)
    {
        // With 4 lists, scrolling from columns 0-3 to 1-4 gives list 0 to column 4 and leaves the
        // other three in place.
        if (auto& list = *lists[(size_t) column % lists.size()]; column < numColumns)
            list.Show (column);
        else
            list.Hide();
    }
}

void MultiColumnListBox::UpdateContent()
{
    for (auto& list : lists)
        list->updateContent();

    repaint();
}

void MultiColumnListBox::Highlight (int index)
{
    highlightedIndex = index;

    for (auto& list : lists)
        list->ShowHighlight();
}

void MultiColumnListBox::selectItem (int index, bool doNotScroll, bool)
{
    selectedIndex = juce::isPositiveAndBelow (index, numItems) ? index : -1;
    Highlight (selectedIndex);

    // Brings the item's column to the left edge: with 20 rows, index 45 is in column 2, at x =
    // 450.
    if (selectedIndex >= 0 && ! doNotScroll && ! IsInView (index))
        viewport.setViewPosition (index / rowsPerColumn * columnWidth, 0);
}

// A column counts as in view when half of it is.
bool MultiColumnListBox::IsInView (int index) const
{
    const int first = (columnWidth / 2 + viewport.getViewPositionX()) / columnWidth;
    const int count = (viewport.getWidth() - columnWidth / 2) / columnWidth + 1;
    return index >= first * rowsPerColumn && index < (first + count) * rowsPerColumn;
}

// Up and down wrap around at the ends. Right stops at the last item: with 25 items in columns of
// 10, it goes from 18 to 24. An unchanged index tells keyPressed that the key was not used.
int MultiColumnListBox::IndexAfterKey (const juce::KeyPress& key) const
{
    const int last = numItems - 1;

    if (key.isKeyCode (juce::KeyPress::upKey))
        return selectedIndex > 0 ? std::min (selectedIndex - 1, last) : last;

    if (key.isKeyCode (juce::KeyPress::downKey))
        return selectedIndex < last ? selectedIndex + 1 : 0;

    if (key.isKeyCode (juce::KeyPress::leftKey) && selectedIndex >= rowsPerColumn)
        return std::min (selectedIndex - rowsPerColumn, last);

    if (key.isKeyCode (juce::KeyPress::rightKey) && selectedIndex / rowsPerColumn + 1 < numColumns)
        return std::min (selectedIndex + rowsPerColumn, last);

    return selectedIndex;
}

bool MultiColumnListBox::keyPressed (const juce::KeyPress& key)
{
    if (! bKeysEnabled || numItems == 0)
        return false;

    const int index = IndexAfterKey (key);

    if (index == selectedIndex)
        return false;

    // The model acts first. If it calls OnNewSize, that clears the highlight, and selectItem then
    // sets it again and checks the index against the new count.
    model->returnKeyPressed (index);
    selectItem (index, false);
    UpdateContent();
    return true;
}

void MultiColumnListBox::TrackHover (const juce::MouseEvent& event)
{
    // Stays -1 when the pointer is over none of the lists, which ends the hover.
    int index = -1;

    for (auto& list : lists)
    {
        if (event.eventComponent != list.get() && ! list->isParentOf (event.eventComponent))
            continue;

        const auto position = list->getLocalPoint (event.eventComponent, event.getPosition());

        if (const int row = list->getRowContainingPosition (position.x, position.y); row >= 0)
            index = list->slice.firstIndex + row;
    }

    if (index != hoverIndex)
    {
        // hoverIndex already holds the new value when the old row and the new one are repainted.
        RepaintItem (std::exchange (hoverIndex, index));
        RepaintItem (index);
    }
}

void MultiColumnListBox::RepaintItem (int index)
{
    for (auto& list : lists)
        if (list->slice.Contains (index))
            list->repaintRow (index - list->slice.firstIndex);
}

void MultiColumnListBox::ScrollByColumns (int count)
{
    // Counts from the nearest column edge: from x = 300, one step right goes to column 2 at 450,
    // and one step left to 0.
    const int nearest = (viewport.getViewPositionX() + columnWidth / 2) / columnWidth;
    viewport.setViewPosition (std::max (0, nearest + count) * columnWidth, 0);
}

void MultiColumnListBox::paint (juce::Graphics& g)
{
    const auto& look = juce::LookAndFeel::getDefaultLookAndFeel();
    g.fillAll (look.findColour (juce::ListBox::backgroundColourId));

    if (inset > 0)
    {
        g.setColour (look.findColour (juce::ListBox::outlineColourId));
        g.drawRect (getLocalBounds(), inset);
    }
}
