#pragma once

#include "controls/values/PSToggle.h"
#include "gui/widgets/SearchEditBox.h"

class PSCore;

/** The strip at the top of the browser: collection, type buttons, search, refresh and pin.

    It filters nothing itself: each action is broadcast, and the browser passes it on. Message thread.
*/
class PresetSearchHeader final : public juce::Component,
                                 public juce::ActionBroadcaster,
                                 private juce::TextEditor::Listener,
                                 private juce::ComboBox::Listener,
                                 private juce::Button::Listener
{
public:
    static constexpr int headerWidth = 150;
    static constexpr int headerHeight = 70;

    explicit PresetSearchHeader (PSCore* instance);
    ~PresetSearchHeader() override;

    /** Keeps the collection that is chosen while it is still in the list, or else chooses all. Sends nothing. */
    void UpdateCollections (const juce::StringArray& names);

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Chosen at the next UpdateCollections. */
    juce::String pendingCollection;

    /** Empty when the last refill found no match. */
    juce::String currentCollection;

    juce::ComboBox collectionCombo { "Collection Drop" };
    juce::TextButton allButton { "All Button" }, fxButton { "FX Button" }, instsButton { "Inst Button" };
    SearchEditBox searchBox;
    PSButton refreshButton;
    PSToggle pinToggle;

private:
    void textEditorTextChanged (juce::TextEditor&) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void buttonClicked (juce::Button* button) override;
};
