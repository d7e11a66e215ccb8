#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

class Instance;

/** A file in a folder of the fuzz run's own, which holds what a product reader is about to be given. */
juce::File FuzzFile (const juce::String& name);

/** Writes the bytes to the file, in place of what it held, and answers it. */
juce::File WriteFuzzFile (const juce::File& file, const uint8_t* data, size_t size);

/** The display, the folder roots and the message thread of the run, made on first use and kept to the end. */
void FuzzSandbox();

/** The demo instrument with its editor, started on first use and kept to the end. The preparation runs once, just
    before the start. */
Instance& FuzzInstance (const std::function<void (Instance&)>& prepare = {});

/** Plays a note through whatever was just loaded, and stops the run if the sound is not a number. */
void PlayNote (Instance& instance);

/** Called instead of fuzzing when NBVEX_FUZZ_SEEDS names a folder: each target writes a few inputs there with the
    product's own writers, which then make its corpus. */
void WriteSeeds (const juce::File& folder);

/** Writes one seed. */
void WriteSeed (const juce::File& folder, const juce::String& name, const juce::MemoryBlock& bytes);
