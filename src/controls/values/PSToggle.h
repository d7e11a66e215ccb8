#pragma once

#include "controls/display/PSButton.h"

/** An on/off button. Of those with one parent and the same radio group at most one is on, and a click only switches on.

    It flips at the press. A radio toggle tells the module at once, and a plain one at the release.
*/
class PSToggle : public PSButton
{
public:
    /** A group of 0 or less is none. */
    PSToggle (PSCore* instance, int radioGroup);

    /** Only the host parameter hears of it. */
    void ForceState (bool on);

    void SetToggledOverlayImage (const juce::Uuid& id, StateImage::ImageState state);
    void CheckWhetherOverlayImagesShouldBeActive() override;

    /** Toggles are swept, but do not sweep. */
    void SetDragButtonMode (bool on) override;

    juce::String WantsSkinType() override { return "toggle"; }
    void OnLoadSkin (SkinObj& loadedSkin) override;
    void OnUnloadSkin() override;
    void GetResourcesUsed (juce::Array<PanelResource*>& resources) override;

    void SetComponentValue (double newValue, bool updateDisplay, bool notifyModule, bool, bool moduleFlag) override;
    void SetComponentNormalized (double proportion, bool updateDisplay, bool notifyModule, bool,
                                 bool moduleFlag) override;

    /** With notifyHost set, the toggles that this value switches leave no undo records. */
    void thread_safe_SetComponentValue (double newValue, bool updateDisplay, bool notifyModule, bool notifyHost,
                                        bool notifyListeners, bool moduleFlag) override;

    bool CanRandomizeValue() override { return true; }
    bool ChangingControlCanAdjustOtherControls() override { return IsRadio(); }

    void SaveToPresetTree (juce::ValueTree& tree) override;
    void LoadFromPresetTree (const juce::ValueTree& tree) override;

    StateImage toggledImage { this };
    TextColours toggledTextColours { juce::Colours::black };

protected:
    void OnPress (const juce::MouseEvent& event) override;
    void OnRelease (const juce::MouseEvent& event) override;
    void internalClickCallback (const juce::ModifierKeys& modifiers) override;
    void clicked() override;

    StateImage::ImageState GetDrawnState (bool isHighlighted, bool isDown) const override;
    const StateImage& GetDrawnImage() const override { return getToggleState() ? toggledImage : stateImage; }
    const StateImage& GetOverlayImage (StateImage::ImageState state) const override;
    juce::Colour GetOverlayTextColour (StateImage::ImageState state) const override;

private:
    bool IsRadio() const { return getRadioGroupId() != 0; }
    double GetShownValue() const { return getToggleState() ? 1.0 : 0.0; }
    void ReportWaitingFlip();
    void NotifyHost();
    void SetGroupSkipsUndo (bool skips);

    /** The groups that are being set on behalf of the module or the host. Message thread. */
    static inline juce::Array<int> radioGroupTogglesToIgnoreSendingAutomationFor;

    OverlayImages toggledOverlayImages;
    bool flipIsWaiting = false; ///< The user flipped a plain toggle, and the module has yet to hear.
};
