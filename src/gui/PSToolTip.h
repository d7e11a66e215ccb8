#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

class PSComponent;
class PSToolTipManager;

/** A bubble that shows a control's name and follows its value, and in which a new value can be typed. */
class PSToolTip final : public juce::BubbleComponent,
                        private juce::MultiTimer,
                        private juce::Label::Listener,
                        private juce::ComponentListener
{
public:
    PSToolTip (PSToolTipManager& owner, PSComponent& forControl, juce::Component& shownIn);
    ~PSToolTip() override;

    /** A monitoring bubble is on screen and polls its control. */
    void SetMonitoring (bool on, bool mouseDown = false, bool hover = false);
    bool IsMonitoring() const noexcept { return monitoring; }

    /** Starts monitoring, or starts again when the mode is another. */
    void OnTipForExisting (bool mouseDown, bool hover);
    void EditTip();

    PSComponent* GetControl() const;
    juce::String GetShownText() const { return shownText; }

    /** True when the pointer is two pixels or more from that screen position. */
    static bool HasPointerLeft (juce::Point<int> start);

    void getContentSize (int& width, int& height) override;
    void paintContent (juce::Graphics& g, int width, int height) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    enum TimerID
    {
        pollTimer = 1,
        hideTimer = 2,
        idleFadeTimer = 4
    };

    void Poll();
    void FetchText (bool fromHost);
    void ShowTip();
    void FadeOut();
    void PlaceEditLabel();
    void EndEditing();

    void timerCallback (int timerID) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override;
    void labelTextChanged (juce::Label* label) override;
    void componentBeingDeleted (juce::Component&) override;

    PSToolTipManager& manager;
    juce::WeakReference<PSComponent> control;
    juce::WeakReference<juce::Component> controlComponent;
    juce::Component& parent;

    std::optional<double> lastValue; ///< Normalized, as the last poll saw it.
    juce::String shownText;
    juce::TextLayout layout;
    std::unique_ptr<juce::Label> editLabel;

    bool monitoring = false;
    bool editing = false;
    bool mouseDownMode = false; ///< Opened by a press: it stays until the release.
    bool hoverMode = false;     ///< Opened by the resting pointer: it stays until that moves.
    std::optional<juce::Point<int>> hoverStart;
};
