#pragma once

#include "controls/framework/StateImage.h"
#include "keyboards/MyMidiKeyboardComponent.h"
#include "keyboards/PanelKeyboardListener.h"

#include <map>

/** The keyboard with a skin's pictures or colours, texts on its keys, and sustain. It knows which notes sound. */
class MyKeyboardComponent final : public MyMidiKeyboardComponent
{
public:
    MyKeyboardComponent (MyMidiKeyboardState& state, Orientation initialOrientation, PanelKeyboardListener& listener);

    void OnLoadSkin (const SkinObj& skin);

    /** The skin's sizes and colours stay. */
    void UnloadSkin();

    /** Sustain holds note-offs back. Its end ends every note, also those whose keys are still down. */
    void SetSustain (bool on);
    bool IsSustaining() const { return sustain; }

    void handleNoteOn (MyMidiKeyboardState* source, int channel, int note, float noteVelocity) override;
    void handleNoteOff (MyMidiKeyboardState* source, int channel, int note, float noteVelocity) override;

    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void colourChanged() override;

    std::map<int, juce::String> noteTexts;
    juce::Colour blackKeyTextColour { 0xffffffff };
    bool showKeyPressMappingsOnKeys = false;
    std::optional<juce::Font> labelFont;

    /** Gets the wheel, which never scrolls this keyboard. */
    juce::Component* wheelTarget = nullptr;

private:
    struct SoundingNote
    {
        int channel, note;

        bool operator== (const SoundingNote&) const = default;
    };

    bool IsSounding (int note) const { return soundingChannels[(size_t) note] != 0; }
    void RepaintNoteFromAnyThread (int note);

    void LoadPictures (const SkinObj& skin);
    void LoadShapes (const SkinObj& skin);
    void LoadColours (const SkinObj& skin);

    void paintBackground (juce::Graphics& g) override;
    void drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour lineColour, juce::Colour textColour, int nextWhiteNote) override;
    void drawBlackNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour fillColour) override;
    juce::String getWhiteNoteText (int note) override;
    void drawUpDownButton (juce::Graphics& g, int width, int height, bool isOver, bool isDown, bool movesUp) override;

    void DrawPicture (int note, juce::Graphics& g, juce::Rectangle<int> target, bool isDown, bool isOver) const;
    void DrawPlayOverlay (int note, juce::Graphics& g, juce::Rectangle<float> area) const;
    void DrawLabel (const juce::String& text, juce::Graphics& g, juce::Rectangle<float> area,
                    juce::Colour colour) const;
    juce::String GetKeyLabel (int note) const;

    PanelKeyboardListener& keyboardListener;

    /** These three change under the note state's lock. Painting reads the bits without it. */
    std::vector<SoundingNote> soundingNotes;
    std::array<std::atomic<juce::uint16>, Notes::count> soundingChannels {};
    bool sustain = false;

    std::array<StateImage, Notes::perOctave> keyImages;
    StateImage topCImage;
    bool skinMode = false; ///< Every white key has a picture.
    bool transparentBackground = false;

    juce::Colour playOverlayColour { 0x80ffa500 };
    juce::Colour arrowHoverColour { 0xffffffff };
    juce::Colour arrowPushedColour { 0xffffffff };
    juce::Colour arrowBorderColour { 0xff828182 };
};
