#pragma once

#include <juce_events/juce_events.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

/** Runs work on a thread of its own, one piece after the other in the order asked, and gives each piece's result to
    its answer on the message thread.

    Deleting it asks the running piece to stop, through the thread's exit request that the work looks for, and waits
    for it; pieces that had not begun are dropped, and no answer comes after it is gone. Message thread.
*/
template <typename Result>
class AnsweredWork final : private juce::Thread
{
public:
    using Work = std::function<Result()>;
    using Answer = std::function<void (const Result&)>;

    explicit AnsweredWork (const juce::String& threadName) : juce::Thread (threadName) {}

    ~AnsweredWork() override
    {
        *alive = false;
        signalThreadShouldExit();
        notify();

        // Without a time limit, after which the framework would kill the thread in the middle of its work.
        stopThread (-1);
    }

    void Run (Work work, Answer answer)
    {
        ++numUnanswered;

        {
            const juce::ScopedLock locked (lock);
            jobs.push_back ({ std::move (work), std::move (answer) });
        }

        if (! isThreadRunning())
            startThread();

        notify();
    }

    /** True from a Run until its answer has been given. */
    bool IsBusy() const { return numUnanswered > 0; }

private:
    struct Job
    {
        Work work;
        Answer answer;
    };

    void run() override
    {
        while (! threadShouldExit())
        {
            std::optional<Job> job;

            {
                const juce::ScopedLock locked (lock);

                if (! jobs.empty())
                {
                    job = std::move (jobs.front());
                    jobs.pop_front();
                }
            }

            if (! job)
            {
                wait (-1);
                continue;
            }

            auto result = job->work();

            if (threadShouldExit())
                return;

            juce::MessageManager::callAsync (
                [this, flag = alive, answer = std::move (job->answer), result = std::move (result)]
                {
                    if (! *flag)
                        return;

                    --numUnanswered;
                    answer (result);
                });
        }
    }

    juce::CriticalSection lock;
    std::deque<Job> jobs; ///< Guarded by the lock.
    int numUnanswered = 0;
    const std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (AnsweredWork)
};
