#pragma once

#include <juce_core/juce_core.h>

/** Opens an http or https address in the user's browser, and refuses anything else. No shell is involved. */
bool OpenWebAddress (const juce::String& address);

/** Shows an existing folder in the user's file manager, and refuses anything else. */
bool OpenFolder (const juce::File& folder);

/** Shows an existing file selected in the user's file manager, or else the folder it is in; it is never opened. */
bool RevealFile (const juce::File& file);

bool IsWebAddress (const juce::String& address);

/** Replaces what is started for an accepted address, folder or file; an empty function brings the desktop's opener
 * back. */
void SetOpener (std::function<bool (const juce::String& target)> opener);
