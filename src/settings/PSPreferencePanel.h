#pragma once

#include "gui/SafeDialogListener.h"
#include "settings/ModulePage.h"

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

    /** The pages that this product and the module have, in their order. */
    juce::StringArray GetPageTitles() const;

    /** A module's page may not take the title of one of these. */
    static bool IsBuiltInTitle (const juce::String& title);

    /** Adds a button for each page that the module registered and whose container is still there, with its three
        icon states.
    */
    void AddCustomPages();

    /** The module's pages leave; one that is showing gives way to the page that opens. */
    void RemoveCustomPages();

    /** The page that opens: the last one shown, while the product still has it. */
    juce::String GetPageToOpen() const;

    juce::Component* GetCurrentPage() const;

    void resized() override;

    bool pagesAdded = false;
    bool customPagesFirst = false; ///< Set by the module; a module that is loaded again starts with its pages last.
    std::unique_ptr<SafeDialog> dialog;

private:
    void AddPages();
    void AddBuiltInPages();
    juce::DrawableButton* FindButton (const juce::String& title) const;
    const ModulePage* FindModulePage (const juce::String& title) const;
    void ShowPageQuietly (const juce::String& title);

    PSCore& core;
    juce::StringArray buttonOrder; ///< Titles of the buttons shown; others are hidden, since buttons stay for good.
    juce::String currentTitle;
    bool choosingQuietly = false; ///< The page changes without the user, so it is not remembered.
};
