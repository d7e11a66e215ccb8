#pragma once

#include "gui/SafeDialogListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The frame of a dialog that is drawn inside the editor. It never owns its content, and can be shown again. */
class SafeDialog final : public juce::Component, private juce::ComponentListener, private juce::AsyncUpdater
{
public:
    enum class Mouse_Location
    {
        nowhere,
        titleBar,
        bottomRightCorner,
        leftEdge,
        rightEdge,
        bottomEdge
    };

    static constexpr int titleHeight = 29;
    static constexpr int edgeSize = 6;
    static constexpr int borderSize = 1;

    SafeDialog (bool modal, bool followContent, bool resizable);
    ~SafeDialog() override;

    void ShowCentered (juce::Component* parent, juce::Component* newContent, const juce::String& newTitle,
                       const juce::String& id);

    /** The area is that of the title bar and the content, in the parent. */
    void ShowAt (juce::Component* parent, juce::Component* newContent, const juce::String& newTitle,
                 juce::Rectangle<int> area, const juce::String& id);

    /** Does not ask the listener. */
    void CloseDialog();

    bool IsOpen() const noexcept { return isOpen; }
    juce::Component* GetReference() const { return refComponent; }

    /** Centres the frame if it should be, and keeps it within reach. */
    void UpdateForDefChange (bool initialPlacement);

    /** The nearest interface around the component; failing that the component itself if it is one, or its top. */
    static juce::Component* FindReference (juce::Component* component);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    const bool bModal;
    const bool bFollowContent;
    const bool bResizable;

    SafeDialogListener* listener = nullptr;

    /** Set before showing: a frame that is larger than its parent is scaled down. */
    bool bScaleToFit = false;

    juce::String title;
    juce::String dialogId;

private:
    /** From the frame's edges to the content's. */
    juce::BorderSize<int> GetInsets() const;

    SafeDialogListener& GetListener() const;
    void ScaleToFit (const juce::Component& parent);
    Mouse_Location LocationOf (juce::Point<int> position) const;
    void SetCursorForLocation (Mouse_Location location);
    void DragTitleBar (juce::Point<int> offset);
    void DragEdge (juce::Point<int> offset);
    void OnCloseButton();
    void StopListening();

    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void handleAsyncUpdate() override;

    const std::unique_ptr<juce::Button> closeButton;
    juce::WeakReference<juce::Component> content, refComponent, lastFocus;
    bool bCentred = false;
    bool isOpen = false;

    Mouse_Location mouseLocation = Mouse_Location::nowhere;
    juce::Rectangle<int> mouseDownBounds;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SafeDialog)
};
