#include "support/FileWriter.h"

#include <juce_events/juce_events.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
struct Job
{
    juce::File target;
    juce::MemoryBlock bytes;
    FileAccess access;
    MissingFolder missing;
    const void* owner;
    FileWriter::OnFailure undo, tell;
    FileWriter::OnLanded landed;
};

struct Failure
{
    const void* owner;
    FileWriter::OnFailure onFailure;
    juce::String error;
};

class Writer
{
public:
    // Never destroyed, so that a write given while the process ends, from a destructor that runs after the thread
    // stopped, still finds it; the stopper drains the line and ends the thread then.
    static Writer& Get()
    {
        static auto* writer = new Writer;
        static const Stopper stopper { *writer };
        return *writer;
    }

    void Replace (Job job)
    {
        std::unique_lock scope (lock);

        // The thread has written all that was given before and is gone: at once, one after the other.
        if (stopped)
        {
            WriteHere (scope, std::make_shared<const Job> (std::move (job)));
            return;
        }

        // A write that has not begun is only ever overwritten by this one: this one takes its place in the line.
        if (auto* waiting = Find (job.target))
            *waiting = std::move (job);
        else
            line.push_back (std::move (job));

        if (! thread.joinable())
            thread = std::thread ([this] { Run(); });

        scope.unlock();
        changed.notify_all();
    }

    bool WriteNow (const juce::File& target)
    {
        std::shared_ptr<const Job> job;

        {
            // One that has begun lands first, so that it never overwrites this newer content.
            std::unique_lock scope (lock);
            changed.wait (scope, [&] { return ! IsWriting (target); });
            const auto found =
                std::find_if (line.begin(), line.end(), [&] (const Job& waiting) { return waiting.target == target; });

            if (found == line.end())
                return false;

            job = std::make_shared<const Job> (std::move (*found));
            line.erase (found);
            WriteHere (scope, job);
        }

        return true;
    }

    std::optional<juce::MemoryBlock> Pending (const juce::File& target)
    {
        const std::scoped_lock scope (lock);

        if (const auto* waiting = Find (target))
            return waiting->bytes;

        if (current != nullptr && current->target == target)
            return current->bytes;

        for (const auto& job : writingNow)
            if (job->target == target)
                return job->bytes;

        return std::nullopt;
    }

    void WaitUntil (const std::function<bool (const Job&)>& matches)
    {
        const auto isDone = [&]
        {
            return (current == nullptr || ! matches (*current))
                   && std::none_of (line.begin(), line.end(), [&] (const Job& job) { return matches (job); })
                   && std::none_of (writingNow.begin(), writingNow.end(),
                                    [&] (const auto& job) { return matches (*job); });
        };

        std::unique_lock scope (lock);
        changed.wait (scope, isDone);
    }

    /** Runs the failures of the owner, or of every owner for none, on the calling thread. */
    void Tell (const void* owner)
    {
        std::vector<Failure> told;

        {
            const std::scoped_lock scope (lock);

            for (auto failure = failures.begin(); failure != failures.end();)
            {
                if (owner == nullptr || failure->owner == owner)
                {
                    told.push_back (std::move (*failure));
                    failure = failures.erase (failure);
                }
                else
                {
                    ++failure;
                }
            }
        }

        for (const auto& failure : told)
            if (failure.onFailure)
                failure.onFailure (failure.error);
    }

private:
    /** At the process's end: whatever still waits is written before the thread stops. */
    struct Stopper
    {
        Writer& writer;

        ~Stopper()
        {
            {
                const std::scoped_lock scope (writer.lock);
                writer.stopping = true;

                if (! writer.thread.joinable())
                    writer.stopped = true;
            }

            writer.changed.notify_all();

            if (writer.thread.joinable())
                writer.thread.join();

            // The message loop that a failure is handed to has ended by now, and its owner never finished: it is told
            // here, as a write given after this one would be.
            writer.Tell (nullptr);
        }
    };

    Writer() = default;

    /** Under the lock. */
    bool IsWritingNow (const juce::File& target) const
    {
        return std::any_of (writingNow.begin(), writingNow.end(),
                            [&] (const auto& job) { return job->target == target; });
    }

    /** Under the lock. */
    bool IsWriting (const juce::File& target) const
    {
        return (current != nullptr && current->target == target) || IsWritingNow (target);
    }

    /** Writes the job on the calling thread once a write of its file that has begun is done; until it is done it
        counts as begun. Given the lock held, and leaves it unlocked. */
    void WriteHere (std::unique_lock<std::mutex>& scope, const std::shared_ptr<const Job>& job)
    {
        changed.wait (scope, [&] { return ! IsWriting (job->target); });
        writingNow.push_back (job);
        scope.unlock();

        {
            const std::scoped_lock writing (directLock);
            Write (*job);
        }

        scope.lock();
        std::erase (writingNow, job);
        scope.unlock();
        changed.notify_all();
    }

    Job* Find (const juce::File& target)
    {
        const auto found =
            std::find_if (line.begin(), line.end(), [&] (const Job& job) { return job.target == target; });
        return found != line.end() ? &*found : nullptr;
    }

    void Run()
    {
        for (std::unique_lock scope (lock);;)
        {
            // A file that another thread writes now waits for it, and so do the files behind it, to keep their order.
            changed.wait (scope, [this] { return line.empty() ? stopping : ! IsWritingNow (line.front().target); });

            // Under the same lock as the test in Replace, so that nothing given from now on waits for a thread
            // that is gone.
            if (line.empty())
            {
                stopped = true;
                changed.notify_all();
                return;
            }

            current = std::make_shared<Job> (std::move (line.front()));
            line.pop_front();
            const auto job = current;

            scope.unlock();
            const auto result = ReplaceFile (job->target, job->bytes, job->access, job->missing);

            // While the write still waits to whoever asks: the owner's record is right again before it counts as done.
            if (result.failed() && job->undo)
                job->undo (result.getErrorMessage());
            else if (result.wasOk() && job->landed)
                job->landed();

            scope.lock();
            current = nullptr;

            if (result.failed())
            {
                failures.push_back ({ job->owner, job->tell, result.getErrorMessage() });
                juce::MessageManager::callAsync ([] { Writer::Get().Tell (nullptr); });
            }

            changed.notify_all();
        }
    }

    static void Write (const Job& job)
    {
        const auto result = ReplaceFile (job.target, job.bytes, job.access, job.missing);

        if (result.wasOk() && job.landed)
            job.landed();

        if (result.failed())
            for (const auto& told : { job.undo, job.tell })
                if (told)
                    told (result.getErrorMessage());
    }

    std::mutex lock;
    std::condition_variable changed;
    std::deque<Job> line;
    std::shared_ptr<const Job> current;
    std::vector<std::shared_ptr<const Job>> writingNow; ///< Made at once on the threads that asked for them.
    std::vector<Failure> failures;
    bool stopping = false, stopped = false;
    std::thread thread;
    std::mutex directLock;
};
}

namespace FileWriter
{
void Replace (const juce::File& target, juce::MemoryBlock bytes, FileAccess access, const void* owner, OnFailure undo,
              OnFailure tell, MissingFolder missing, OnLanded landed)
{
    Writer::Get().Replace (
        { target, std::move (bytes), access, missing, owner, std::move (undo), std::move (tell), std::move (landed) });
}

bool WriteNow (const juce::File& target)
{
    return Writer::Get().WriteNow (target);
}

std::optional<juce::MemoryBlock> Pending (const juce::File& target)
{
    return Writer::Get().Pending (target);
}

void WaitUntilWritten (const juce::File& target)
{
    Writer::Get().WaitUntil ([&] (const Job& job) { return job.target == target; });
}

void Finish (const void* owner)
{
    Writer::Get().WaitUntil ([&] (const Job& job) { return job.owner == owner; });
    Writer::Get().Tell (owner);
}

void WaitForAll()
{
    Writer::Get().WaitUntil ([] (const Job&) { return true; });
}
}
