#pragma once

#include "Process.h"
#include "TestFiles.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** A JACK server with a dummy card, under a name of its own that applications started afterwards use. */
class DummySoundCard
{
public:
    static constexpr double sampleRate = 48000.0;

    DummySoundCard();
    ~DummySoundCard();

    /** The application's first output port, or the empty text while it has none. */
    static juce::String GetApplicationPort();

    /** One second of what the application plays. */
    static juce::AudioBuffer<float> Record();

private:
    std::unique_ptr<Process> server;
};

/** A display of another size with a window manager, which applications started and xdotool use while it lives. */
class OtherDisplay
{
public:
    OtherDisplay (int width, int height);
    ~OtherDisplay();

private:
    juce::String previous;
    std::unique_ptr<Process> server, windowManager;
};

/** The built application as a user meets it: a process of its own, under a window manager, driven with xdotool. */
class RealApplication
{
public:
    /** Returns once its window is there and stays in its place. It uses the folder roots that are in force. */
    explicit RealApplication (const juce::StringArray& arguments = {}, const juce::String& program = "nb-vex");

    bool HasWindow() const { return windowID.isNotEmpty(); }

    /** The inside of the window, on the screen. */
    juce::Rectangle<int> GetBounds() const;

    /** Runs xdotool with these words, in which WINDOW stands for the application's window. */
    juce::String Do (const juce::String& command) const { return Do (command, windowID); }
    static juce::String Do (const juce::String& command, const juce::String& window);

    /** The program's command line, once a window manager runs for it. */
    static juce::StringArray CommandLine (const juce::String& program, const juce::StringArray& arguments);

    /** Waits for the process's window and brings it to the front. The empty text when the process ends first. */
    static juce::String WaitForWindow (int processID, const std::function<bool()>& hasEnded);

    /** Drops the file on the middle of the window as a file manager does, through the display's drag-and-drop
        protocol. False when the window refused it or never said that it was done with it. */
    bool DropFile (const juce::File& file) const;

    /** Ends it as the system would, and answers its exit code. */
    std::optional<int> Quit();

    /** What it wrote to standard output and error. */
    juce::String GetOutput() const { return output.getFile().loadFileAsString(); }

private:
    /** Held from before the launch until the window is up, while the application opens its sound device. */
    std::shared_ptr<void> startLock;
    juce::TemporaryFile output;

public:
    Process process;

private:
    juce::String windowID;
};
