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
    ride, runs one framework timer for it rather than one for each set. While any window of ours sends frames the checks
    come with them, and each holds the framework timer back: it wakes the message thread only once frames stop
    everywhere, as while a window is dragged.
*/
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

    /** Message thread, at a frame of any window. */
    void OnFrame (double now)
    {
        if (now - lastCheckMs < frameCheckMs / 2.0)
            return;

        {
            const std::scoped_lock held (lock);

            if (checkedTimers.empty())
                return;

            // From within the frame's own round of the framework's timers, which wakes nobody more.
            startTimer (frameCheckMs);
        }

        Check (now);
    }

private:
    void timerCallback() override { Check (NowMs()); }

    void Check (double now)
    {
        lastCheckMs = now;

        // Kept between checks, which then allocate nothing; taken rather than shared all the same.
        auto all = std::move (scratch);

        {
            const std::scoped_lock held (lock);
            all.assign (checkedTimers.begin(), checkedTimers.end());
        }

        // A check takes no lock of these timers while it holds this one, as they take theirs before this.
        for (auto* timers : all)
            if (IsChecked (timers))
                timers->CheckFrames();

        scratch = std::move (all);
    }

    bool IsChecked (FrameTimers* timers)
    {
        const std::scoped_lock held (lock);
        return checkedTimers.contains (timers);
    }

    std::mutex lock;
    std::set<FrameTimers*> checkedTimers;
    std::vector<FrameTimers*> scratch; ///< Message thread: room for the sets checked, kept between checks.
    double lastCheckMs = 0.0;          ///< Message thread.
};

/** The frames of one window, heard once for every set of timers whose component is in it: a frame before any of them
    is due costs one clock reading and one comparison, however many sets there are.
*/
class WindowFrames final : public std::enable_shared_from_this<WindowFrames>, private juce::ComponentListener
{
public:
    /** Message thread. The one for this window, made when none is. */
    static std::shared_ptr<WindowFrames> For (juce::Component& topLevel)
    {
        auto& found = All()[&topLevel];

        if (auto frames = found.lock())
            return frames;

        const std::shared_ptr<WindowFrames> made (new WindowFrames (topLevel));
        found = made;
        return made;
    }

    ~WindowFrames() override { Forget(); }

    WindowFrames (const WindowFrames&) = delete;
    WindowFrames& operator= (const WindowFrames&) = delete;

    /** The window, or null once it was deleted. Message thread. */
    juce::Component* Window() const { return window; }

    /** Message thread. */
    void Join (FrameTimers& timers, double frame)
    {
        members.push_back (&timers);
        Framed (frame);
    }

    void Leave (FrameTimers& timers) { std::erase (members, &timers); }

    /** Message thread: the frames' length for its timers, whose ticks may come half of it early. */
    void Framed (double frame) { halfFrameMs = std::max (halfFrameMs, frame / 2.0); }

    /** Message thread: a set of timers that was moved off the frames goes back onto them at the next one. */
    void MissedFrames() { anyMissed = true; }

    /** Any thread: a set of timers has one due then. */
    void Expect (double dueMs) noexcept
    {
        for (auto first = firstDueMs.load(); dueMs < first && ! firstDueMs.compare_exchange_weak (first, dueMs);)
        {
        }
    }

    /** When the last frame came, on the millisecond counter. Message thread. */
    double LastFrameMs() const { return lastFrameMs; }

private:
    explicit WindowFrames (juce::Component& topLevel) : window (&topLevel)
    {
        window->addComponentListener (this);
        frames = std::make_unique<juce::VBlankAttachment> (window, [this] { OnFrame(); });
    }

    static std::map<juce::Component*, std::weak_ptr<WindowFrames>>& All()
    {
        static auto* const all = new std::map<juce::Component*, std::weak_ptr<WindowFrames>>();
        return *all;
    }

    void componentBeingDeleted (juce::Component&) override { Forget(); }

    void Forget()
    {
        if (window == nullptr)
            return;

        frames.reset();
        window->removeComponentListener (this);
        All().erase (window);
        window = nullptr;
    }

    bool IsMember (const FrameTimers* timers) const
    {
        return std::find (members.begin(), members.end(), timers) != members.end();
    }

    void OnFrame()
    {
        const auto now = NowMs();
        lastFrameMs = now;
        FrameChecks::Get().OnFrame (now);

        // Most frames find nothing due, and then cost no more than this.
        if (! anyMissed && now < firstDueMs.load (std::memory_order_relaxed) - halfFrameMs)
            return;

        // A tick may free every set of timers here, and with them this.
        const auto keep = shared_from_this();
        auto sets = std::move (scratch);
        sets.assign (members.begin(), members.end());

        // Frames that come again after a pause that moved the timers off them.
        if (std::exchange (anyMissed, false))
            for (auto* timers : sets)
                if (IsMember (timers) && timers->frameMs.load() == 0.0)
                    timers->Rearrange();

        // Each set tells its next due time as it ticks; those that found nothing due tell theirs here.
        firstDueMs = std::numeric_limits<double>::infinity();

        for (auto* timers : sets)
            if (IsMember (timers))
                timers->OnFrame (now);

        for (auto* timers : members)
            Expect (timers->firstDueMs.load());

        scratch = std::move (sets);
    }

    juce::Component* window;
    std::unique_ptr<juce::VBlankAttachment> frames;
    std::vector<FrameTimers*> members; ///< Message thread.
    std::vector<FrameTimers*> scratch; ///< Room for the members at a frame, kept between frames.

    /** No set of timers here has one due before it, nor half a frame before it; earlier is harmless. */
    std::atomic<double> firstDueMs { std::numeric_limits<double>::infinity() };
    double halfFrameMs = 0.0;
    double lastFrameMs = 0.0;
    bool anyMissed = false;
};

FrameTimers::FrameTimers (std::function<void (int)> onTick) : tick (std::move (onTick)) {}

FrameTimers::~FrameTimers()
{
    if (rider != nullptr)
        rider->removeComponentListener (this);

    if (window != nullptr)
        window->Leave (*this);

    FrameChecks::Get().SetChecked (*this, false);
}

void FrameTimers::RideOn (juce::Component* component)
{
    if (rider != nullptr)
        rider->removeComponentListener (this);

    rider = component;

    if (rider != nullptr)
        rider->addComponentListener (this);

    Rearrange();
}

void FrameTimers::Start (int timerID, int periodMs)
{
    const std::scoped_lock held (lock);
    periods[timerID] = periodMs;

    if (timerID >= 0 && timerID < bitIDs)
        runningBits.fetch_or (juce::uint64 { 1 } << timerID);

    Place (timerID, periodMs, frameMs.load(), true);
    UpdateFrameCheck();
}

void FrameTimers::Stop (int timerID)
{
    const std::scoped_lock held (lock);
    periods.erase (timerID);

    if (timerID >= 0 && timerID < bitIDs)
        runningBits.fetch_and (~(juce::uint64 { 1 } << timerID));

    riding.erase (timerID);
    stopTimer (timerID);
    UpdateFrameCheck();
}

bool FrameTimers::IsRunning (int timerID) const
{
    if (timerID >= 0 && timerID < bitIDs)
        return (runningBits.load() >> timerID) & 1;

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

void FrameTimers::OnFrame (double now)
{
    const auto early = frameMs.load() / 2.0;

    if (now < firstDueMs.load (std::memory_order_relaxed) - early)
        return;

    // Taken rather than shared, as a tick that runs a modal loop may see frames of its own.
    auto due = std::move (dueScratch);
    due.clear();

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

    dueScratch = std::move (due);
}

void FrameTimers::CheckFrames()
{
    const auto lastFrame = std::max (placedMs, window != nullptr ? window->LastFrameMs() : 0.0);

    if (NowMs() - lastFrame > std::max (missedFrames * frameMs.load(), longestFrameGapMs))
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

void FrameTimers::FollowWindow()
{
    auto* topLevel = rider != nullptr ? rider->getTopLevelComponent() : nullptr;

    // A window deleted under the timers is left as well, for the one they are in now or for none.
    if (window == nullptr ? topLevel == nullptr : topLevel != nullptr && window->Window() == topLevel)
        return;

    auto next = topLevel != nullptr ? WindowFrames::For (*topLevel) : nullptr;

    if (window != nullptr)
        window->Leave (*this);

    if (next != nullptr)
        next->Join (*this, 0.0);

    {
        const std::scoped_lock held (lock);
        std::swap (window, next);
    }

    // The window left is let go of outside the lock.
}

void FrameTimers::Rearrange (bool framesCome)
{
    jassert (IsMessageThread());
    FollowWindow();
    const auto frame = framesCome ? FrameMs() : 0.0;
    placedMs = NowMs();

    if (window != nullptr)
        framesCome ? window->Framed (frame) : window->MissedFrames();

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

    // In full order, as the window's frame reads it again after it started its own earliest due time afresh: a start
    // on another thread just before that must not go unseen.
    firstDueMs.store (first);

    if (window != nullptr && first != std::numeric_limits<double>::infinity())
        window->Expect (first);
}

void FrameTimers::UpdateFrameCheck()
{
    UpdateFirstDue();

    if (const bool checked = ! riding.empty(); checked != frameChecked)
        FrameChecks::Get().SetChecked (*this, frameChecked = checked);
}
