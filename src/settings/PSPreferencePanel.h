#pragma once

#include "gui/SafeDialogListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PSCore;
class SafeDialog;

/** The settings dialog: a page for each group of settings, chosen by the buttons along its top. Every change takes
    effect at once and is saved. Message thread.
*/
class PSPreferencePanel final : public juce::PreferencesPanel, public SafeDialogListener
{
public:
    PSPreferencePanel (PSCore& instance, int buttonSize);
    ~PSPreferencePanel() override;

    /** Adds the pages the first time, then shows the dialog on the page that was shown last. */
    void Show();

    juce::Component* createComponentForPage (const juce::String& pageName) override;

    /** The pages that this product has, in their order. */
    juce::StringArray GetPageTitles() const;

    /** The page that opens: the last one shown, while the product still has it. */
    juce::String GetPageToOpen() const;

    juce::Component* GetCurrentPage() const;

    bool pagesAdded = false;
    std::unique_ptr<SafeDialog> dialog;

private:
    void AddPages();

    PSCore& core;
};
