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

    /** Leaves the window where it is moved next, also just after the start: the application moves it itself. */
    void StopKeepingAskedPlace();

    PSStandalonePluginHolder holder;

private:
    void moved() override;
    void KeepAskedPlace();

    /** Where the frame's corner was asked to be at the start, while the window manager may still place the window. */
    std::optional<juce::Point<int>> askedPlace;
    /** Where the framed window was first seen: the window manager's placement. */
    std::optional<juce::Point<int>> placedAt;
    std::optional<juce::Point<int>> movedUnframedTo;
    juce::uint32 shownAtMs = 0;
    int placingTries = 0;
    static constexpr int mostPlacingTries = 3;
    static constexpr juce::uint32 placingMs = 1000;
};
