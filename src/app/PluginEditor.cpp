#include "app/PluginEditor.h"

#include "app/PSContainer.h"
#include "app/PluginProcessor.h"
#include "controls/framework/PSGLManager.h"
#include "controls/framework/RegionPainting.h"
#include "gui/GuiManager.h"
#include "mapping/ControlMappingManager.h"
#include "settings/PSPrefs.h"

namespace
{
/** How far in pixels a window may be from the panel's proportions through rounding alone. */
constexpr float roundingSlack = 2.0f;
}

#include <ModuleNotifications.h>

PspluginAudioProcessorEditor::PspluginAudioProcessorEditor (PspluginAudioProcessor& owner)
    : AudioProcessorEditor (owner), core (owner.GetCore()), gui (*core.gui)
{
    setOpaque (true);
    setResizable (true, ! core.IsStandalone());

    addKeyListener (core.mappingManager.get());

    if (const auto& prefs = *PSPrefs::get(); prefs.bShowingTab && core.GetModule() != nullptr)
        gui.ShowTabWindow (true, prefs.lastTabShowing == (int) PSTabPages::mpe ? PSTabPages::mpe : PSTabPages::midi,
                           false);

    const auto zoom = GetFirstZoom();
    addAndMakeVisible (gui, 0);
    gui.addActionListener (this);
    gui.SetZoom (zoom, false);
    gui.bEditorSized = true;

    // Otherwise the framework leaves out what the opaque controls hide by walking every control below the painted
    // region's bounds, those of an open dialog too, at every frame; the panel's way passes over what the region
    // does not touch. The graphics context puts a picture of its own here.
    if (core.glManager != nullptr)
        core.glManager->AttachTo (*this);
    else
        RegionPainting::On (*this);
}

PspluginAudioProcessorEditor::~PspluginAudioProcessorEditor()
{
    if (core.glManager != nullptr)
        core.glManager->Detach();

    PSPrefs::get()->bShowingTab = gui.sidePanel != nullptr;
    gui.ShowTabWindow (false, gui.currentTab, false);

    removeKeyListener (core.mappingManager.get());
    gui.removeActionListener (this);
    removeChildComponent (&gui);
    processor.editorBeingDeleted (this);
}

double PspluginAudioProcessorEditor::GetFirstZoom()
{
    const auto& prefs = *PSPrefs::get();
    const bool isFirstEditor = ! std::exchange (gui.bEditorCreated, true);
    const auto remembered = core.IsStandalone()                       ? prefs.WindowZoom
                            : isFirstEditor && ! gui.bHasRestoredZoom ? prefs.lastPluginZoom
                                                                      : gui.zoom;
    const auto zoom = juce::jlimit (PSContainer::minPercent / 100.0, PSContainer::maxPercent / 100.0, remembered);

    return isFirstEditor ? gui.GetLargestZoomOnScreen (zoom, this) : zoom;
}

void PspluginAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void PspluginAudioProcessorEditor::resized()
{
    if (getLocalBounds().isEmpty())
        return;

    if (core.GetModule() == nullptr)
    {
        gui.setTransform ({});
        gui.setBounds (getLocalBounds());
    }
    else if (gui.IsFullScreen())
    {
        // This first pass works out the scale that fits.
        gui.setBounds (getLocalBounds());
        gui.resized();
        SetScale ((float) gui.maximisedScale);
    }
    else
    {
        // A window manager need not keep the aspect ratio, and then the height can be what limits the scale.
        const auto natural = gui.GetNaturalSize().toFloat();
        const auto byWidth = (float) getWidth() / natural.getWidth();
        const auto byHeight = (float) getHeight() / natural.getHeight();
        const bool fits = natural.getHeight() * byWidth <= (float) getHeight() + roundingSlack;
        SetScale (fits ? byWidth : byHeight);
        KeepProportions (byWidth, byHeight);
    }

    lastSize = getLocalBounds();
}

void PspluginAudioProcessorEditor::KeepProportions (float byWidth, float byHeight)
{
    auto* window = findParentComponentOfClass<juce::ResizableWindow>();

    if (! core.IsStandalone() || window == nullptr || lastSize.isEmpty()
        || std::abs (byWidth - byHeight) * gui.GetNaturalSize().toFloat().getHeight() <= roundingSlack)
        return;

    // The window manager's frame and its requests take any shape. The side that moved the more sets the scale, so that
    // a drag of either edge grows or shrinks the panel, and the window takes the panel's proportions at that scale.
    const auto widthChange = std::abs (std::log ((float) getWidth() / (float) lastSize.getWidth()));
    const auto heightChange = std::abs (std::log ((float) getHeight() / (float) lastSize.getHeight()));
    const auto scale = juce::jlimit (PSContainer::minPercent / 100.0f, PSContainer::maxPercent / 100.0f,
                                     widthChange >= heightChange ? byWidth : byHeight);
    const auto wanted = (gui.GetNaturalSize().toFloat() * scale).toNearestInt();

    juce::MessageManager::callAsync (
        [editor = SafePointer (this), wanted]
        {
            if (editor != nullptr && ! editor->gui.IsFullScreen() && editor->getLocalBounds() != wanted)
            {
                const auto* parent = editor->findParentComponentOfClass<juce::ResizableWindow>();
                const auto before = parent != nullptr ? parent->getBounds() : juce::Rectangle<int>();
                editor->setSize (wanted.getWidth(), wanted.getHeight());
                editor->gui.KeepWindowOnScreen (before);
            }
        });
}

void PspluginAudioProcessorEditor::SetScale (float scale, bool)
{
    if (! (scale > 0.0f))
        return;

    gui.setTransform (juce::AffineTransform::scale (scale));
    gui.SetScaledBounds ((getLocalBounds().toFloat() / scale).toNearestInt());

    // A window that the user resized is zoomed too, and the Zoom item says by how much.
    gui.UpdateToolbar();

    if (core.GetStartedModule() != nullptr)
        core.SendModuleMessage (ModuleNotifications::editorResized,
                                { .a = getWidth(), .b = getHeight(), .value = scale });
}

void PspluginAudioProcessorEditor::UpdateSizeConstraints()
{
    const auto natural = gui.GetNaturalSize();
    const auto smallest = natural * PSContainer::minPercent / 100;
    const auto largest = natural * PSContainer::maxPercent / 100;

    getConstrainer()->setSizeLimits (smallest.getWidth(), smallest.getHeight(), largest.getWidth(),
                                     largest.getHeight());
    getConstrainer()->setFixedAspectRatio (natural.toDouble().getAspectRatio());
}

void PspluginAudioProcessorEditor::actionListenerCallback (const juce::String& message)
{
    if (message == TAB_PANEL_SHOWN || message == TAB_PANEL_HIDDEN)
        gui.OnPanelSizeChanged();
}
