#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class WindowFrames;

/** Timers with ids, as the framework's multi-timer, whose ticks come with the frames of a window while the component
    they ride on is in one. The window's frame clock wakes the message thread anyway, so a tick that comes with a frame
    wakes it for nothing more. A timer keeps its period on average: each tick comes with the first frame at most half a
    frame before it is due, and the next is due one period after that due time. Ticks of a period up to 100 ms are due
    at whole multiples of it on one clock, so that timers of one period tick on the same frames; the first of them
    comes one to two periods after the start. A timer whose period is shorter than
    two frames, and every timer while the component is in no window, runs on a framework timer of its own instead. All
    the sets of these timers in one window hear its frames through one listener, which a frame with nothing due costs
    one clock reading. A window taken off the screen without a word stops its frames: a check a few times a second, one
    for every set of these timers that rides on frames, then moves the timers off them. That check comes with the frames
    of any window of ours while there are some, and wakes the message thread of its own only while there are none.

    Ticks run on the message thread, which also destroys these timers.
*/
class FrameTimers final : private juce::MultiTimer, private juce::ComponentListener
{
public:
    explicit FrameTimers (std::function<void (int)> onTick);
    ~FrameTimers() override;

    FrameTimers (const FrameTimers&) = delete;
    FrameTimers& operator= (const FrameTimers&) = delete;

    /** Message thread. Null rides on nothing. The component must outlive these timers or be forgotten first. */
    void RideOn (juce::Component* component);

    /** Any thread. Starting a timer that runs starts it again from now. */
    void Start (int timerID, int periodMs);
    void Stop (int timerID);
    bool IsRunning (int timerID) const;

private:
    friend class FrameChecks;
    friend class WindowFrames;

    struct Riding
    {
        int periodMs = 0;
        double dueMs = 0.0;
    };

    void timerCallback (int timerID) override;
    void componentParentHierarchyChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;

    /** Message thread, from the frames of the window ridden on. */
    void OnFrame (double now);
    void CheckFrames();

    /** Message thread. Moves every timer to frames or to a framework timer, as the window it rides on allows; with
        false, as if it were in none until its frames come again. */
    void Rearrange (bool framesCome = true);

    /** Under the lock. Puts the timer on frames of that length (0 for none) when it is at least two of them long, else
        on a framework timer of its own, started from now; unless from now, one already where it belongs runs on. */
    void Place (int timerID, int periodMs, double frame, bool fromNow);

    /** Under the lock. Frames are checked only while a timer needs them; also sets the first due time. */
    void UpdateFrameCheck();

    /** Under the lock, after the timers that ride or their due times changed. */
    void UpdateFirstDue();

    /** Message thread. Joins the frames of the window that the component is in now. */
    void FollowWindow();

    /** The frame's length in milliseconds while the component is in a window, else 0. Message thread. */
    double FrameMs() const;

    const std::function<void (int)> tick;
    juce::Component* rider = nullptr;
    std::shared_ptr<WindowFrames> window; ///< Whose frames come here. Written on the message thread under the lock.
    std::atomic<double> frameMs { 0.0 };  ///< Of the window ridden on; 0 while there is none or it sends none.
    double placedMs =
        0.0; ///< When the timers last went onto frames: a frame is due after it, on the millisecond counter.
    std::vector<int> dueScratch; ///< Room for the ticks of one frame, kept between frames.

    /** The earliest due time of a timer that rides, else infinity: a frame before it has nothing to do. Written under
        the lock, read by the frames without it; a tick is due two frames after its start at the soonest. */
    std::atomic<double> firstDueMs { std::numeric_limits<double>::infinity() };
    bool frameChecked = false; ///< Under the lock: among the frame checks.

    const std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    mutable std::mutex lock;    ///< Over the two tables.
    std::map<int, int> periods; ///< Every running timer.

    /** One bit for each running timer whose id is below 64, written under the lock with the table, so that the question
        whether one runs, which meters ask at every value, takes no lock. */
    std::atomic<juce::uint64> runningBits { 0 };
    static constexpr int bitIDs = 64;
    std::map<int, Riding> riding; ///< The running timers that come with frames.
};
