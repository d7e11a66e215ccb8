#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PSCore;

/** One page of the settings dialog: a column of labelled rows, each of which reads its setting when the page is
    refreshed and stores it, for good, as soon as the user changes it. Message thread.
*/
class PrefPage : public juce::Component
{
public:
    explicit PrefPage (PSCore& instance) : core (instance) {}

    /** Shows the settings as they are now. */
    virtual void UpdatePrefPage();

    void resized() override;
    void paint (juce::Graphics& g) override;

protected:
    using Getter = std::function<bool()>;
    using Setter = std::function<void (bool)>;

    juce::ToggleButton& AddToggle (const juce::String& text, Getter get, Setter set);
    juce::Slider& AddSlider (const juce::String& text, double minimum, double maximum, double interval,
                             std::function<double()> get, std::function<void (double)> set);
    juce::ComboBox& AddChoice (const juce::String& text, const juce::StringArray& choices, std::function<int()> get,
                               std::function<void (int)> set);
    juce::TextButton& AddButton (const juce::String& text, std::function<void()> onClick);
    juce::Label& AddText (const juce::String& caption);

    /** A row for a widget of the page's own, which the refresh brings up to date. */
    juce::Component& AddWidget (const juce::String& caption, std::unique_ptr<juce::Component> widget,
                                std::function<void()> refresh = {});

    /** Stores the fields and tells every part that reads them. */
    static void Changed();

    PSCore& core;

private:
    struct Row
    {
        std::unique_ptr<juce::Label> caption;
        std::unique_ptr<juce::Component> widget;
        std::function<void()> refresh;
    };

    Row& AddRow (const juce::String& caption, std::unique_ptr<juce::Component> widget);

    std::vector<Row> rows;
};
