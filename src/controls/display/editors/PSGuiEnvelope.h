#pragma once

#include "controls/display/editors/AnimationProgressMarker.h"
#include "controls/display/editors/LineSegment.h"
#include "controls/display/editors/SegmentNode.h"
#include "controls/framework/PanelControl.h"

/** An envelope as a chain of straight segments, with nodes to drag and a marker that runs along it. Message thread. */
class PSGuiEnvelope : public PanelControl<juce::Component>, public SegmentNode::Listener
{
public:
    struct SegmentValues
    {
        double time = 0.0;
        double level = 0.0;

        bool operator== (const SegmentValues&) const = default;
    };

    explicit PSGuiEnvelope (PSCore* instance);

    /** Leaves the layout to the caller. */
    LineSegment& AddLine (const juce::Uuid& identifier);
    void AddNode (int segmentIndex, bool movesInY);

    /** Null when there is no such segment. */
    LineSegment* GetSegment (int index) const { return segments[index]; }

    /** Works out the segments' points from their values, and moves the nodes and the marker there. */
    void UpdateSegments();

    /** Applies a drag or its undoing, and reports it. A flat segment that follows takes the level too. */
    bool ApplyEdit (int segmentIndex, SegmentValues values, bool finished);

    /** Any thread. Progress runs from 0 to 1 along the segment. */
    void SetAnimationPosition (bool show, int segmentIndex, double progress, bool force);

    void ShowNodes (bool show);
    void SetSegmentColour (juce::Colour colour);
    void SetSegmentThickness (float thickness);

    /** A skin that does not load leaves the old picture. */
    void SetNodeSkin (const juce::Uuid& id);
    void SetMarkerSkin (const juce::Uuid& id);

    void paint (juce::Graphics& g) override;
    void resized() override { UpdateSegments(); }

    void OnSegmentNodeDragged (SegmentNode* node, juce::Point<int> pressed, juce::Point<int> current,
                               bool finished) override;
    void OnNodeMouseDown (SegmentNode* node) override;

    /** After every edit by the user, and after its undoing. */
    virtual void OnNodeDragged (bool /* finished */) {}

private:
    /** The envelope as it was when a node was pressed. */
    struct DragStart
    {
        juce::Point<float> point;
        juce::Range<float> xLimits, yLimits;
        SegmentValues values;
    };

    // The nodes' and the marker's pictures come from two skins, so neither could be loaded again by name.
    void OnVisibilityChanged() override {}

    bool LoadPicture (const juce::Uuid& id, juce::Uuid& lastID, StateImage& image);
    void UpdateInsets();
    float LayOutTime (LineSegment& segment) const;
    float LayOutLevel (LineSegment& segment) const;
    void PlaceNodes();
    void BuildOutline();

    void FinishDrag (int segmentIndex, SegmentValues values);

    void PlaceMarker (bool show, int segmentIndex, double progress, bool force);
    juce::Point<double> GetMarkerPathStart (int segmentIndex) const;

    juce::OwnedArray<LineSegment> segments;
    std::array<juce::Colour, numSegmentColorStates> segmentColours;
    float segmentThickness = 1.0f;
    juce::BorderSize<int> insets; ///< Room for the nodes.
    juce::Path outline;

    /** The outline as the paint strokes it, kept between paints: the marker moves across the envelope at every tick
        while notes begin, and each of its steps paints a little of the envelope again. */
    struct Stroke
    {
        juce::Path path;
        float thickness = 0.0f, scale = 0.0f; ///< What it was stroked for; nothing at first.
    };

    Stroke stroke;

    juce::OwnedArray<SegmentNode> nodes;
    bool nodesShown = false;
    StateImage nodeImage;
    DragStart dragStart;

    AnimationProgressMarker marker;
    int markerSegment = -1;
    double markerProgress = 0.0;

    juce::Uuid nodeSkinID, markerSkinID; ///< Random at first, so that any first skin is loaded.
};
