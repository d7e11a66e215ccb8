#pragma once

#include "support/AnsweredWork.h"

class PresetDB;

/** Imports dropped collections into the user's presets on a thread of its own, one after the other in the order they
    were asked for, so that the window keeps answering while thousands of presets are written.

    Each import's answer comes back on the message thread. Deleting it asks the running import to stop, which leaves
    every preset wholly old or wholly new, and waits for it; imports that had not begun are dropped, and no answer
    comes after it is gone. Message thread.
*/
class CollectionImporter final
{
public:
    using Answer = std::function<void (bool imported)>;

    explicit CollectionImporter (PresetDB& database);

    void Import (const juce::File& archive, const juce::String& name, Answer answer);

    /** Runs other work on the database after the imports asked for before it, so that the message thread never
        waits for them; its answer comes back as an import's does. */
    void RunAfterImports (std::function<bool()> work, Answer answer);

    /** True from an Import or RunAfterImports until its answer has been given. */
    bool IsBusy() const { return imports.IsBusy(); }

private:
    PresetDB& database;

    // The import looks for the request to stop between entries and within long ones.
    AnsweredWork<bool> imports { "Collection Import" };

    JUCE_DECLARE_NON_COPYABLE (CollectionImporter)
};
