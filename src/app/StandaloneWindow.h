#pragma once

#include "app/PSStandalonePluginHolder.h"

/** The standalone application's window, which holds the instance and shows its editor. */
class StandaloneWindow final : public juce::DocumentWindow
{
public:
    StandaloneWindow (const ProductIdentity& identity, const LaunchOptions& options);
    ~StandaloneWindow() override;

    /** Puts the window where it was last, as far as that is on a display, and shows it. */
    void Show();

    void closeButtonPressed() override;

    PSStandalonePluginHolder holder;
};
