#pragma once

#include "gui/widgets/NoKeyViewPort.h"

/** One long list, shown in columns that fill the height and scroll sideways. All indices are the model's own.

    Only the columns in view have a list box. Those are reused and never deleted, so the number of items costs nothing
    and the model may call OnNewSize from inside a click.
*/
class MultiColumnListBox final : public juce::Component
{
public:
    MultiColumnListBox();
    ~MultiColumnListBox() override;

    /** For when the number of items or a setting below has changed. No row is highlighted until selectItem. */
    void OnNewSize();

    /** For when the items look different. */
    void UpdateContent();

    /** An index that names no item selects nothing. */
    void selectItem (int index, bool doNotScroll, bool = false);

    int GetNumColumns() const noexcept { return numColumns; }

    void resized() override { OnNewSize(); }
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;

    /** Does nothing: the wheel is taken from the desktop, which reports each event just once. */
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

    juce::ListBoxModel* model = nullptr;
    int columnWidth = 225;
    int rowHeight = 24;
    int inset = 0; ///< The outline's thickness.
    bool bSelectOnMouseDown = true;
    bool bKeysEnabled = false; ///< The arrow keys move through all the columns, and activate each item.

    int rowsPerColumn = 0;
    int hoverIndex = -1;
    int selectedIndex = -1;

    NoKeyViewPort viewport;

private:
    friend class LimitedListModel;
    class Column;
    class PointerWatcher;

    void CountColumns (int height);
    void PlaceColumns();
    void Highlight (int index);
    bool IsInView (int index) const;
    int IndexAfterKey (const juce::KeyPress& key) const;

    void TrackHover (const juce::MouseEvent& event);
    void RepaintItem (int index);
    void ScrollByColumns (int count);

    int numItems = 0;
    int numColumns = 0;
    int columnHeight = 0;
    int highlightedIndex = -1; ///< A click moves it without selecting; that is the model's to do.

    juce::Component content;
    std::vector<std::unique_ptr<Column>> lists;
    std::unique_ptr<PointerWatcher> pointerWatcher;
};
