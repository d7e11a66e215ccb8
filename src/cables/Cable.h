#pragma once

#include "cables/JackTypes.h"
#include "controls/framework/PSComponent.h"

class CableMgr;
class ModuleCable;
class PSJack;

/** One patch cable between two jacks, which it knows by their handles. It is no component: the cable manager's layers
    paint it, in the manager's coordinates. Message thread.
*/
class Cable final : public PSComponent
{
public:
    /** A dot of signal on its way from the output to the input. */
    struct TAntOnALog
    {
        float distance = 0.0f; ///< Along the main path.
        juce::Point<float> position;
    };

    Cable (PSCore* instance, CableMgr& owner);

    /** Gives the module its object back. */
    ~Cable() override;

    void Destroy() override;

    /** With force, looks the jack up by its handle even when the one in hand is alive. */
    PSJack* getJack1 (bool force = false);
    PSJack* getJack2 (bool force = false);

    /** Plugs the two ends in, 0 leaving an end loose. False, with both ends loose, for two jacks of one type. */
    bool setJacks (Handle handle1, Handle handle2, bool withUndo);

    /** Repaints the jacks of closed multi-jacks too, which show the plug's colour. */
    void SetColor (juce::Colour colour);

    /** Follows the jacks when they have moved, or always with force. */
    void Update (bool animate, bool force);
    void UpdatePath (bool keepAnimating);

    /** One frame of easing toward the target control point. */
    void UpdateAnimation (bool force);
    void StretchCableDuringDragTo (juce::Point<float> point);
    void UpdateSignalAnimation (bool moveDots);
    void ClearAnyAnts();
    void AddAnt();

    void Invalidate();

    /** What the cable may cover, with its shadow and plugs. */
    juce::Rectangle<int> getBounds (bool = false) const;

    void mypaint (juce::Graphics& g, float opacity);

    /** With inJackSpace the graphics are a jack's, as when a jack paints its own plug. */
    void paintPlugEnds (juce::Graphics& g, bool end1, bool end2, bool inJackSpace);

    /** How strong the signal is now: 0 for none, and always for MIDI. */
    double GetSignalLevel() const;

    ModuleCable* GetModuleCable() const;

    CableMgr& manager;
    Handle jack1ID = 0, jack2ID = 0;
    Handle connectedJack1ID = 0, connectedJack2ID = 0; ///< At the last moment both ends were plugged in.
    TCableType cableType = TCableType::standard;
    float thickness = 8.0f; ///< Pixels, 1 to 16.
    juce::Rectangle<int> lastBounds { 0, 0, 10000000, 10000000 };
    juce::Point<float> plug1, plug2;
    bool isStretching = false;
    bool pathBuilt = false;
    juce::Colour baseColour, displayColour;
    float signalDirection = 1.0f; ///< +1 when the first jack is an output.
    std::vector<TAntOnALog> ants;
    juce::Path mainPath, rimPath, restPath, shadowPath;
    float pathLength = 0.0f;
    bool isPushedAway = false;
    bool pushSide = false;
    int animationDelay = 0; ///< Frames before the control point moves.
    juce::Point<float> controlPoint, targetControlPoint, restControlPoint, nearestRestPoint;
    float sag = 1.0f;

    static constexpr float shadowOffset = 7.0f;
    static constexpr float rimInset = 3.0f;
    static constexpr float rimWidthLoss = 5.0f;

private:
    PSJack* FindJack (Handle handle, juce::Component::SafePointer<PSJack>& cached, bool force);
    void BuildMainPaths();
    /** From one point to another through the control point: a curve, or two straight pieces. */
    void AddSag (juce::Path& path, juce::Point<float> from, juce::Point<float> to, bool curved) const;
    juce::Rectangle<int> PathArea() const;
    juce::Component& TargetLayer() const;
    void RepaintOn (juce::Component& layer, juce::Rectangle<int> area) const;
    void RepaintAnts() const;
    bool ShowsSignal() const;

    juce::Component::SafePointer<PSJack> jack1Ref, jack2Ref;

    JUCE_DECLARE_NON_COPYABLE (Cable)
};
