#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PSCore;
class PSToolbarItemFactory;

/** The strip of items across the top of the editor. Items only report clicks; the toolbar does what each means, and
    writes into them what the rest of the program shows. Message thread only.
*/
class PSToolbar final : public juce::Toolbar, public juce::ChangeListener, public juce::Button::Listener
{
public:
    explicit PSToolbar (PSCore* instance);
    ~PSToolbar() override;

    /** Fills the toolbar with the product's items. */
    void AddDefaultItems();

    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;

    /** To be called after a change of anything that an item shows. Cheap when nothing changed. */
    void UpdateToolbar();
    void UpdateToolbarPresetDisplay();
    void UpdateFavoriteButton (juce::DrawableButton* button, bool isFavorite);

    void ShowUpdateItem (bool show);
    void RemoveAllCustomToolbarItems();

    /** Stops listening to the preset manager and the items, and removes every item. For the instance's shutdown. */
    void RemoveAllItems();

    /** Puts a control of the module after Help, and the ones that came before it. False when no item was made. */
    bool AddModuleItem (juce::Component& control);

    /** The MPE item goes right after MIDI Learn. */
    void ShowMPEItem (bool show);

    void OnToolbarItemClicked (juce::ToolbarItemComponent* item);

    /** The first item with that id, or its index; null or -1 when there is none. */
    juce::ToolbarItemComponent* FindItem (int itemId) const;
    int IndexOf (int itemId) const;

    template <typename Item>
    Item* FindItemAs (int itemId) const
    {
        return dynamic_cast<Item*> (FindItem (itemId));
    }

    /** The zoom in whole percent, as the editor's transform has it. */
    int CurrentZoomPercent() const;

    PSCore* core;
    std::unique_ptr<PSToolbarItemFactory> itemFactory;
    std::unique_ptr<juce::DrawableButton> favoriteButton;

private:
    /** " (key)" for a command's first default key, or nothing. */
    juce::String ShortcutText (int commandID, bool niceMenuChars = true) const;
    void AppendShortcut (int itemId, int commandID);
    void Listen (juce::ToolbarItemComponent* item);
    void RemoveItemAt (int index);
    void ResetMenuItem (int itemId);

    void ShowSettings();
    void ShowZoomMenu (juce::ToolbarItemComponent& item);
    void ShowOversamplingMenu (juce::ToolbarItemComponent& item);
    void OnTempoChanged (juce::ToolbarItemComponent& item);
    void OnTransparencyChanged (juce::ToolbarItemComponent& item);
    void OnCableColourChanged (juce::ToolbarItemComponent& item);
    void OnUpdateClicked();

    /** What the items show now, so that a refresh with nothing changed touches nothing. */
    struct Shown
    {
        std::optional<juce::String> undoText, redoText;
        int zoomPercent = -1;
        int oversampling = 0;
        int favorite = -1;
    };

    Shown shown;
    juce::String undoShortcut, redoShortcut;
};
