/*
 * Opens a multi-jack into a ring of its jacks and closes it again. AnimateToPlatter, RefitPlatter
 * and AnimateToNormal record a start rectangle, a target and a start time; ContinueAnimation turns
 * the time passed into the current rectangle, has LayOutJacks place the jacks in it, and ends the
 * movement. The animation rectangles are in the cable manager's coordinates, while normalBounds
 * and the component's own bounds are in its parent's, so ToManager and FromManager convert between
 * them. isPlatterOpen tells ContinueAnimation which way it is going.
 */
#include "cables/PSMultiJack.h"

#include "cables/CableMgr.h"
#include "cables/PSJack.h"

namespace
{
constexpr float twoPi = 6.2831855f;
constexpr float quarterTurn = 1.5707964f;
constexpr float circleSpacing = 1.5f;
// From this many jacks on, PlatterTarget checks whether the ring needs more room than one jack's
// size on each side.
constexpr int spacedFrom = 7;
constexpr float farthestChoice = 2000000.0f;

juce::int64 NowMs()
{
    return juce::Time::currentTimeMillis();
}

/** Where the far end of a cable stands, in the manager's coordinates. A jack in a multi-jack stands at that
    multi-jack's origin, where all its jacks sit while it is closed; so an open platter does not chase the jacks of
    another open one. A jack on its own stands at its centre. */
juce::Point<int> FarPointOf (const CableMgr& manager, const PSJack& jack)
{
    if (auto* holder = jack.GetMultiJack())
        return manager.getLocalPoint (holder, juce::Point (jack.getWidth() / 2, jack.getHeight() / 2));

    return manager.CentreOf (jack, false).toInt();
}

// A jack still waiting for a slot. The angle is the direction of the cable's far end, clockwise
// from straight up, in the range 0 to twoPi; it stays 0 for a jack that is not connected.
struct Entry
{
    PSJack* jack;
    float angle;
    bool connected;
    juce::Point<int> farPoint;
};
}

// Only moves the rectangle by the parent's origin; the size stays. Without a manager or a parent
// it comes back unchanged.
juce::Rectangle<int> PSMultiJack::ToManager (juce::Rectangle<int> inParent) const
{
    auto* manager = GetCableMgr();
    auto* parent = getParentComponent();

    if (manager == nullptr || parent == nullptr)
        return inParent;

    return inParent + manager->getLocalPoint (parent, juce::Point<int>());
}

juce::Rectangle<int> PSMultiJack::FromManager (juce::Rectangle<int> inManager) const
{
    auto* manager = GetCableMgr();
    auto* parent = getParentComponent();

    if (manager == nullptr || parent == nullptr)
        return inManager;

    return inManager - manager->getLocalPoint (parent, juce::Point<int>());
}

juce::Rectangle<int> PSMultiJack::PlatterTarget() const
{
    auto* manager = GetCableMgr();

    // From the closed bounds, not the current ones: a platter opened again while open or closing keeps its size.
    auto target = ToManager (normalBounds);

    if (auto* first = GetJack (0))
    {
        const int jw = first->getWidth(), jh = first->getHeight();
        target = { target.getX() - jw, target.getY() - jh, std::max (0, target.getWidth() + 2 * jw),
                   std::max (0, target.getHeight() + 2 * jh) };

        if ((int) jacks.size() >= spacedFrom)
        {
            // The ring's circumference is one and a half jack widths per jack. With 12 jacks of
            // width 20 that is 360, so the radius is about 57.3 and the ring 114.6 across. A
            // target 80 wide is then 34 short, and grows by 17 on each side to 114.
            const float radius = (float) jw * circleSpacing * (float) jacks.size() / twoPi;

            if (2.0f * radius > (float) target.getWidth())
            {
                const int over = (int) (2.0f * radius - (float) target.getWidth());

                if (over >= 2)
                {
                    const int half = over / 2;
                    target = { target.getX() - half, target.getY() - half, std::max (0, target.getWidth() + 2 * half),
                               std::max (0, target.getHeight() + 2 * half) };
                }
            }
        }
    }

    if (manager == nullptr)
        return target;

    // Moves the platter back inside the manager without changing its size, so the ring keeps its
    // spacing near an edge.
    if (target.getX() < 0)
        target.setX (0);
    else if (target.getRight() > manager->getWidth())
        target.setX (manager->getWidth() - target.getWidth());

    if (target.getY() < 0)
        target.setY (0);
    else if (target.getBottom() > manager->getHeight())
        target.setY (manager->getHeight() - target.getHeight());

    return target;
}

void PSMultiJack::AnimateToPlatter (bool byTouch)
{
    if (GetCableMgr() == nullptr)
        return;

    stopTimer (hoverDelayTimer);
    isPlatterOpen = true;
    isAnimating = true;
    animStartBounds = ToManager (normalBounds);
    // Raises the platter above its siblings without taking the keyboard focus.
    toFront (false);
    animTargetBounds = PlatterTarget();
    animStartTimeMs = NowMs();

    for (auto& jack : jacks)
        if (jack != nullptr)
            jack->setVisible (true);

    startTimer (animationTimer, frameMs);
    startTimer (closeCheckTimer, byTouch ? touchCloseCheckMs : closeCheckMs);
    // Shows the first step at once instead of waiting for the timer. With animations switched off
    // this call already finishes the opening.
    ContinueAnimation();
}

void PSMultiJack::RefitPlatter()
{
    if (! isPlatterOpen || GetCableMgr() == nullptr)
        return;

    // From where it stands, at the next frame: this runs inside the module's call that made or took the jack, while
    // a cable may be half plugged in.
    isAnimating = true;
    animStartBounds = ToManager (getBounds());
    animTargetBounds = PlatterTarget();
    animStartTimeMs = NowMs();
    startTimer (animationTimer, frameMs);
}

void PSMultiJack::AnimateToNormal()
{
    stopTimer (closeCheckTimer);
    stopTimer (hoverDelayTimer);
    isAnimating = true;
    isHovered = false;
    // Must be cleared before ContinueAnimation, which otherwise would neither aim at the closed
    // bounds nor hide the jacks at the end.
    isPlatterOpen = false;
    // Starts from the current bounds, so closing a platter that is still opening does not make it
    // jump to full size first.
    animStartBounds = ToManager (getBounds());
    animTargetBounds = ToManager (normalBounds);
    animStartTimeMs = NowMs();
    startTimer (animationTimer, frameMs);
    ContinueAnimation();
}

void PSMultiJack::ContinueAnimation()
{
    auto* manager = GetCableMgr();
    const bool animated = manager == nullptr || manager->Prefs().doJackPlatterAnimations;
    // With animations off, or without a manager, the elapsed time is set just past the end, so t
    // is 1 and the target is reached in this one call.
    const auto elapsed = animated ? NowMs() - animStartTimeMs : (juce::int64) animationMs + 1;
    const float t = elapsed <= animationMs ? (float) elapsed / (float) animationMs : 1.0f;

    // Worked out anew at each step of closing, because the parent may have moved within the
    // manager since the animation began.
    if (! isPlatterOpen)
        animTargetBounds = ToManager (normalBounds);

    auto bounds = animTargetBounds;

    if (t < 1.0f)
    {
        // Truncates the distance covered, not the result: from 10 to 20 at t = 0.25 gives 10 + 2 =
        // 12. The exact target is used once t reaches 1, so rounding leaves no remainder.
        const auto step = [t] (int start, int end) { return start - (int) ((float) (start - end) * t); };
        bounds = { step (animStartBounds.getX(), animTargetBounds.getX()),
                   step (animStartBounds.getY(), animTargetBounds.getY()),
                   step (animStartBounds.getWidth(), animTargetBounds.getWidth()),
                   step (animStartBounds.getHeight(), animTargetBounds.getHeight()) };
    }

    // The rectangles are the manager's; a multi-jack inside a container has other coordinates.
    setBounds (FromManager (bounds));

    // Comes after setBounds, because LayOutJacks converts points through this component's
    // position.
    if (! jacks.empty())
        LayOutJacks (bounds);

    if (t >= 1.0f)
    {
        if (! isPlatterOpen)
            for (auto& jack : jacks)
                if (jack != nullptr)
                    jack->setVisible (false);

        isAnimating = false;
        stopTimer (animationTimer);

        if (! isPlatterOpen)
        {
            setBounds (normalBounds);

            // Closed jacks all sit at the origin, which FarPointOf relies on. The cables are
            // updated after the move, since LayOutJacks had left the jacks on a ring.
            for (auto& jack : jacks)
                if (jack != nullptr)
                    jack->setTopLeftPosition (0, 0);

            UpdateAttachedCables();
        }
    }
}

// Hands out evenly spaced slots on a ring, each to the connected jack with the nearest far end in
// roughly that direction, so that cables cross less. Only the size of bounds is used; positions
// are local to this component.
void PSMultiJack::LayOutJacks (juce::Rectangle<int> bounds)
{
    auto* manager = GetCableMgr();

    if (manager == nullptr)
        return;

    std::vector<Entry> entries;
    const auto centre = manager->getLocalPoint (this, getLocalBounds().getCentre());

    for (auto& jack : jacks)
    {
        if (jack == nullptr)
            continue;

        Entry entry { jack, 0.0f, false, {} };

        if (auto* cable = jack->GetCable())
        {
            auto* other = cable->jack1ID == jack->GetID() ? cable->getJack2() : cable->getJack1();

            if (other != nullptr)
            {
                entry.connected = true;
                entry.farPoint = FarPointOf (*manager, *other);
                // The quarter turn makes straight up 0. A far end directly to the right gives pi
                // from atan2 and so a quarter turn, which is the angle of slot 0.
                float angle = std::atan2 ((float) (centre.y - entry.farPoint.y), (float) (centre.x - entry.farPoint.x))
                              - quarterTurn;

                if (angle < 0.0f)
                    angle += twoPi;

                entry.angle = std::fmod (angle, twoPi);
            }
        }

        // Keeps the entries sorted by angle; jacks with equal angles stay in the order of the
        // jacks list.
        const auto place = std::upper_bound (entries.begin(), entries.end(), entry.angle,
                                             [] (float angle, const Entry& other) { return angle < other.angle; });
        entries.insert (place, entry);
    }

    if (entries.empty())
        return;

    const int count = (int) entries.size();
    const float step = twoPi / (float) count;
    const int jackWidth = GetJack (0) != nullptr ? GetJack (0)->getWidth() : entries.front().jack->getWidth();
    // Leaves half a jack at the rim. With bounds 120 wide and jacks of 20 the radius is 50 and cx
    // is 50, so slot 0 has its left edge at 100 and ends exactly at 120.
    int radius = bounds.getWidth() / 2 - jackWidth / 2;

    if (radius < 2)
        radius = 1;

    const int cx = bounds.getWidth() / 2 - jackWidth / 2;
    const int cy = bounds.getHeight() / 2 - jackWidth / 2;

    for (int slot = 0; slot < count; ++slot)
    {
        const float a = (float) slot * step + quarterTurn;
        const juce::Point<int> position (cx + (int) (std::sin (a) * (float) radius),
                                         cy - (int) (std::cos (a) * (float) radius));
        const auto inManager = manager->getLocalPoint (this, position);

        auto chosen = entries.end();
        float nearest = farthestChoice;

        for (auto it = entries.begin(); it != entries.end(); ++it)
        {
            // Only far ends less than one slot step away from the slot's angle compete for it.
            if (! it->connected || std::abs (it->angle - a) >= step)
                continue;

            const auto gap =
                (float) std::hypot ((double) (it->farPoint.x - inManager.x), (double) (it->farPoint.y - inManager.y));

            if (gap < nearest)
            {
                nearest = gap;
                chosen = it;
            }
        }

        // With no suitable cable the slot goes to the first unconnected jack, and failing that to
        // the remaining entry with the smallest angle. There are as many slots as entries and each
        // slot removes one, so an entry is always left here.
        if (chosen == entries.end())
            chosen = std::find_if (entries.begin(), entries.end(), [] (const Entry& e) { return ! e.connected; });

        if (chosen == entries.end())
            chosen = entries.begin();

        auto* jack = chosen->jack;
        entries.erase (chosen);
        jack->setTopLeftPosition (position);

        if (isPlatterOpen)
            jack->setVisible (true);

        if (auto* cable = jack->GetCable())
        {
            cable->Update (true, false);
            cable->UpdateAnimation (true);
        }
    }
}
