#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

/** A fresh folder that only this user can enter. It goes with this object, and so does all that is in it. */
class PrivateFolder final
{
public:
    explicit PrivateFolder (const juce::File& parent)
    {
        auto path = parent.getChildFile (".private-XXXXXX").getFullPathName().toStdString();

        if (mkdtemp (path.data()) != nullptr)
            folder = juce::String (path);
    }

    ~PrivateFolder() { folder.deleteRecursively(); }

    /** A path in the folder, or no path when the folder could not be made. */
    juce::File operator/ (const char* name) const { return folder.exists() ? folder.getChildFile (name) : folder; }

private:
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (PrivateFolder)
};
