#pragma once

#include "cables/JackTypes.h"
#include "controls/framework/PanelControl.h"
#include "controls/framework/StateImage.h"

class Cable;
class CableMgr;
class PSMultiJack;

/** One input or output of the module's engine, into which the user plugs one cable. Message thread. */
class PSJack final : public PanelControl<juce::Component>
{
public:
    /** Joins the panel's cable manager, if it has one. */
    PSJack (PSCore* instance, JackType type);
    ~PSJack() override;

    /** The cable plugged in, or null. A stale cableID counts as none. */
    Cable* GetCable() const;
    bool HoldsCable() const { return GetCable() != nullptr; }

    /** Records the cable (0 for none), tells the module and lets a multi-jack that holds this grow or shrink. */
    void SetCable (Handle newCableID, bool withUndo);

    /** The multi-jack that holds this, or null. */
    PSMultiJack* GetMultiJack() const;

    /** The panel's, or null when the product has no cables. */
    CableMgr* GetCableMgr() const;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void enablementChanged() override { repaint(); }
    void paint (juce::Graphics& g) override;
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;

    void OnLoadSkin (SkinObj& loadedSkin) override;
    juce::String WantsSkinType() override;

    const JackType jackType;
    bool isDraggingCable = false;
    Handle cableID = 0;
    StateImage stateImage { this };
    bool isHovered = false;

    /** The width of a plug's disc drawn over this jack, in pixels. */
    int plugInset = 15;

private:
    void QuickConnect (const juce::MouseEvent& event);
    void ShowMenu (const juce::MouseEvent& event);
    void TellModule (Cable* cable);

    juce::Point<float> ToManager (juce::Point<float> local) const;

    JUCE_DECLARE_NON_COPYABLE (PSJack)
};
