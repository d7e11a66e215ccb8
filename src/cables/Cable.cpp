/*
 * Keeps a cable's ends, shape and signal dots up to date and tells the layers what to repaint.
 * setJacks plugs the ends in; Update and StretchCableDuringDragTo move them. All three go through
 * UpdatePath, which sets the target control point, while BuildMainPaths builds the visible paths
 * through the current one and UpdateAnimation eases that toward the target. Whoever changes the
 * shape calls Invalidate before and after, so that both the old and the new area are repainted.
 */
#include "cables/Cable.h"

#include "app/PSCore.h"
#include "cables/CableMgr.h"
#include "cables/CableMgrCableDrawer.h"
#include "cables/CableMgrSignalDrawer.h"
#include "cables/PSJack.h"
#include "cables/PSMultiJack.h"

#include <Module.h>
#include <controls/ModuleCable.h>

namespace
{
constexpr float minThickness = 1.0f;
constexpr float maxThickness = 16.0f;
constexpr float thicknessPerJackWidth = 0.25f;
constexpr float stretchedSag = 0.1f;
constexpr float easing = 0.15f;
constexpr float snapDistance = 2.0f;

// A jack 32 pixels wide with a thickness setting of 1 gives 8. The result is not limited here; the
// callers clamp it.
float ThicknessFor (const PSJack& jack, const CableSettings& settings)
{
    return (float) jack.getWidth() * thicknessPerJackWidth * (float) settings.cableThickness;
}

// The margin is cut to whole pixels: 10 to 20 grown by 4.5 becomes 6 to 24.
juce::Rectangle<int> Grown (juce::Rectangle<float> area, float by)
{
    const int pixels = (int) by;
    auto rounded = area.getSmallestIntegerContainer();
    return { rounded.getX() - pixels, rounded.getY() - pixels, std::max (0, rounded.getWidth() + 2 * pixels),
             std::max (0, rounded.getHeight() + 2 * pixels) };
}
}

Cable::Cable (PSCore* instance, CableMgr& owner) : PSComponent (instance, nullptr), manager (owner) {}

Cable::~Cable()
{
    auto* module = core != nullptr ? core->GetModule() : nullptr;

    // The object is fetched through the reference that SetObject clears below, so it has to be
    // given back first.
    if (auto* object = GetModuleCable(); object != nullptr && module != nullptr)
        module->FreeCable (object);

    SetObject (nullptr);
}

void Cable::Destroy()
{
    // The cable must have been made with new, and nothing may use it after this call.
    delete this;
}

ModuleCable* Cable::GetModuleCable() const
{
    return static_cast<ModuleCable*> (GetObject().get());
}

// The cached pointer becomes null by itself when the jack is deleted, and only then does an
// unforced call ask the manager again. After a handle has changed the cache may still hold the
// earlier jack, so such callers pass force.
PSJack* Cable::FindJack (Handle handle, juce::Component::SafePointer<PSJack>& cached, bool force)
{
    if (cached != nullptr && ! force)
        return cached;

    cached = manager.FindJack (handle);
    return cached;
}

PSJack* Cable::getJack1 (bool force)
{
    return FindJack (jack1ID, jack1Ref, force);
}

PSJack* Cable::getJack2 (bool force)
{
    return FindJack (jack2ID, jack2Ref, force);
}

bool Cable::setJacks (Handle handle1, Handle handle2, bool withUndo)
{
    const auto& settings = manager.Prefs();

    // The jacks held so far are found by the old handles, so they must let go of the cable before
    // the handles are overwritten below.
    if (handle1 == 0 || handle2 == 0)
    {
        for (auto* jack : { getJack1 (true), getJack2 (true) })
            if (jack != nullptr)
                jack->SetCable (0, withUndo);
    }

    jack1ID = handle1;
    jack2ID = handle2;
    auto* first = getJack1 (true);
    auto* second = getJack2 (true);

    if (first != nullptr && second != nullptr && first->jackType == second->jackType)
    {
        first->SetCable (0, withUndo);
        second->SetCable (0, withUndo);
        // Handles and cached jacks are cleared together, because an unforced look-up would
        // otherwise still return a living jack for handle 0.
        jack1ID = jack2ID = 0;
        jack1Ref = jack2Ref = nullptr;
        thickness = juce::jlimit (minThickness, maxThickness, thickness);
        return false;
    }

    juce::Point<float> centre1 = plug1, centre2 = plug2;

    if (first != nullptr)
    {
        centre1 = manager.CentreOf (*first, true);
        first->SetCable (GetID(), withUndo);
        cableType = CableTypeOf (first->jackType);
        thickness = ThicknessFor (*first, settings);
    }

    if (second != nullptr)
    {
        centre2 = manager.CentreOf (*second, true);
        second->SetCable (GetID(), withUndo);
        cableType = CableTypeOf (second->jackType);
        // The thinner end decides: jacks 40 and 24 pixels wide at a setting of 1 give 10 and 6, so
        // the cable gets 6.
        thickness = std::min (thickness, ThicknessFor (*second, settings));
    }

    thickness = juce::jlimit (minThickness, maxThickness, thickness);

    if (first != nullptr && second != nullptr)
    {
        connectedJack1ID = handle1;
        connectedJack2ID = handle2;
        // The dots carry distances along the former path, which mean nothing on a new connection.
        // Distances count from the first plug, so the direction is positive when that one is the
        // output.
        ants.clear();
        signalDirection = IsOutput (first->jackType) ? 1.0f : -1.0f;

        if (plug1 != centre1 || plug2 != centre2)
        {
            Invalidate();
            plug1 = centre1;
            plug2 = centre2;
            // Ends the taut look of a drag. With animation on, the control point stays where it
            // was, so the cable falls from its stretched shape into the full sag, and the forced
            // step below starts that without waiting for the delay.
            sag = 1.0f;
            UpdatePath (true);
            Invalidate();
            UpdateAnimation (true);
        }

        isStretching = false;
    }

    return true;
}

void Cable::SetColor (juce::Colour colour)
{
    baseColour = displayColour = colour;
    Invalidate();

    for (auto* jack : { getJack1 (true), getJack2 (true) })
    {
        if (jack == nullptr)
            continue;

        // A jack paints into a buffer, which must be told of the new plug.
        jack->repaint();

        if (auto* multiJack = jack->GetMultiJack())
            multiJack->repaint();
    }
}

void Cable::Update (bool animate, bool force)
{
    // An end whose jack is not found keeps its place.
    auto new1 = plug1, new2 = plug2;

    if (auto* jack = getJack1())
        new1 = manager.CentreOf (*jack, false);

    if (auto* jack = getJack2())
        new2 = manager.CentreOf (*jack, false);

    if (! force && new1 == plug1 && new2 == plug2)
        return;

    Invalidate();
    plug1 = new1;
    plug2 = new2;
    UpdatePath (animate);
    Invalidate();
}

void Cable::UpdatePath (bool keepAnimating)
{
    const auto& settings = manager.Prefs();
    restPath.clear();

    // With a loose end the thickness stays as it was last set.
    if (jack1ID > 0 && jack2ID > 0)
    {
        auto* first = getJack1();
        auto* second = getJack2();

        if (first != nullptr)
            thickness = ThicknessFor (*first, settings);

        if (second != nullptr)
            thickness = first != nullptr ? std::min (thickness, ThicknessFor (*second, settings))
                                         : ThicknessFor (*second, settings);

        thickness = juce::jlimit (minThickness, maxThickness, thickness);
    }

    const bool curved = settings.curvedCables || isPushedAway;
    juce::Point<float> rest;

    if (curved)
    {
        const float distance = plug1.getDistanceFrom (plug2);
        // The sag hangs from the lower plug and grows with the distance. Plugs at (0, 0) and (100,
        // 0) with a sag of 1 give (50, 20), and with the stretched sag of 0.1 give (50, 2). The
        // curve itself dips only half as far as this control point.
        rest = { plug1.x + (plug2.x - plug1.x) * 0.5f,
                 (float) (int) std::max (plug1.y, plug2.y) + (float) (int) distance * sag / 5.0f };
    }
    else
    {
        // A straight cable still has a control point, half a pixel from the first plug on the line
        // to the second, so both kinds can be eased alike. Plugs no further apart than that use
        // the second plug, which also avoids dividing by zero.
        constexpr float step = 0.5f;
        const float distance = plug1.getDistanceFrom (plug2);
        rest = distance > step ? plug1 + (plug2 - plug1) * (step / distance) : plug2;
    }

    restPath.startNewSubPath (plug1);

    if (curved)
        restPath.quadraticTo (rest, plug2);
    else
        restPath.lineTo (plug2);

    restControlPoint = targetControlPoint = rest;

    // While the easing is under way the control point stays where it is, but the paths must still follow the
    // plugs and the settings, or a cable whose ends moved would keep its old shape.
    const bool isEasing = keepAnimating && pathBuilt;

    // A control point at (0, 0) counts as not yet placed and jumps to the target, unless easing is
    // under way. With animation on, one already placed stays, and UpdateAnimation brings it over.
    if (! settings.animateCables || (! isEasing && controlPoint == juce::Point<float>()))
        controlPoint = targetControlPoint;

    BuildMainPaths();
    pathBuilt = true;
}

// Uses the current control point, not the target, so a straight cable shows a kink until the
// easing is done.
void Cable::AddSag (juce::Path& path, juce::Point<float> from, juce::Point<float> to, bool curved) const
{
    path.startNewSubPath (from);

    if (curved)
    {
        path.quadraticTo (controlPoint, to);
    }
    else
    {
        path.lineTo (controlPoint);
        path.lineTo (to);
    }
}

void Cable::BuildMainPaths()
{
    const auto& settings = manager.Prefs();
    const bool curved = settings.curvedCables || isPushedAway;

    mainPath.clear();
    AddSag (mainPath, plug1, plug2, curved);

    pathLength = mainPath.getLength();
    rimPath.clear();

    if (settings.threeDCables)
    {
        // On a path 100 long the rim runs from 3 to 97. The lower limit of 0 covers paths shorter
        // than the inset.
        const auto start = mainPath.getPointAlongPath (rimInset);
        const auto end = mainPath.getPointAlongPath (std::max (0.0f, pathLength - rimInset));
        AddSag (rimPath, start, end, curved);
    }

    shadowPath.clear();

    if (settings.cableShadows)
    {
        shadowPath = mainPath;
        shadowPath.applyTransform (juce::AffineTransform::translation (shadowOffset, shadowOffset));
    }
}

void Cable::UpdateAnimation (bool force)
{
    const auto& settings = manager.Prefs();

    if (! settings.animateCables && ! settings.cablesMoveAway)
    {
        animationDelay = 0;
        return;
    }

    if (controlPoint == targetControlPoint)
        return;

    // A delay of 2 lets two calls pass, and the third moves the point. Force skips the wait but
    // leaves the count.
    if (! force && animationDelay >= 1)
    {
        --animationDelay;
        return;
    }

    Invalidate();
    const float gap = controlPoint.getDistanceFrom (targetControlPoint);

    // A gap of 100 shrinks to 85, then to 72.25. Easing alone would only creep closer, so the last
    // 2 pixels are taken at once. Without cable animation the point jumps straight to the target.
    if (! settings.animateCables || gap <= snapDistance)
        controlPoint = targetControlPoint;
    else
        controlPoint += (targetControlPoint - controlPoint) * easing;

    BuildMainPaths();
    Invalidate();
}

void Cable::StretchCableDuringDragTo (juce::Point<float> point)
{
    animationDelay = 0;
    auto new1 = plug1, new2 = plug2;

    // The end with a jack is held and the other follows the pointer. If both jacks are found, the
    // first is held; if neither is, nothing moves.
    if (auto* first = getJack1 (true))
    {
        new1 = manager.CentreOf (*first, false);
        new2 = point;
    }
    else if (auto* second = getJack2())
    {
        new1 = point;
        new2 = manager.CentreOf (*second, false);
    }

    if (new1 == plug1 && new2 == plug2)
        return;

    isStretching = true;
    Invalidate();
    sag = stretchedSag;
    plug1 = new1;
    plug2 = new2;
    UpdatePath (false);
    Invalidate();
}

bool Cable::ShowsSignal() const
{
    return manager.Prefs().signalAnimationOn && jack1ID != 0 && jack2ID != 0;
}

juce::Rectangle<int> Cable::PathArea() const
{
    auto area = Grown (mainPath.getBounds(), thickness);

    // The shadow falls to the lower right, but the area grows on all sides, which covers it as
    // well.
    if (! shadowPath.isEmpty())
        area = area.expanded ((int) shadowOffset);

    return area;
}

// The dragged cable belongs to another layer than the rest, so a repaint must go to the one it is
// on at that moment.
juce::Component& Cable::TargetLayer() const
{
    if (manager.GetDragCable() == this)
        return manager.GetDragDrawer();

    return manager.GetCableDrawer();
}

void Cable::RepaintOn (juce::Component& layer, juce::Rectangle<int> area) const
{
    if (&layer == &manager.GetCableDrawer())
    {
        manager.GetCableDrawer().InvalidateRect (area);
        return;
    }

    if (const auto clipped = area.getIntersection (layer.getLocalBounds()); ! clipped.isEmpty())
        layer.repaint (clipped);
}

void Cable::RepaintAnts() const
{
    auto& layer = manager.GetSignalDrawer();
    int size = (int) (thickness * 0.25f);

    // A thickness below 4 would give 0, so a dot counts as at least 1. With a thickness of 8 the
    // size is 2, and a dot at (10, 10) repaints the square from 7 to 13.
    if (size < 2)
        size = 1;

    for (const auto& ant : ants)
    {
        const juce::Rectangle<int> spot ((int) (ant.position.x - (float) size - 1.0f),
                                         (int) (ant.position.y - (float) size - 1.0f), 2 * size + 2, 2 * size + 2);

        if (const auto clipped = spot.getIntersection (layer.getLocalBounds()); ! clipped.isEmpty())
            layer.repaint (clipped);
    }
}

void Cable::Invalidate()
{
    auto& layer = TargetLayer();
    const auto area = PathArea();
    RepaintOn (layer, area);
    lastBounds = area;

    // Plugs reach beyond the path's own area. One of 20 by 20 pixels ending at (100, 100) repaints
    // 89 to 111 both ways. Before the first UpdatePath there is no path to take the ends from.
    if (auto* plug = manager.PlugImageFor (cableType); plug != nullptr && ! mainPath.isEmpty())
    {
        const auto size = plug->getBounds();

        for (const auto end : { mainPath.getPointAlongPath (0.0f), mainPath.getPointAlongPath (pathLength) })
            RepaintOn (layer, { (int) end.x - size.getWidth() / 2 - 1, (int) end.y - size.getHeight() / 2 - 1,
                                size.getWidth() + 2, size.getHeight() + 2 });
    }

    if (ShowsSignal())
        RepaintAnts();
}

juce::Rectangle<int> Cable::getBounds (bool) const
{
    auto area = Grown (mainPath.getBounds(), thickness);

    if (! shadowPath.isEmpty())
        area = area.getUnion (shadowPath.getBounds().getSmallestIntegerContainer());

    if (auto* plug = manager.PlugImageFor (cableType))
    {
        const auto size = plug->getBounds();
        // Half a plug is added on each side, in whole pixels: a plug 21 wide moves the left edge
        // by 10 and widens the area by 20.
        area = area.translated (-size.getWidth() / 2, -size.getHeight() / 2)
                   .withSize (area.getWidth() + size.getWidth() / 2 * 2, area.getHeight() + size.getHeight() / 2 * 2);
    }

    return area;
}

void Cable::ClearAnyAnts()
{
    if (ants.empty())
        return;

    // The spots to repaint are read from the dots, so this must come before they are cleared.
    if (ShowsSignal())
        RepaintAnts();

    ants.clear();
}

void Cable::AddAnt()
{
    // Dots start at the output, which is the far end of the path when the direction is -1.
    const float distance = signalDirection < 1.0f ? pathLength : 0.0f;
    ants.push_back ({ distance, mainPath.getPointAlongPath (distance) });
}

void Cable::UpdateSignalAnimation (bool moveDots)
{
    const auto& settings = manager.Prefs();

    if (moveDots && ShowsSignal() && ! ants.empty())
    {
        RepaintAnts();
        // The speed is in pixels per second: 200 with an interval of 50 ms moves a dot by 10.
        const float step = settings.antSpeed / 1000.0f * (float) manager.antStepIntervalMs;

        // Runs backwards, so that erasing a dot that has left the path does not shift those still
        // to be visited.
        for (auto i = (int) ants.size(); --i >= 0;)
        {
            auto& ant = ants[(size_t) i];
            ant.distance += signalDirection > 0.0f ? step : -step;

            if (ant.distance > pathLength || ant.distance < 0.0f)
                ants.erase (ants.begin() + i);
            else
                ant.position = mainPath.getPointAlongPath (ant.distance);
        }

        RepaintAnts();
    }

    if (settings.flickerColours)
    {
        // The factor lies between -1, which leaves a channel as it is, and nearly -0.5, which
        // takes it almost half way to white: 55 becomes something from 55 to about 155. It starts
        // from the base colour each time, so the lightening does not add up.
        const float k = -1.0f / (juce::Random::getSystemRandom().nextFloat() + 1.0f);
        const auto lighten = [k] (juce::uint8 channel) { return (juce::uint8) ((255.0f - channel) * k + 255.0f); };
        displayColour = juce::Colour (lighten (baseColour.getRed()), lighten (baseColour.getGreen()),
                                      lighten (baseColour.getBlue()), baseColour.getAlpha());
        Invalidate();
    }
}

double Cable::GetSignalLevel() const
{
    auto* object = GetModuleCable();

    if (object == nullptr || cableType == TCableType::midi)
        return 0.0;

    if (cableType == TCableType::standard)
        return object->GetSignalLevel();

    const auto* voices = object->voices;

    if (voices == nullptr)
        return 0.0;

    // Reads the bank that writingBank does not name: 0 gives 1 and 1 gives 0. Any other value ends
    // up outside 0 to 1 and is turned away below, as is a count of 0, which would divide by zero.
    const int bank = voices->writingBank ^ 1;
    const int count = std::min<int> (voices->numVoices, ModuleCable::maxVoices);

    if (count < 1 || bank < 0 || bank > 1)
        return 0.0;

    const auto* levels = object->voiceLevels[bank];
    return std::accumulate (levels, levels + count, 0.0) / count;
}
