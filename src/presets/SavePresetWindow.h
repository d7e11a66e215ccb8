#pragma once

#include "gui/SafeMsgDialog.h"
#include "gui/widgets/QuietTextEditor.h"
#include "presets/TPresetStruct.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PresetManager;

/** A collection chooser that keys do not change. */
class ComboBox_IgnoreKeys final : public juce::ComboBox
{
public:
    using juce::ComboBox::ComboBox;
    bool keyPressed (const juce::KeyPress&) override { return false; }
};

/** The dialog that asks where and under what name to save the preset, and asks before it overwrites one.
    Message thread.
*/
class SavePresetWindow final : public juce::Component,
                               private juce::AsyncUpdater,
                               public SafeDialogListener,
                               private juce::ComboBox::Listener,
                               private juce::Button::Listener
{
public:
    static constexpr int windowWidth = 425;
    static constexpr int windowHeight = 310;

    explicit SavePresetWindow (PresetManager& owner);
    ~SavePresetWindow() override;

    /** Fills the fields from the current preset and shows the dialog. */
    void DoSaveWindow (juce::Component* = nullptr);
    void OnNewCollectionChosen (const juce::String& = {});

    /** Saves through the manager, and then loads the preset that was waiting for the save, if any. */
    bool SavePresetInternal (TPresetStruct& record);

    bool IsOpen() const;
    void CloseDialog();

    void paint (juce::Graphics& g) override;
    void resized() override;

    bool OnDialogClose (const juce::String& dialogId) override;
    bool OnSafeMsgButtonClicked (const juce::String& dialogId, int button, const juce::var& value) override;

    PresetManager& manager;
    TPresetStruct presetToSave;
    TPresetStruct listedPreset;

    ComboBox_IgnoreKeys collectionBox { "Collection Drop" };
    juce::ComboBox categoryBox { "categoryDrop" };
    QuietTextEditor nameEditor { "new text editor" };
    QuietTextEditor keywordsEditor { "keywords" };
    juce::ToggleButton effectToggle { "Effect" }, instrumentToggle { "Instrument" };
    juce::TextButton saveButton { "SaveButton" }, cancelButton { "Cancel Button" };

    /** Asks before a preset is overwritten. */
    SafeMsgDialog msgBox;

private:
    void handleAsyncUpdate() override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void buttonClicked (juce::Button* button) override;
    void Save();

    /** The frame is gone: a load that waited for this save waits no more. */
    void Abandon();

    std::unique_ptr<SafeDialog> dialog;

    std::array<juce::Label, 4> bars;
    juce::Label collectionLabel { "Collection Label", juce::translate ("Collection:") };
    juce::Label categoryLabel { "Label", juce::translate ("Category:") };
    juce::Label nameLabel { "presetName", juce::translate ("Name:") };
    juce::Label keywordsLabel { "keywordLabel", juce::translate ("Keywords:") };
    juce::Label typeLabel { "typeLabel", juce::translate ("Type:") };
};
