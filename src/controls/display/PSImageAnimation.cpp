/*
 * Steps a picture through its frames on a timer. StartAnimation and Animate start the timer, and a
 * tick goes through timerCallback to Step, which moves the frame by the mode and wraps, turns or
 * stops at an end. The place is held twice, as the whole frame and as a float that gathers
 * fractional steps, and JumpTo brings the two together.
 */
#include "controls/display/PSImage.h"

int PSImage::GetNumberOfFrames() const
{
    if (! strip.isOn)
        return (int) frames.size();

    if (strip.numCells > 0)
        return strip.numCells;

    // A strip without a given cell count is measured: 650 pixels in cells of 64 make 10 frames,
    // the rest being dropped. A cell width of 0 must not reach the division.
    return frames.empty() || strip.cellWidth <= 0 ? 0 : frames.front().picture.GetWidth() / strip.cellWidth;
}

void PSImage::JumpTo (int frame)
{
    currentFrame = frame;
    position = (float) frame;
}

void PSImage::SetCurrentFrame (int frame)
{
    const int limit = currentTheme != nullptr ? (int) currentTheme->size() : GetNumberOfFrames();
    // With 10 frames, 12 becomes 9 and -3 becomes 0. While the count is still 0, only the lower
    // limit holds.
    JumpTo (std::max (0, limit > 0 ? std::min (frame, limit - 1) : frame));
    thread_safe_repaint();
}

void PSImage::SetGetFrameCallback (FrameCallback callback, void* context)
{
    frameCallback = callback;
    frameCallbackContext = context;
}

void PSImage::SetAnimationSpeed (int newPeriodMs, bool applyNow)
{
    step.reset();
    periodMs = newPeriodMs;
    // A running timer finishes its old interval first, and timerCallback then takes up the new
    // one.
    periodIsPending = ! applyNow;

    if (applyNow)
        startTimer (periodMs);
}

void PSImage::SetAnimationSpeed (int newPeriodMs, float framesPerTick, bool applyNow)
{
    SetAnimationSpeed (newPeriodMs, applyNow);
    // Set after the call above, which clears it.
    step = framesPerTick;
    JumpTo (currentFrame);

    if (! isTimerRunning())
        startTimer (periodMs);
}

void PSImage::Animate (bool shouldLoop)
{
    loop = shouldLoop;
    startTimer (periodMs);
    thread_safe_repaint();
}

void PSImage::StartAnimation (AnimationMode newMode, bool shouldLoop, int runPeriodMs, int startFrame)
{
    const int last = std::max (GetNumberOfFrames() - 1, 0);
    const bool fromTheEnd = newMode == AnimationMode::backward || newMode == AnimationMode::pingPongToFirst;

    mode = newMode;
    loop = shouldLoop;
    direction = fromTheEnd ? -1 : 1;
    // A negative start frame means the end that the mode starts from.
    JumpTo (startFrame >= 0 ? std::min (startFrame, last) : fromTheEnd ? last : 0);
    startTimer (runPeriodMs);
    thread_safe_repaint();
}

void PSImage::timerCallback()
{
    if (std::exchange (periodIsPending, false))
    {
        JumpTo (currentFrame);
        startTimer (periodMs);
    }

    if (const int count = GetNumberOfFrames(); count > 0)
    {
        Step (count);
    }
    else
    {
        JumpTo (0);
        EndCycle();
    }

    thread_safe_repaint();
}

void PSImage::Advance (int by)
{
    // The frame callback may have answered any number at all.
    constexpr int farthest = std::numeric_limits<int>::max() - 1;

    // With a step of 0.4 the position runs 0.4, 0.8, 1.2, 1.6, and the frames 0, 1, 1, 2.
    if (step)
        currentFrame = juce::roundToInt (position += (float) by * *step);
    else
        currentFrame = std::clamp (currentFrame, -farthest, farthest) + by;
}

void PSImage::EndCycle()
{
    if (! loop)
        stopTimer();
}

void PSImage::Step (int count)
{
    const int last = count - 1;

    switch (mode)
    {
        case AnimationMode::forward:
            Advance (1);

            if (currentFrame > last)
            {
                // A long step keeps its overshoot when looping: frame 11 of 10 becomes 1.
                JumpTo (loop ? currentFrame % count : last);
                EndCycle();
            }

            break;

        case AnimationMode::backward:
            Advance (-1);

            if (currentFrame < 0)
            {
                JumpTo (loop ? last : 0);
                EndCycle();
            }

            break;

        case AnimationMode::pingPongToFirst:
        case AnimationMode::pingPongToLast: Bounce (last); break;
    }
}

void PSImage::Bounce (int last)
{
    const bool endsAtLast = mode == AnimationMode::pingPongToLast;
    Advance (endsAtLast ? direction : -direction);

    if (currentFrame >= 0 && currentFrame <= last)
        return;

    // Only one of the two ends completes a cycle, and the other just turns the direction. The
    // clamp shows an end frame twice when going by whole frames: 2, 3, 3, 2 with four frames.
    const bool endsCycle = (currentFrame > last) == endsAtLast;
    JumpTo (std::clamp (currentFrame, 0, last));

    if (endsCycle)
        EndCycle();

    // One that has stopped on the first frame keeps its direction.
    if (loop || endsAtLast || ! endsCycle)
        direction = -direction;
}
