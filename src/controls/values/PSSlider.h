#pragma once

#include "controls/values/FilmStrip.h"
#include "controls/values/LinearSlider.h"

/** A fader, drawn as a track with a thumb or as a film strip. Lengths are in pixels.

    An owner other than the module fills the three public pictures itself, before it gives the slider its size.
*/
class PSSlider : public LinearSlider
{
public:
    PSSlider (PSCore* instance, bool vertical);

    /** A relative drag covers the range in this many times the present length. */
    void SetMouseSensitivity (double factor);

    /** The picture's own size, or the slider's own thickness, goes back to following the slider's size. */
    void SetThumbSize (int width, int height);
    void SetTrackThickness (int thickness);

    /** To be called when what the thumb's band depends on has changed. */
    void UpdateThumbHitTestPath();

    juce::String WantsSkinType() override { return isVertical() ? "vert-slider" : "horiz-slider"; }
    void OnLoadSkin (SkinObj& loadedSkin) override;
    void OnUnloadSkin() override;

    double ConvertComponentNormalizedValue (double proportion) override { return GetLinearValueAt (proportion); }
    int GetMidiLearnBounds (juce::Rectangle<int>* area, juce::Path* shape) override;

    void resized() override;
    bool hitTest (int x, int y) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

    StateImage trackBackImage { this };
    StateImage trackFilledImage { this }; ///< Shown from the left, or from the top, to the middle of the thumb.
    StateImage thumbImage { this };

    int minBlankPixels = 0, maxBlankPixels = 0;     ///< The track is drawn this much short of each end.
    int thumbOffsetAtMin = 0, thumbOffsetAtMax = 0; ///< Sideways, on a vertical slider.
    int thumbMarginTop = 0, thumbMarginBottom = 0;

    bool restrictHitTestToThumbTrack = false;
    juce::BorderSize<int> hitTestAreaMargins;

    bool slidingDoorThumb = false;
    int slidingDoorMargin1 = 0, slidingDoorMargin2 = 0;

protected:
    double ConstrainValue (double value) const override;
    void PaintPictures (juce::Graphics& g) override;

private:
    struct ThumbPlace
    {
        juce::Rectangle<int> bounds;
        int split; ///< Where the filled part of the track ends, along the axis.
    };

    void MeasurePictures();
    int LengthOf (juce::Rectangle<int> area) const { return isVertical() ? area.getHeight() : area.getWidth(); }
    int GetProportionalThumbLength (int sliderLength) const { return (int) ((float) sliderLength * thumbLengthRatio); }

    StateImage::ImageState GetDrawnState() const;
    juce::Rectangle<int> GetTrackBox() const;
    juce::Rectangle<int> WithoutBlanks (juce::Rectangle<int> track) const;
    ThumbPlace PlaceVerticalThumb (juce::Rectangle<int> track, double proportion) const;
    ThumbPlace PlaceHorizontalThumb (juce::Rectangle<int> track, double proportion) const;
    void PaintFrame (juce::Graphics& g, StateImage::ImageState state);
    void PaintTrack (juce::Graphics& g, StateImage::ImageState state, int split) const;

    bool framesMode = false;
    FilmStrip frameImages;
    StateImage hoverOverlayImage { this };
    StateImage hitTestImage { this };
    juce::Image thumbMask;

    float thumbLengthRatio = 0.2f; ///< Of the thumb's picture to the track's, along the axis.
    double thumbAspectRatio = 1.0;
    bool customThumbSize = false;
    int customThumbWidth = 0, customThumbHeight = 0;
    std::optional<int> trackThickness;

    juce::Path thumbHitTestPath;
    juce::Rectangle<int> thumbBounds; ///< As last painted.
    bool wheelActive = false;         ///< The wheel moves the thumb from under the pointer, which must go on hitting.
};
