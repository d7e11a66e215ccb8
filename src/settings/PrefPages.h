#pragma once

#include "settings/PrefPage.h"

/** A new page of the settings dialog for its title, or null for a title that names none. */
std::unique_ptr<PrefPage> CreatePrefPage (PSCore& core, const juce::String& title);
