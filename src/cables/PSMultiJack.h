#pragma once

#include "cables/JackTypes.h"
#include "controls/framework/PanelControl.h"
#include "controls/framework/StateImage.h"

class CableMgr;
class PSJack;

/** A spot that takes any number of cables of one type. Closed it looks like one jack; open it is a platter with its
    jacks on a circle. It keeps one spare jack, which it asks the module for. Message thread.
*/
class PSMultiJack final : public PanelControl<juce::Component>,
                          private juce::MultiTimer,
                          private juce::ComponentListener,
                          public juce::SettableTooltipClient
{
public:
    PSMultiJack (PSCore* instance, JackType type);
    ~PSMultiJack() override;

    /** Takes the jack in, hidden at the origin, with this multi-jack's skin. */
    virtual void AddJack (PSJack* jack);

    /** Asks the module for one more jack. Null when it refuses. */
    PSJack* AddNewJack (bool withUndo);

    /** Tells the module and takes the jack out; it is deleted a little later, as this may run inside its own call. */
    void RemoveJack (Handle jackID, bool withUndo);

    /** Lets go of a jack that is being freed, without telling the module or the history. */
    void ForgetJack (const PSJack& jack);

    /** The first jack without a cable, or else a new one. */
    PSJack* GetNextEmptyJack();
    PSJack* GetFirstJackWithCable() const;
    PSJack* GetJack (int index) const;
    int GetNumJacks() const { return (int) jacks.size(); }
    int IndexOf (const PSJack& jack) const;
    int CountJacksWithCables() const;

    /** Puts a re-made jack back at its place in the order. */
    void MoveJack (PSJack& jack, int index);

    /** A cable is dragged over it, or has left it. */
    void OnMouseOverMultiJack (bool over);
    void InvalidateJackAndCables();
    void UpdateAttachedCables();

    void AnimateToPlatter (bool byTouch);
    void AnimateToNormal();
    void ContinueAnimation();

    /** Neither it nor a parent is disabled, for a drag or otherwise. */
    bool IsEffectivelyEnabled() const;
    bool IsOpen() const noexcept { return isPlatterOpen; }

    CableMgr* GetCableMgr() const;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void visibilityChanged() override;
    bool hitTest (int x, int y) override;
    void enablementChanged() override { repaint(); }
    void paint (juce::Graphics& g) override;
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;
    void resized() override;
    void moved() override;

    /** Its jacks take the name too: the undo records and presets know a jack by its multi-jack's name. */
    void SetName (const juce::String& newName) override;
    void OnLoadSkin (SkinObj& loadedSkin) override;
    juce::String WantsSkinType() override;
    juce::String getTooltip() override { return GetTooltipText(); }

    StateImage stateImage { this };
    StateImage platterImage { this };
    bool disabledForDrag = false;
    bool isHovered = false;
    bool isPlatterOpen = false;
    bool isAnimating = false;
    const JackType jackType;

    juce::Rectangle<int> normalBounds; ///< Closed, in the parent.
    juce::Rectangle<int> animStartBounds, animTargetBounds;
    juce::int64 animStartTimeMs = 0;

    bool isDraggingCable = false;
    juce::Component::SafePointer<PSJack> pressedJack;
    bool openedByPress = false;

    enum TimerID
    {
        hoverDelayTimer = 10,
        animationTimer,
        closeCheckTimer,
        deletionTimer
    };

    static constexpr int hoverDelayMs = 2000;
    static constexpr int frameMs = 40;
    static constexpr int animationMs = 300;
    static constexpr int closeCheckMs = 200;
    static constexpr int touchCloseCheckMs = 2200;
    static constexpr int deletionDelayMs = 200;

private:
    void timerCallback (int timerID) override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void QuickConnect (const juce::MouseEvent& event);
    void ShowMenu (const juce::MouseEvent& event);
    void TogglePlatter (const juce::MouseEvent& event);
    void LayOutJacks (juce::Rectangle<int> bounds);

    /** Where the open platter stands, in the manager's coordinates, for the jacks it has now. */
    juce::Rectangle<int> PlatterTarget() const;

    /** An open platter that gained or lost a jack grows or shrinks to fit, and sets its jacks out again. */
    void RefitPlatter();
    bool IsDisabled() const;
    void Forward (const juce::MouseEvent& event, void (PSComponent::*forward) (const juce::MouseEvent&));

    /** Between the parent's coordinates and the cable manager's. */
    juce::Rectangle<int> ToManager (juce::Rectangle<int> inParent) const;
    juce::Rectangle<int> FromManager (juce::Rectangle<int> inManager) const;

    std::vector<juce::Component::SafePointer<PSJack>> jacks;
    std::vector<std::unique_ptr<PSJack>> jacksToDelete;

    JUCE_DECLARE_NON_COPYABLE (PSMultiJack)
};
