#pragma once

#include "gui/SafeBackground.h"

class SafeDialog;

inline constexpr auto SDM_SHOWING_MODAL = "Showing_Modal_Dialog";
inline constexpr auto SDM_CLOSING_MODAL = "Closing Modal Dialog";

/** Stacks the process's open dialog frames. While one is modal, only the newest modal one can be used. */
class SafeDialogManager final : public juce::ActionBroadcaster
{
public:
    static SafeDialogManager* get();

    /** Each interface holds the manager, and the last one deletes it. */
    static SafeDialogManager* Retain();
    static void Release();

    void OnShowDialog (SafeDialog* dialog);
    void OnCloseDialog (SafeDialog* dialog);
    void UpdateZOrder (juce::Component* component);

    /** From the oldest to the newest, without asking their owners. */
    void CloseModalDialogs();

    /** Changes the dimming, also of a background that is showing. */
    void SetBackgroundAlpha (float alpha);

    static constexpr float defaultBackgroundAlpha = 0.6f;
    static inline SafeDialogManager* safeDialogMgrPtr = nullptr;
    static inline int refCount = 0;

    /** Newest first. */
    juce::Array<SafeDialog*> modelessDialogs, modalDialogs;

    std::unique_ptr<SafeBackground> background;
    float backgroundAlpha = defaultBackgroundAlpha;

    /** Off while an interface is being taken apart. */
    bool bManageZOrder = true;

private:
    void Restack (juce::Component* root);
};
