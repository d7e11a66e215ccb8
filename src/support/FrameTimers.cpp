#include "support/FrameTimers.h"

#include "support/Threads.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace
{
// The framework's own frame rate for a display that does not tell its own.
constexpr double fallbackFramesPerSecond = 100.0;

// Often enough that frames held back while the window is dragged (each move restarts the framework's frame clock)
// delay a tick by a fraction of a second at most.
constexpr int frameCheckMs = 250;

// Frames missed before a window counts as gone, and a gap that a slow paint or a busy message thread can leave
// without it: taking the timers off the frames and back costs each of them a period.
constexpr double missedFrames = 3.0;
constexpr double longestFrameGapMs = 200.0;

// Timers up to this period keep in step with the others of theirs, at the cost of a first tick up to a period late.
constexpr int longestPeriodInStepMs = 100;

double NowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

/** When a tick that rides on frames is due, one period or more from now. Ticks of a short period are due at whole
    multiples of it on one clock, so that timers of one period (the panel's tick, the meters) tick on the same frame,
    and the window paints once for all of them rather than once for each.
*/
double FirstDueMs (double now, int periodMs)
{
    const auto due = now + periodMs;
    return periodMs <= longestPeriodInStepMs ? std::ceil (due / periodMs) * periodMs : due;
}
}

/** One check of the frames for every set of timers that rides on them, so that the idle application, whose timers all
    ride, runs one framework timer for it rather than one for each set. */
class FrameChecks final : private juce::Timer
{
public:
    /** Never freed, as a set of timers may outlive any owner of it. */
    static FrameChecks& Get()
    {
        static auto* const checks = new FrameChecks();
        return *checks;
    }

    /** Any thread, under the timers' lock. */
    void SetChecked (FrameTimers& timers, bool checked)
    {
        const std::scoped_lock held (lock);
        checked ? (void) checkedTimers.insert (&timers) : (void) checkedTimers.erase (&timers);

        if (checkedTimers.empty())
            stopTimer();
        else if (! isTimerRunning())
            startTimer (frameCheckMs);
    }

private:
    void timerCallback() override
    {
        const auto all = [this]
        {
            const std::scoped_lock held (lock);
            return std::vector (checkedTimers.begin(), checkedTimers.end());
        }();

        // A check takes no lock of these timers while it holds this one, as they take theirs before this.
        for (auto* timers : all)
            if (IsChecked (timers))
                timers->CheckFrames();
    }

    bool IsChecked (FrameTimers* timers)
    {
        const std::scoped_lock held (lock);
        return checkedTimers.contains (timers);
    }

    std::mutex lock;
    std::set<FrameTimers*> checkedTimers;
};

FrameTimers::FrameTimers (std::function<void (int)> onTick) : tick (std::move (onTick)) {}

FrameTimers::~FrameTimers()
{
    if (rider != nullptr)
        rider->removeComponentListener (this);

    frames.reset();
    FrameChecks::Get().SetChecked (*this, false);
}

void FrameTimers::RideOn (juce::Component* component)
{
    if (rider != nullptr)
        rider->removeComponentListener (this);

    frames.reset();
    rider = component;

    if (rider != nullptr)
    {
        rider->addComponentListener (this);
        frames = std::make_unique<juce::VBlankAttachment> (rider, [this] { OnFrame(); });
    }

    Rearrange();
}

void FrameTimers::Start (int timerID, int periodMs)
{
    const std::scoped_lock held (lock);
    periods[timerID] = periodMs;
    Place (timerID, periodMs, frameMs.load(), true);
    UpdateFrameCheck();
}

void FrameTimers::Stop (int timerID)
{
    const std::scoped_lock held (lock);
    periods.erase (timerID);
    riding.erase (timerID);
    stopTimer (timerID);
    UpdateFrameCheck();
}

bool FrameTimers::IsRunning (int timerID) const
{
    const std::scoped_lock held (lock);
    return periods.contains (timerID);
}

void FrameTimers::timerCallback (int timerID)
{
    tick (timerID);
}

void FrameTimers::componentParentHierarchyChanged (juce::Component&)
{
    Rearrange();
}

void FrameTimers::componentBeingDeleted (juce::Component&)
{
    RideOn (nullptr);
}

void FrameTimers::OnFrame()
{
    const auto now = NowMs();
    lastFrameMs = now;

    // Frames that come again after a pause that moved the timers off them.
    if (frameMs.load() == 0.0)
        Rearrange();
    const auto early = frameMs.load() / 2.0;

    // Most frames find nothing due, and then cost no more than this.
    if (now < firstDueMs.load (std::memory_order_relaxed) - early)
        return;

    std::vector<int> due;

    {
        const std::scoped_lock held (lock);

        for (auto& [timerID, timer] : riding)
        {
            if (now < timer.dueMs - early)
                continue;

            due.push_back (timerID);
            timer.dueMs += timer.periodMs;

            // After a stall the next tick waits a whole period, as a framework timer's does, rather than catching up.
            if (timer.dueMs < now)
                timer.dueMs = FirstDueMs (now, timer.periodMs);
        }

        UpdateFirstDue();
    }

    // A tick may free these timers, as a module's may end with the module unloaded.
    const std::weak_ptr<bool> stillHere = alive;

    for (const auto timerID : due)
    {
        // An earlier tick of this frame may have stopped it.
        if (const std::unique_lock held (lock); ! riding.contains (timerID))
            continue;

        tick (timerID);

        if (stillHere.expired())
            return;
    }
}

void FrameTimers::CheckFrames()
{
    if (NowMs() - lastFrameMs > std::max (missedFrames * frameMs.load(), longestFrameGapMs))
        Rearrange (false);
}

double FrameTimers::FrameMs() const
{
    const auto* peer = rider != nullptr ? rider->getPeer() : nullptr;

    if (peer == nullptr)
        return 0.0;

    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (peer->getBounds());
    const auto hz = display != nullptr ? juce::roundToInt (display->verticalFrequencyHz.value_or (0.0)) : 0;
    return 1000.0 / (hz != 0 ? (double) hz : fallbackFramesPerSecond);
}

void FrameTimers::Rearrange (bool framesCome)
{
    jassert (IsMessageThread());
    const auto frame = framesCome ? FrameMs() : 0.0;
    lastFrameMs = NowMs();

    const std::scoped_lock held (lock);
    frameMs = frame;

    for (const auto& [timerID, periodMs] : periods)
        Place (timerID, periodMs, frame, false);

    UpdateFrameCheck();
}

void FrameTimers::Place (int timerID, int periodMs, double frame, bool fromNow)
{
    const auto shouldRide = frame > 0.0 && periodMs >= 2.0 * frame;

    if (! fromNow && shouldRide == riding.contains (timerID))
        return;

    if (shouldRide)
    {
        riding[timerID] = { periodMs, FirstDueMs (NowMs(), periodMs) };
        stopTimer (timerID);
    }
    else
    {
        riding.erase (timerID);
        startTimer (timerID, periodMs);
    }
}

void FrameTimers::UpdateFirstDue()
{
    auto first = std::numeric_limits<double>::infinity();

    for (const auto& [timerID, timer] : riding)
        first = std::min (first, timer.dueMs);

    firstDueMs.store (first, std::memory_order_relaxed);
}

void FrameTimers::UpdateFrameCheck()
{
    UpdateFirstDue();

    if (const bool checked = ! riding.empty(); checked != frameChecked)
        FrameChecks::Get().SetChecked (*this, frameChecked = checked);
}
