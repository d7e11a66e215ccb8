#pragma once

#include "controls/values/FilmStrip.h"
#include "controls/values/ValueSlider.h"

/** A rotary knob: up to three turning layers or a film strip, optionally inside a ring that shows a value. */
class PSKnob : public ValueSlider, public juce::LookAndFeel_V4
{
public:
    explicit PSKnob (PSCore* instance);
    ~PSKnob() override;

    /** With 0 steps the knob is continuous. It moves to the default without telling anybody. */
    void SetRange (double min, double max, double defaultPosition, bool isBipolar, int steps);

    /** At 1 a drag of 250 pixels covers the whole range. */
    void SetMouseSensitivity (double sensitivity);

    /** Degrees clockwise from twelve o'clock. */
    void SetTravel (float startDegrees, float endDegrees);

    void SetRingSkin (const juce::String& ringSkinName);
    void SetRingValue (double value);

    /** The value at a proportion that may lie outside 0 to 1; a stepped knob comes round again. */
    double ConvertToWraparoundRangedValue (double proportion) const;

    juce::String WantsSkinType() override { return "knob"; }
    void OnLoadSkin (SkinObj& loadedSkin) override;
    void OnUnloadSkin() override;
    void GetResourcesUsed (juce::Array<PanelResource*>& resources) override;

    bool hitTest (int x, int y) override;
    void drawRotarySlider (juce::Graphics& g, int, int, int, int, float sliderPos, float startAngle, float endAngle,
                           juce::Slider&) override;

    StateImage knobBack { this }, knobTop { this }, knobToppermost { this };
    StateImage dialOff { this }, dialOn { this };

    float dialSize = 0.0f;       ///< From the ring's outer edge to the knob, in pixels of the ring's picture.
    bool bipolar = false;        ///< The ring grows from the middle of the travel.
    bool knobAdjustsRing = true; ///< Otherwise the ring shows ringValue.
    bool wrapsAround = false;
    std::array<bool, 3> layersRotatable { false, true, true };

protected:
    bool PassPressOn (const juce::MouseEvent& event) override;
    void PassDragOn (const juce::MouseEvent& event) override;

private:
    const StateImage* GetCurrentFrame() { return frames.At (GetComponentNormalizedValue()); }
    double GetFineDragProportion (float pixelsDown) const;

    /** Answers the area that is left for the knob. */
    juce::Rectangle<int> PaintRing (juce::Graphics& g, float startAngle, float endAngle, float ringAngle) const;
    void PaintLayers (juce::Graphics& g, juce::Rectangle<int> area, StateImage::ImageState state, float angle) const;

    SkinObj ringSkin;
    juce::Uuid reportedRingSkin = juce::Uuid::null(); ///< Its problems are logged once for each ring skin.
    double ringValue = 0.0;

    bool filmStrip = false;
    FilmStrip frames;
    StateImage hoverOverlay { this };
    StateImage hitTestImage { this };

    double valueAtPress = 0.0;
    double dragValue = 0.0;
    juce::Point<float> pressPosition, lastDragPosition;
};
