#include "gui/GuiManager.h"

#include "app/PSCore.h"
#include "app/PluginProcessor.h"
#include "keyboards/MTK.h"

void GuiManager::ShowMTK (bool show)
{
    if (qwertyKeyboard == nullptr)
        qwertyKeyboard = std::make_unique<MTK> (&core);

    if (show)
        qwertyKeyboard->Show();
    else
        qwertyKeyboard->Hide();

    // Only now, as hiding still sends the note-offs of what was held.
    qwertyKeyboard->keyboard.midiSink = show ? &core.processor : nullptr;
}

bool GuiManager::IsMTKShown() const
{
    return qwertyKeyboard != nullptr && qwertyKeyboard->IsShown();
}
