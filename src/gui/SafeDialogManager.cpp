/*
 * Keeps open dialog frames in two lists, newest first, and turns that order into what is seen on
 * screen. Opening and closing calls update a list first, then let Restack apply it unless
 * bManageZOrder is off, and for modal frames finally broadcast a message. Restack hides modeless
 * frames while a modal one is open and moves modal frames into a dimming background laid over the
 * interface.
 */
#include "gui/SafeDialogManager.h"

#include "gui/SafeDialog.h"

SafeDialogManager* SafeDialogManager::get()
{
    if (safeDialogMgrPtr == nullptr)
        safeDialogMgrPtr = new SafeDialogManager();

    return safeDialogMgrPtr;
}

SafeDialogManager* SafeDialogManager::Retain()
{
    ++refCount;
    return get();
}

void SafeDialogManager::Release()
{
    if (--refCount <= 0)
    {
        // The pointer is cleared before the delete runs, so nothing reached from the destructor
        // can find a half-destroyed manager through it.
        delete std::exchange (safeDialogMgrPtr, nullptr);
        return;
    }

    // The other instances' dialogs go on, and must not wait for modal ones that went with this instance.
    auto& manager = *get();
    manager.bManageZOrder = true;
    manager.Restack (manager.modalDialogs.isEmpty() ? nullptr : manager.modalDialogs.getFirst()->GetReference());
}

void SafeDialogManager::OnShowDialog (SafeDialog* dialog)
{
    auto& stack = dialog->bModal ? modalDialogs : modelessDialogs;
    // Removing before inserting moves a frame that is shown again to the front instead of listing
    // it twice.
    stack.removeFirstMatchingValue (dialog);
    stack.insert (0, dialog);

    if (bManageZOrder)
        UpdateZOrder (dialog->getParentComponent());

    if (dialog->bModal)
        sendActionMessage (SDM_SHOWING_MODAL);
}

void SafeDialogManager::OnCloseDialog (SafeDialog* dialog)
{
    (dialog->bModal ? modalDialogs : modelessDialogs).removeFirstMatchingValue (dialog);

    // What is left may belong to another instance than the frame that closes.
    if (bManageZOrder)
        Restack (modalDialogs.isEmpty() ? nullptr : modalDialogs.getFirst()->GetReference());

    if (dialog->bModal)
        sendActionMessage (SDM_CLOSING_MODAL);
}

void SafeDialogManager::UpdateZOrder (juce::Component* component)
{
    if (component != nullptr)
        Restack (SafeDialog::FindReference (component));
}

// Components are moved to the front where they are, since taking one out of its parent would cost it the focus.
void SafeDialogManager::Restack (juce::Component* root)
{
    const bool anyModal = ! modalDialogs.isEmpty();

    if (anyModal && root != nullptr)
    {
        if (background == nullptr)
            background = std::make_unique<SafeBackground> (backgroundAlpha);

        root->addAndMakeVisible (*background);
        background->setBounds (root->getLocalBounds());
        background->toFront (false);
    }
    else if (! anyModal && background != nullptr && background->getParentComponent() != nullptr)
    {
        // The background is only detached, so the next modal frame reuses it.
        background->getParentComponent()->removeChildComponent (background.get());
    }

    // Running from oldest to newest leaves index 0 on top: for [C, B, A], A is raised first and C
    // last.
    for (int i = modelessDialogs.size(); --i >= 0;)
    {
        modelessDialogs[i]->setVisible (! anyModal);
        modelessDialogs[i]->toFront (false);
    }

    for (int i = modalDialogs.size(); --i >= 0 && background != nullptr;)
    {
        // For a frame already in the background this changes nothing, so its focus survives.
        background->addChildComponent (modalDialogs[i]);
        modalDialogs[i]->setEnabled (i == 0);
        modalDialogs[i]->toFront (false);
    }
}

void SafeDialogManager::CloseModalDialogs()
{
    // This relies on CloseDialog taking the frame out of modalDialogs; an entry that stayed would
    // keep the loop running.
    while (! modalDialogs.isEmpty())
        modalDialogs.getLast()->CloseDialog();
}

void SafeDialogManager::SetBackgroundAlpha (float alpha)
{
    backgroundAlpha = alpha;

    if (background != nullptr)
    {
        background->alpha = alpha;
        background->repaint();
    }
}
