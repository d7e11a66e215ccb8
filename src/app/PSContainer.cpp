/*
 * Builds the root panel and handles its painting, pointer events, size, layouts and themes. The
 * constructor loads the stored properties, makes the cable manager if the product has cables, and
 * shows the animation and the installation panel. From then on, login messages and preference
 * changes come in from outside and are passed on to the animation, the cables, the controls and
 * the module. Percentages are taken from defaultBounds, and the active theme is kept here and
 * pushed to the controls whenever it changes.
 */
#include "app/PSContainer.h"

#include "app/LoadedModule.h"
#include "app/PSCore.h"
#include "cables/CableMgr.h"
#include "controls/display/PSButton.h"
#include "controls/framework/PSLayout.h"
#include "controls/framework/RegionPainting.h"
#include "controls/framework/ResourceDescription.h"
#include "controls/values/PSKnob.h"
#include "controls/values/ValueSlider.h"
#include "gui/GuiManager.h"
#include "gui/widgets/EightiesAnimation.h"
#include "online/PSInternet.h"
#include "settings/PSApplicationProperties.h"
#include "settings/PSPrefs.h"
#include "store/InstallationPanel.h"
#include "support/Text.h"

#include <ModuleNotifications.h>

PSContainer::PSContainer (PSCore& instance, juce::Component& parent) : core (instance)
{
    setOpaque (true);
    RegionPainting::On (*this);
    parent.addChildComponent (this);
    LoadProperties();

    // Without the feature the pointer stays null, so the methods below test it before each use.
    if (PSPrefs::get()->identity.features.cables)
        cableManager = std::make_unique<CableMgr> (core, *this);

    ShowAnimation();

    installationPanel = std::make_unique<InstallationPanel> (*this, parent);
    PSInternet::get()->addActionListener (this);
}

PSContainer::~PSContainer()
{
    // The controls reach the panel through the interface, so it is emptied while that still points at it.
    jassert (byHandle.empty() && loadedModule == nullptr);

    PSInternet::get()->removeActionListener (this);
}

void PSContainer::actionListenerCallback (const juce::String& message)
{
    AnimateLogin (message);

    // The preferences are written only when a login has succeeded; the other messages just drive
    // the animation.
    if (message == MSG_RESULT_LOGGED_IN)
        PSPrefs::get()->SaveAppProps();
}

void PSContainer::LoadProperties()
{
    const juce::File folder (PSPrefs::get()->GetUserApplicationFolder ("Settings", false));
    moduleProperties = std::make_unique<PSApplicationProperties> (folder.getChildFile ("plugin_properties"));
}

juce::PropertySet& PSContainer::GetModuleProperties()
{
    return *moduleProperties->getUserSettings();
}

void PSContainer::paint (juce::Graphics& g)
{
    // The colour has full alpha, as the constructor declares the panel opaque and nothing behind
    // it is drawn.
    g.fillAll (juce::Colour (0xff17121d));
}

void PSContainer::resized()
{
    if (cableManager != nullptr)
        cableManager->setBounds (getLocalBounds());
}

void PSContainer::mouseMove (const juce::MouseEvent& event)
{
    // The panel hears the moves over its controls too: knobs, sliders, switches and buttons bend cables away, as
    // the panel itself does, but a disabled one lets the pointer pass as it lets the click. Multi-jacks tell the
    // cables themselves.
    auto* source = event.eventComponent;
    const bool isValueOrButton =
        dynamic_cast<ValueSlider*> (source) != nullptr || dynamic_cast<PSButton*> (source) != nullptr;
    const bool bendsCables = source == this || (isValueOrButton && source->isEnabled());

    if (cableManager != nullptr && bendsCables)
        cableManager->HandleMouseMoveCableLogic (event);
}

void PSContainer::mouseUp (const juce::MouseEvent& event)
{
    if (cableManager != nullptr)
        cableManager->mouseUp (event);
}

void PSContainer::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // The panel hears a wheel event twice when a control passes it up, as it also listens to that control.
    if (std::exchange (lastWheelTime, event.eventTime) != event.eventTime)
        Component::mouseWheelMove (event, wheel);
}

void PSContainer::SetInitialSize (int width, int height)
{
    constexpr int longestSide = 16384;

    // A refused size is dropped without a message: either side below 1, the longer side above
    // 16384, or a time when bAllowInitialSize is off.
    if (! bAllowInitialSize || std::min (width, height) < 1 || std::max (width, height) > longestSide)
        return;

    // Stored before the editor is told, because the smallest and largest bounds are worked out
    // from this size.
    SetDefaultSize (width, height);
    core.gui->OnPanelSizeChanged();
}

juce::Rectangle<int> PSContainer::PercentOfDefault (int percent) const
{
    // Multiplying before dividing keeps the precision of whole numbers, and the remainder is cut
    // off: 700 x 450 at 45 % gives 315 x 202, and at 170 % gives 1190 x 765.
    return { defaultBounds.getWidth() * percent / 100, defaultBounds.getHeight() * percent / 100 };
}

void PSContainer::AddLayout (const juce::String& name, int width, int height)
{
    // A second layout of the same name is ignored, and the first keeps its size.
    if (GetLayout (name) == nullptr)
        layouts.push_back (std::make_unique<PSLayout> (*this, name, width, height));
}

PSLayout* PSContainer::GetLayout (const juce::String& name) const
{
    for (const auto& layout : layouts)
        if (layout->name == name)
            return layout.get();

    return nullptr;
}

void PSContainer::AddTheme (const juce::String& theme)
{
    // The first theme to be added becomes the active one. Nobody is notified here, unlike in
    // SetActiveTheme.
    if (themes.addIfNotAlreadyThere (theme) && themes.size() == 1)
        activeTheme = theme;
}

void PSContainer::SetActiveTheme (const juce::String& theme)
{
    if (! themes.contains (theme))
        return;

    // Held in a local variable, as the message below carries only a pointer to its characters.
    auto name = ToLatin1 (theme);
    activeTheme = theme;
    // The controls change first, so they already have the new theme when the module hears of it.
    // The message gives the theme's index in the order of adding, and its name.
    ForEachControl ([this] (PSComponent& control) { control.SetTheme (activeTheme); });
    core.SendModuleMessage (ModuleNotifications::themeChanged,
                            { .a = themes.indexOf (activeTheme), .data = name.data() });
}

void PSContainer::OnPrefsChanged()
{
    if (cableManager != nullptr)
        cableManager->OnPrefsChanged();

    const auto& prefs = *PSPrefs::get();

    ForEachControl (
        [&] (PSComponent& control)
        {
            if (auto* knob = dynamic_cast<PSKnob*> (&control))
                knob->setSliderStyle (prefs.GetKnobSliderStyle());
        });

    // Compared first, so that a change of some other preference does not send every control and
    // the module a theme change. SetActiveTheme leaves things as they are if the module lacks the
    // preferred theme.
    if (prefs.activeTheme != activeTheme)
        SetActiveTheme (prefs.activeTheme);
}
