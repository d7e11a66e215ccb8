#pragma once

#include "gui/SafeDialog.h"
#include "keyboards/ColorComponent.h"
#include "keyboards/MTKScrollbarLF.h"
#include "keyboards/PSKeyboard.h"
#include "keyboards/SpecialMTKFrame.h"
#include "keyboards/YellowSlider.h"
#include "support/CallbackTimer.h"
#include "support/WakingTimer.h"

/** The QWERTY keyboard window, which turns the computer's keys into notes, pitch bend, modulation and sustain.

    All of it goes to its keyboard's MIDI sink, on channel 1. Message thread.
*/
class MTK final : public juce::Component,
                  public SafeDialogListener,
                  public juce::ActionListener,
                  public juce::KeyListener,
                  private juce::ScrollBar::Listener
{
public:
    explicit MTK (PSCore* instance);
    ~MTK() override;

    void Show();

    /** Lets go of all that the user holds. Sustain that was latched stays, with its notes. */
    void Hide();

    /** Also while it has stepped aside for a modal dialog or the preset list. */
    bool IsShown() const { return dialog.IsOpen() || IsSuspended(); }

    /** The lowest computer key plays the note that lies step semitones above the octave's C. */
    void SetUpKeyMapping (int newStep);
    void ChangeByOctave (int delta);
    void ChangeByStep (int delta);
    void EnsureKeyboardKeysAreVisible();

    /** From -1 to 1, and from 0 to 1. */
    void SendPitchBendMessage (float bend);
    void SendModulationMessage (float modulation);
    void SetSustain (bool on);
    void Reset();

    juce::Rectangle<int> GetMinSize() override;
    juce::Rectangle<int> GetMaxSize() override;
    bool CanResizeVertically() override { return false; }
    void OnDialogUserResize (juce::Rectangle<int> area) override { setSize (area.getWidth(), area.getHeight()); }
    bool OnDialogClose (const juce::String&) override;

    void actionListenerCallback (const juce::String& message) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override;
    bool keyStateChanged (bool isKeyDown, juce::Component*) override;
    using Component::keyPressed;
    using Component::keyStateChanged;

    void paint (juce::Graphics& g) override { g.fillAll (MTKColours::background); }
    void resized() override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) override;

    PSKeyboard keyboard;

private:
    /** A computer key that does something other than play a note. */
    struct WatchedKey
    {
        juce::KeyPress key;
        std::function<void()> onDown, onUp {};
        bool isDown = false;
    };

    static constexpr int defaultOctave = 5;
    static constexpr int highestOctave = 8;
    static constexpr int defaultVelocity = 90;

    bool IsSuspended() const { return modalDialogIsOpen || presetListIsOpen; }
    void OpenDialog();
    void StartListening();
    void StopListening();

    void BuildSidePanel();
    void BuildSliders();
    void BuildKeyboardArea();
    void BuildKeyboard();
    void ShowSustain (bool on);
    void SetCollapsed (bool collapsed);
    void ScrollTo (int x);
    void scrollBarMoved (juce::ScrollBar*, double start) override { keyboardViewport.setViewPosition ((int) start, 0); }

    void BuildWatchedKeys();
    bool HearsKeys() const;
    bool FocusIsInTextField() const;
    static bool SetWatchedKey (WatchedKey& watched, bool isDown);
    /** Answers whether a key is still held. */
    bool ReleaseLostKeys();
    void ReleaseEverything();
    void SetOctave (int newOctave);

    void GlideTo (float target);
    void Glide();
    void JumpTo (float bend);
    void ApplyVelocity();

    GuiManager& gui;
    MyKeyboardComponent& keys { keyboard.keyboardComponent };
    const juce::Font legendFont;

    ColorComponent sidePanel { MTKColours::panel }, collapsedStrip { MTKColours::panel };
    ColorComponent panelDivider { juce::Colours::black }, keyboardFrame { juce::Colours::black };
    juce::ImageComponent panelArt, leftCap, rightCap;
    juce::ImageButton tabButtonExpand { "tabButtonExpand" }, tabButtonClose { "tabButtonClose" };
    juce::ImageButton sustainButton { "sustainButton" }, resetButton { "resetButton" };
    juce::ImageButton octaveDownButton { "Octave Down" }, octaveUpButton { "Octave Up" };
    juce::ImageButton stepDownButton { "Step Down" }, stepUpButton { "Step Up" };
    YellowSlider velocitySlider { "velocitySlider", false }, bendSlider { "bendSlider", true },
        modSlider { "modSlider", false };
    juce::Label velocityLabel { "velocityLabel", "VELOCITY:" }, velocityAmountLabel { "velocityAmountLabel" };
    juce::Label bendLabel { "bendLabel", "BEND - / +" }, modLabel { "modLabel", "MOD [0-9]" };
    SpecialMTKFrame keyLegendFrame { keyboard, legendFont };
    juce::Viewport keyboardViewport;
    MTKScrollbarLF scrollBarLookAndFeel;
    juce::ScrollBar keyboardScrollBar { false };

    /** Keeps its place while it is closed. */
    SafeDialog dialog { false, true, true };
    bool modalDialogIsOpen = false;
    bool presetListIsOpen = false;

    /** The focused component when it was last asked about, and whether it is a text field: the lost keys' check asks
        at every step while keys are held, and the cast walks all the classes of the focused control. */
    mutable juce::Component::SafePointer<juce::Component> lastFocused;
    mutable bool lastFocusedIsTextField = false;

    std::vector<WatchedKey> watchedKeys;
    /** Runs while a key is held, for its release may go to another window. */
    static constexpr int lostKeysIntervalMs = 50;
    WakingTimer lostKeysTimer { lostKeysIntervalMs, [this] { return ReleaseLostKeys(); } };

    int octave = defaultOctave;
    int step = 0;
    bool sustainLocked = false; ///< Tab alone does nothing.
    float lastModulation = 0.0f;
    float bendCurrent = 0.0f;
    float bendTarget = 0.0f;
    CallbackTimer glideTimer { [this] { Glide(); } };
};
