#include "gui/GuiManager.h"

#include "gui/CollectionImporter.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "app/PSStandaloneFilterApp.h"
#include "controls/framework/RegionPainting.h"
#include "gui/SafeDialogManager.h"
#include "gui/widgets/AboutBox.h"
#include "keyboards/MTK.h"
#include "mapping/TabbedPanel.h"
#include "online/PSInternet.h"
#include "presets/PresetManager.h"
#include "settings/PSPreferencePanel.h"
#include "settings/PSPrefs.h"
#include "store/NotificationDialog.h"
#include "store/SoftwareUpdater.h"
#include "store/WebStatusNoticeWindow.h"
#include "support/Log.h"
#include "toolbar/PSLookAndFeel.h"
#include "toolbar/PSToolbar.h"

GuiManager::GuiManager (PSCore& instance) : core (instance), toolbar (std::make_unique<PSToolbar> (&instance))
{
    // Its dialogs are passed over as the panel's controls are, where the painted region does not touch them.
    RegionPainting::On (*this);
    msgBox = std::make_unique<SafeMsgDialog> (this, this);
    msgBox2 = std::make_unique<SafeMsgDialog> (this, this);

    // The window's frames wake the message thread anyway; the queue's ticks come with them.
    updateQueue.RideOn (this);

    SafeDialogManager::Retain()->addActionListener (this);

    if (auto* app = GetAppIfStandalone())
        app->addActionListener (this);
}

void GuiManager::Initialize()
{
    setLookAndFeel (PSLookAndFeel::Init());
    setWantsKeyboardFocus (true);

    container = std::make_unique<PSContainer> (core, *this);
    container->setBounds (container->GetDefaultBounds());
    container->setVisible (true);

    presetManager = std::make_unique<PresetManager> (core);
    presetManager->addChangeListener (this);

    commandManager.registerAllCommandsForTarget (this);
    commandManager.setFirstCommandTarget (this);
    addKeyListener (commandManager.getKeyMappings());

    toolbar->AddDefaultItems();
    addChildComponent (*toolbar);

    PSInternet::get()->addActionListener (this);
    PSInternet::get()->catalog.addActionListener (this);

    statusNotice = std::make_unique<WebStatusNoticeWindow>();
    addChildComponent (*statusNotice);
    softwareUpdater = std::make_unique<SoftwareUpdater> (core, *this);
    prefsPanel = std::make_unique<PSPreferencePanel> (core, 64);

    undoManager.addChangeListener (this);
    PSPrefs::get()->addActionListener (this);
}

void GuiManager::OnShutDown()
{
    Log ("GuiManager::OnShutDown() ENTER");

    // First: a check or an import under way stops, and waits for nothing of the database, which may go with the preset
    // manager.
    archiveChecker.reset();
    collectionImporter.reset();
    importAnswersWaiting.clear();
    droppedFilesWaiting.clear();

    bShuttingDown = true;
    SafeDialogManager::get()->bManageZOrder = false;
    cancelPendingUpdate();
    juce::PopupMenu::dismissAllActiveMenus();
    undoManager.removeChangeListener (this);

    // Both reach into the panel and the mapping manager while they go, so they go while all of that is whole.
    qwertyKeyboard.reset();
    sidePanel.reset();

    // Before the panel, which frees the controls that the module moved onto the toolbar.
    toolbar->RemoveAllItems();
    toolbar->setVisible (false);

    container->OnShutDown();

    presetManager->removeChangeListener (this);
    presetManager.reset();

    tooltipManager.Close();
    statusNotice.reset();
    viewport.reset();
    container.reset();
    softwareUpdater.reset();
    prefsPanel.reset();

    notificationDialog.reset();
    PSInternet::get()->CloseLoginWindowOver (*this);
    PSInternet::get()->removeActionListener (this);
    PSInternet::get()->catalog.removeActionListener (this);

    setLookAndFeel (nullptr);

    if (PSPrefs::refCount == 1)
        delete PSLookAndFeel::sharedInstance;

    PSPrefs::get()->removeActionListener (this);
    Log ("GuiManager::OnShutDown() EXIT");
}

GuiManager::~GuiManager()
{
    // First: a check or an import under way stops, and none answers into what is being taken apart.
    archiveChecker.reset();
    collectionImporter.reset();

    SafeDialogManager::get()->removeActionListener (this);

    if (auto* app = GetAppIfStandalone())
        app->removeActionListener (this);

    msgBox.reset();
    msgBox2.reset();
    aboutBox.reset();

    SafeDialogManager::Release();
    removeKeyListener (commandManager.getKeyMappings());
}

// Not in paint, which is skipped where opaque children cover this.
void GuiManager::paintOverChildren (juce::Graphics&)
{
    if (startupErrorTitle.isNotEmpty())
        triggerAsyncUpdate();

    if (! std::exchange (bInterfaceHasBeenSeen, true))
    {
        bFirstPaint = true;
        triggerAsyncUpdate();
    }
}

// A modal dialog that opened before the window had the focus could not take it then.
void GuiManager::focusGained (FocusChangeType)
{
    if (auto* dialog = SafeDialogManager::get()->modalDialogs.getFirst(); isParentOf (dialog))
        dialog->grabKeyboardFocus();
}

void GuiManager::paint (juce::Graphics& g)
{
    if (IsFullScreen())
        g.fillAll (juce::Colours::black);
}

void GuiManager::SetPresetDirty (bool dirty)
{
    if (! dirty)
        bSaveFailed = false;

    if (std::exchange (bPresetDirty, dirty) != dirty)
        UpdateToolbar();
}

void GuiManager::UpdateToolbar()
{
    if (toolbar != nullptr && ! bShuttingDown)
        toolbar->UpdateToolbar();
}

void GuiManager::OnNewPresetClicked (bool doNotAsk)
{
    if (bPresetDirty && ! doNotAsk && PSPrefs::get()->bAskToSave)
    {
        msgBox->showYesNoCancelBox ("newDoc", SafeMsgDialog::questionIcon, juce::translate ("Save Your Changes?"),
                                    juce::translate ("Would you like to save your changes before proceeding?"), {}, {},
                                    {});
        return;
    }

    if (presetManager != nullptr)
        presetManager->ClearPreset();

    bIgnoreNextUndoChange = true;
    SetPresetDirty (false);
}

void GuiManager::MarkPresetChanged()
{
    bIgnoreNextUndoChange = false;
    SetPresetDirty (true);
}

void GuiManager::ShowPopupTip (PSComponent* control, bool mouseDown, bool hover)
{
    const auto& prefs = *PSPrefs::get();

    if (mouseDown ? prefs.bShowTooltipsOnMouseDown : prefs.bShowTooltipsWhenAdjustingAControl)
        tooltipManager.DoTipFor (control, mouseDown, hover);
}

void GuiManager::EditPopupTip (PSComponent* control)
{
    tooltipManager.EditTipFor (control);
}

void GuiManager::ShowMenuAt (juce::PopupMenu& menu, juce::Point<int> screenPosition, std::function<void (int)> onChoice)
{
    const auto options = juce::PopupMenu::Options()
                             .withParentComponent (this)
                             .withTargetScreenArea (juce::Rectangle (1, 1).withPosition (screenPosition))
                             .withDeletionCheck (*this);

    menu.showMenuAsync (options,
                        [alive = SafePointer<GuiManager> (this), onChoice = std::move (onChoice)] (int chosen)
                        {
                            if (alive != nullptr && onChoice)
                                onChoice (chosen);
                        });
}
