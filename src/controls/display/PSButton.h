#pragma once

#include "controls/framework/PanelControl.h"
#include "controls/framework/StateImage.h"

/** A skinned push button, whose value is 1 from the press to the release. A picture and a text can lie over the skin.

    An owner other than the module fills stateImage itself, and listens as to any button.
*/
class PSButton : public PanelControl<juce::Button>, public juce::DragAndDropContainer
{
public:
    explicit PSButton (PSCore* instance);

    /** One for each StateImage::ImageState. A state without a picture, or with a transparent colour, has the normal
     * one. */
    using OverlayImages = std::array<StateImage, 6>;
    using TextColours = std::array<juce::Colour, 6>;

    /** A module may set the pictures of four states, and clear all but the normal one. */
    static bool CanSetOverlay (const juce::Uuid& id, int state);

    /** The null id clears the state's picture. */
    void SetOverlayImage (const juce::Uuid& id, StateImage::ImageState state);
    virtual void CheckWhetherOverlayImagesShouldBeActive();

    virtual void SetDragButtonMode (bool on) { dragButtonMode = on; }
    void SetAutoRepeat (bool on);

    juce::String WantsSkinType() override { return "button"; }
    void OnLoadSkin (SkinObj& loadedSkin) override;
    void OnUnloadSkin() override { stateImage.Clear(); }
    void GetResourcesUsed (juce::Array<PanelResource*>& resources) override;

    void SetComponentValue (double newValue, bool updateDisplay, bool notifyModule, bool, bool moduleFlag) override;
    double GetComponentValue() override { return value; }
    double GetComponentNormalizedValue() override { return value; }
    double GetComponentNormalizedValue (double plainValue) override { return plainValue; }

    bool IsOnOffControl() override { return true; }
    bool WantsToShowToolTips() override { return true; }
    bool NeedsMouseEvents() override { return true; }
    juce::String getTooltip() override;

    bool hitTest (int x, int y) override;
    void mouseMove (const juce::MouseEvent& event) override { ForwardMouseMove (event); }
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override { ForwardMouseDoubleClick (event); }

    StateImage stateImage { this };

    bool showOverlay = false;
    juce::String overlayText;
    TextColours overlayTextColours { juce::Colours::black };
    juce::Font overlayFont;
    juce::Justification overlayJustification = juce::Justification::centred;
    std::optional<juce::Rectangle<int>>
        overlayArea; ///< Without it the picture is centred, and the text has all the room.

protected:
    /** A left press on the enabled button. */
    virtual void OnPress (const juce::MouseEvent& event);

    /** Every release that opens no menu, even of a button that was disabled meanwhile. */
    virtual void OnRelease (const juce::MouseEvent& event);

    void clicked() override;
    void paintButton (juce::Graphics& g, bool isHighlighted, bool isDown) override;
    void paintOverChildren (juce::Graphics& g) override { PaintMappingOverlays (g, false); }

    virtual StateImage::ImageState GetDrawnState (bool isHighlighted, bool isDown) const;
    virtual const StateImage& GetDrawnImage() const { return stateImage; }
    virtual const StateImage& GetOverlayImage (StateImage::ImageState state) const;
    virtual juce::Colour GetOverlayTextColour (StateImage::ImageState state) const;

    /** True when a picture was loaded. An id that names no resource changes nothing. */
    bool LoadOverlayImage (StateImage& image, const juce::Uuid& id);

    /** Stores the value. Unless a file dialog is open, the host and the module hear of it. */
    void ReportValue (double newValue);
    void TellModule (double newValue, bool moduleFlag = true);

    /** Only a module that holds another value is told. */
    void BringModuleUpToDate (bool moduleFlag);

    std::atomic<double> value { 0.0 };
    bool pressAccepted = false;
    bool overlaysActive = false;

private:
    void PaintOverlay (juce::Graphics& g, StateImage::ImageState state) const;
    void Sweep (const juce::MouseEvent& event);
    void SendSweepEvent (const PSButton& receiver, int code, void* pressedObject = nullptr) const;

    OverlayImages overlayImages;
    double pressTimeMs = 0.0;
    bool dragButtonMode = false;
    std::vector<Handle> sweptButtons;
};
