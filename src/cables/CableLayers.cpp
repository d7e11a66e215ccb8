/*
 * Paints the cables in three layers: a buffered one for the manager's cables, one for the signal
 * dots and one for cables being dragged. Each asks the manager for cables and settings while
 * painting, so a change there shows only after the layer is repainted. The first two let mouse
 * clicks through to what lies below.
 */
#include "cables/CableMgr.h"
#include "cables/CableMgrCableDrawer.h"
#include "cables/CableMgrSignalDrawer.h"
#include "cables/DragCableDrawer.h"
#include "cables/PSJack.h"
#include "cables/PSMultiJack.h"

CableMgrCableDrawer::CableMgrCableDrawer (CableMgr& owner) : manager (owner)
{
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (true);
}

void CableMgrCableDrawer::RenewBuffer()
{
    // Switching the buffering off discards the image, and switching it on makes a new one; setting
    // it to true alone would keep the old one.
    setBufferedToImage (false);
    setBufferedToImage (true);
    repaint();
}

void CableMgrCableDrawer::InvalidateRect (juce::Rectangle<int> area)
{
    if (const auto clipped = area.getIntersection (getLocalBounds()); ! clipped.isEmpty())
        repaint (clipped);
}

void CableMgrCableDrawer::paintlayer (juce::Graphics& g, float opacity)
{
    for (const auto& cable : manager.GetCables())
        cable->mypaint (g, opacity);
}

void CableMgrCableDrawer::paint (juce::Graphics& g)
{
    const auto& settings = manager.Prefs();
    const float opacity = manager.showingCables ? manager.transparencyLevel : 0.0f;
    // A handle whose jack is no longer found counts as no hovering.
    auto* hovered = manager.hoverJackID > 0 ? manager.FindJack (manager.hoverJackID) : nullptr;

    if (settings.hoverJackOnly && hovered == nullptr)
        return;

    if (! settings.transButCurJack)
    {
        if (settings.transparencyLevel != 0.0f && manager.showingCables)
            paintlayer (g, opacity);

        return;
    }

    if (opacity != 0.0f)
        paintlayer (g, opacity);

    // At full opacity the hovered jack's cables have already been painted solid above.
    if (opacity == 1.0f || hovered == nullptr)
        return;

    // The cables at the jack under the pointer stand out, even while the cables are hidden.
    auto* multiJack = hovered->GetMultiJack();

    // A closed multi-jack stands for all its jacks, so the loop below brings out each of their
    // cables. A plain jack, or one on an open platter, brings out only its own.
    if (multiJack == nullptr || multiJack->isPlatterOpen)
    {
        if (auto* cable = hovered->GetCable())
            cable->mypaint (g, 1.0f);

        return;
    }

    for (int i = 0; i < multiJack->GetNumJacks(); ++i)
        if (auto* jack = multiJack->GetJack (i))
            if (auto* cable = jack->GetCable())
                cable->mypaint (g, 1.0f);
}

//======================================================================================================================
CableMgrSignalDrawer::CableMgrSignalDrawer (CableMgr& owner) : manager (owner)
{
    setInterceptsMouseClicks (false, false);
}

void CableMgrSignalDrawer::paint (juce::Graphics& g)
{
    const auto& settings = manager.Prefs();

    if (! settings.signalAnimationOn || manager.dotImage == nullptr)
        return;

    const bool hovering = manager.hoverJackID > 0 && manager.FindJack (manager.hoverJackID) != nullptr;

    if (! hovering && settings.hoverJackOnly)
        return;

    for (const auto& cable : manager.GetCables())
    {
        if (cable->mainPath.isEmpty() || cable->jack1ID == 0 || cable->jack2ID == 0)
            continue;

        // Half the dot's width: a thickness of 8 gives 2 and a square of 4 pixels, and anything
        // below 4 still gives 2 pixels.
        const float size = std::max (cable->thickness * 0.25f, 1.0f);
        const int diameter = (int) std::nearbyint (2.0f * size);

        for (const auto& ant : cable->ants)
        {
            const juce::Rectangle<int> spot ((int) std::nearbyint (ant.position.x - size),
                                             (int) std::nearbyint (ant.position.y - size), diameter, diameter);
            manager.dotImage->drawWithin (g, spot.toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
        }
    }
}

//======================================================================================================================
DragCableDrawer::DragCableDrawer (CableMgr& owner) : manager (owner) {}

void DragCableDrawer::AddCable (const Cable& cable)
{
    cableIDs.push_back (cable.GetID());
    repaint();
}

// Only handles are kept, so a cable deleted during the drag is left out here and no dangling
// pointer remains.
std::vector<Cable*> DragCableDrawer::GetCables() const
{
    std::vector<Cable*> found;

    for (const auto handle : cableIDs)
        if (auto* cable = manager.FindCable (handle))
            found.push_back (cable);

    return found;
}

void DragCableDrawer::paint (juce::Graphics& g)
{
    for (auto* cable : GetCables())
    {
        // The plugs go first, so the cable lies over them.
        cable->paintPlugEnds (g, true, true, false);
        cable->mypaint (g, 1.0f);
    }
}
