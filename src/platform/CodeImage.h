#pragma once

#include <juce_core/juce_core.h>

/** A shared library linked straight from memory. It is unlinked when this object goes. */
class CodeImage
{
public:
    CodeImage() = default;
    ~CodeImage();

    /** Runs the image's static initialisers. Call it once. The image is linked here only after it linked and unlinked
        without harm in a short-lived process of its own, and it then fails as that process did. */
    [[nodiscard]] juce::Result Link (const juce::MemoryBlock& code);

    /** Any thread. Links and unlinks the image that lies in that range of the file in a short-lived process of its
        own, and answers ok when that went well within ten seconds: as Link would, but without linking it here. The
        code is copied into an in-memory file for that without passing through this process's memory. */
    [[nodiscard]] static juce::Result Check (const juce::File& file, juce::Range<juce::int64> code);

    /** An exported function, or null. */
    template <typename Function>
    Function* Find (const char* name) const
    {
        return reinterpret_cast<Function*> (FindSymbol (name));
    }

private:
    juce::Result PutInMemory (const juce::MemoryBlock& code);
    void* FindSymbol (const char* name) const;

    int descriptor = -1;
    void* library = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CodeImage)
};
