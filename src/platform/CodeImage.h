#pragma once

#include <juce_core/juce_core.h>

/** A shared library linked straight from memory. It is unlinked when this object goes. */
class CodeImage
{
public:
    CodeImage() = default;
    ~CodeImage();

    /** Runs the image's static initialisers. Call it once. */
    [[nodiscard]] juce::Result Link (const juce::MemoryBlock& code);

    /** An exported function, or null. */
    template <typename Function>
    Function* Find (const char* name) const
    {
        return reinterpret_cast<Function*> (FindSymbol (name));
    }

private:
    void* FindSymbol (const char* name) const;

    int descriptor = -1;
    void* library = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CodeImage)
};
