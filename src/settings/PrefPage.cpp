/*
 * Builds a settings page as a column of rows and lays them out from top to bottom. AddRow puts
 * each widget on the page and into the list of rows, which owns it until the page goes; the other
 * Add methods go through it and return the widget itself. A user's edit runs the row's setter and
 * then Changed, so the field is in place before PSPrefs stores it and tells its listeners. In the
 * other direction UpdatePrefPage runs the refresh functions, and those made here set their widgets
 * without notification, so a refresh stores nothing.
 */
#include "settings/PrefPage.h"

#include "settings/PSPrefs.h"

namespace
{
constexpr int rowHeight = 24;
constexpr int minRowHeight = 20;
constexpr int rowGap = 4;
constexpr int captionWidth = 150;
constexpr int margin = 12;
}

void PrefPage::Changed()
{
    PSPrefs::get()->NotifyChanged();
}

void PrefPage::UpdatePrefPage()
{
    // Rows for buttons and plain text have no refresh, and calling an empty std::function would
    // throw.
    for (auto& row : rows)
        if (row.refresh)
            row.refresh();
}

// The reference returned lasts only until the next row is added, since the vector may move its
// rows; callers use it at once to set refresh. The widgets themselves stay where they are, which
// lets callbacks hold plain pointers to them.
PrefPage::Row& PrefPage::AddRow (const juce::String& caption, std::unique_ptr<juce::Component> widget)
{
    auto& row = rows.emplace_back();

    if (caption.isNotEmpty())
    {
        row.caption = std::make_unique<juce::Label> (caption, caption);
        row.caption->setJustificationType (juce::Justification::centredRight);
        addAndMakeVisible (*row.caption);
    }

    if (widget != nullptr)
        addAndMakeVisible (*widget);

    row.widget = std::move (widget);
    return row;
}

juce::ToggleButton& PrefPage::AddToggle (const juce::String& text, Getter get, Setter set)
{
    auto toggle = std::make_unique<juce::ToggleButton> (text);
    auto* button = toggle.get();
    button->setToggleState (get(), juce::dontSendNotification);
    button->onClick = [button, set]
    {
        set (button->getToggleState());
        Changed();
    };

    AddRow ({}, std::move (toggle)).refresh = [button, get]
    { button->setToggleState (get(), juce::dontSendNotification); };
    return *button;
}

juce::Slider& PrefPage::AddSlider (const juce::String& text, double minimum, double maximum, double interval,
                                   std::function<double()> get, std::function<void (double)> set)
{
    auto owned = std::make_unique<juce::Slider> (juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight);
    auto* slider = owned.get();
    slider->setRange (minimum, maximum, interval);
    slider->setValue (get(), juce::dontSendNotification);
    slider->onValueChange = [slider, set]
    {
        set (slider->getValue());
        Changed();
    };

    AddRow (text, std::move (owned)).refresh = [slider, get] { slider->setValue (get(), juce::dontSendNotification); };
    return *slider;
}

juce::ComboBox& PrefPage::AddChoice (const juce::String& text, const juce::StringArray& choices,
                                     std::function<int()> get, std::function<void (int)> set)
{
    auto owned = std::make_unique<juce::ComboBox> (text);
    auto* box = owned.get();
    // Item ids start at 1 because a combo box keeps 0 for "nothing selected". Getter and setter
    // work with the index, so the first choice is 0 to them.
    box->addItemList (choices, 1);
    box->setSelectedItemIndex (get(), juce::dontSendNotification);
    box->onChange = [box, set]
    {
        set (box->getSelectedItemIndex());
        Changed();
    };

    AddRow (text, std::move (owned)).refresh = [box, get]
    { box->setSelectedItemIndex (get(), juce::dontSendNotification); };
    return *box;
}

juce::TextButton& PrefPage::AddButton (const juce::String& text, std::function<void()> onClick)
{
    auto owned = std::make_unique<juce::TextButton> (text);
    auto* button = owned.get();
    button->onClick = std::move (onClick);
    AddRow ({}, std::move (owned));
    return *button;
}

juce::Label& PrefPage::AddText (const juce::String& caption)
{
    auto owned = std::make_unique<juce::Label>();
    auto* label = owned.get();
    AddRow (caption, std::move (owned));
    return *label;
}

// The widget must not be null: it is dereferenced before it is handed over.
juce::Component& PrefPage::AddWidget (const juce::String& caption, std::unique_ptr<juce::Component> widget,
                                      std::function<void()> refresh)
{
    auto& component = *widget;
    AddRow (caption, std::move (widget)).refresh = std::move (refresh);
    return component;
}

void PrefPage::resized()
{
    // A long page closes its rows up, and then makes them lower, rather than losing the last ones.
    const int numRows = (int) rows.size();
    const int room = getHeight() - 2 * margin;
    int height = rowHeight, gap = rowGap;

    // With 15 rows the full layout needs 15 * 24 + 14 * 4 = 416. A room of 376 gives a gap of 16 /
    // 14 = 1 and keeps the height at 24; a room of 330 gives no gap and a height of 22. Under 300
    // the height stays at 20 and the last rows run past the bottom. A single row is left out, as
    // it would divide by zero.
    if (numRows > 1 && numRows * rowHeight + (numRows - 1) * rowGap > room)
    {
        gap = std::max (0, (room - numRows * rowHeight) / (numRows - 1));
        height = std::clamp (room / numRows - gap, minRowHeight, rowHeight);
    }

    int y = margin;

    for (auto& row : rows)
    {
        auto area = juce::Rectangle (margin, y, getWidth() - 2 * margin, height);

        if (row.caption != nullptr)
            row.caption->setBounds (area.removeFromLeft (captionWidth));

        // A button is only as wide as its text needs, and never wider than the row; other widgets
        // fill what the caption leaves.
        if (auto* button = dynamic_cast<juce::TextButton*> (row.widget.get()))
            button->setBounds (
                area.withWidth (std::min (area.getWidth(), button->getBestWidthForHeight (height) + 20)));
        else if (row.widget != nullptr)
            row.widget->setBounds (area);

        y += height + gap;
    }
}

void PrefPage::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
}
