#include "gui/CollectionImporter.h"

#include "presets/PresetDB.h"
#include "support/ZipArchive.h"

CollectionImporter::CollectionImporter (PresetDB& db) : juce::Thread ("Collection Import"), database (db) {}

CollectionImporter::~CollectionImporter()
{
    *alive = false;
    signalThreadShouldExit();
    notify();

    // The import looks for the request between entries and within long ones; without a time limit, after which the
    // framework would kill the thread in the middle of a file.
    stopThread (-1);
}

void CollectionImporter::Import (const juce::File& archive, const juce::String& name, Answer answer)
{
    RunAfterImports (
        [this, archive, name]
        {
            const ZipArchive zip (archive);
            return database.ImportCollection (zip, name, false);
        },
        std::move (answer));
}

void CollectionImporter::RunAfterImports (std::function<bool()> work, Answer answer)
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

void CollectionImporter::run()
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

        const bool imported = job->work();

        juce::MessageManager::callAsync (
            [this, flag = alive, answer = std::move (job->answer), imported]
            {
                if (! *flag)
                    return;

                --numUnanswered;
                answer (imported);
            });
    }
}
