/*
 * Turns mouse presses, clicks and drags into a value of 0 or 1 and passes it to the host and the
 * module. An accepted left press runs OnPress and reports 1, and its release runs OnRelease and
 * reports 0. pressAccepted joins the two and also decides whether the button is drawn pushed. In
 * drag button mode a held press sweeps over other such buttons of the panel, which get events as
 * the drag covers and leaves them.
 */
#include "controls/display/PSButton.h"

#include "app/PSContainer.h"
#include "platform/Modifiers.h"

namespace
{
constexpr int repeatDelayMs = 500;
constexpr int repeatIntervalMs = 150;

/** A click that comes sooner after a press belongs to that press, which is reported by itself. */
constexpr double shortestTimeToPulseMs = 500.0;
}

PSButton::PSButton (PSCore* instance) : PanelControl (instance, juce::String())
{
    canBeMidiLearned = true;
    // The look is cached, so a change of state shows only after a repaint.
    setBufferedToImage (true);
}

void PSButton::SetAutoRepeat (bool on)
{
    setRepeatSpeed (on ? repeatDelayMs : 0, on ? repeatIntervalMs : 0);
}

void PSButton::OnLoadSkin (SkinObj& loadedSkin)
{
    PSComponent::OnLoadSkin (loadedSkin);
    stateImage.Load (loadedSkin, "button");
}

juce::String PSButton::getTooltip()
{
    const auto text = GetTooltipText();
    return text.isNotEmpty() ? text : Button::getTooltip();
}

void PSButton::SetComponentValue (double newValue, bool updateDisplay, bool notifyModule, bool, bool moduleFlag)
{
    // Values from 0.5 up count as pressed: 0.5 stores 1 and 0.49 stores 0.
    const bool down = newValue >= 0.5;
    value = down ? 1.0 : 0.0;

    if (updateDisplay)
    {
        pressAccepted = down;
        setState (down ? buttonDown : buttonNormal);
        repaint();
    }

    if (notifyModule)
        BringModuleUpToDate (moduleFlag);
}

void PSButton::TellModule (double newValue, bool moduleFlag)
{
    if (auto object = GetObject())
        object->OnValueChanged (0, moduleFlag, false, newValue);
}

void PSButton::BringModuleUpToDate (bool moduleFlag)
{
    if (auto object = GetObject(); object && object->GetValue() != value)
        TellModule (value, moduleFlag);
}

void PSButton::ReportValue (double newValue)
{
    // Stored before anyone is told, so GetComponentValue already gives the new value during the
    // calls below. It is kept even when an open file dialog stops them.
    value = newValue;

    if (IsFileDialogOpen())
        return;

    if (canBeMidiLearned)
        NotifyHostOfParameterChange (false);

    TellModule (newValue);
}

bool PSButton::hitTest (int x, int y)
{
    const auto& image = GetDrawnImage();
    return image.HasState (StateImage::hitTest) ? image.HitTestMatches (x, y, getWidth(), getHeight())
                                                : Button::hitTest (x, y);
}

StateImage::ImageState PSButton::GetDrawnState (bool isHighlighted, bool) const
{
    // The pushed look comes from pressAccepted and not from JUCE's flag, so a button set by
    // SetComponentValue looks pushed without a mouse.
    return pressAccepted ? StateImage::pushed : isHighlighted ? StateImage::hover : StateImage::normal;
}

void PSButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    const auto state = isEnabled() ? GetDrawnState (isHighlighted, isDown) : StateImage::disabled;

    if (state == StateImage::hover && hoverIsOverlay)
        GetDrawnImage().Paint (g, StateImage::normal);

    GetDrawnImage().Paint (g, state);

    if (showOverlay)
        PaintOverlay (g, state);
}

void PSButton::mouseExit (const juce::MouseEvent& event)
{
    Button::mouseExit (event);
    ForwardMouseExit (event);
}

// The handlers hold a use of the button, as the module may free it from a call about another one.
void PSButton::mouseDown (const juce::MouseEvent& event)
{
    const auto inUse = GetObject();

    if (isEnabled() && event.mods.isLeftButtonDown() && ! IsPopupClick (event.mods) && ! TakeLearnClick (event))
        OnPress (event);

    ForwardMouseDown (event);
}

void PSButton::mouseDrag (const juce::MouseEvent& event)
{
    const auto inUse = GetObject();

    if (! isEnabled())
        return;

    if (pressAccepted)
        Button::mouseDrag (event);

    // The list holds the button's own id from the press on, so an empty one means that no sweep is
    // under way.
    if (! sweptButtons.empty())
        Sweep (event);

    ForwardMouseMove (event);
}

void PSButton::mouseUp (const juce::MouseEvent& event)
{
    const auto inUse = GetObject();

    if (isEnabled() && canBeMidiLearned && IsPopupClick (event.mods) && ! HasMovedSincePress (event))
    {
        DoContextPopupMenu (event.getScreenPosition());

        if (! isMouseOver())
            setState (buttonNormal);
    }
    else
    {
        OnRelease (event);
    }

    sweptButtons.clear();
    NotifyHostOfParameterEndMouseChange();
    repaint();
    ForwardMouseUp (event);
}

void PSButton::OnPress (const juce::MouseEvent& event)
{
    // Noted before Button::mouseDown, which can call clicked, where this time is read.
    pressTimeMs = juce::Time::getMillisecondCounterHiRes();
    Button::mouseDown (event);
    pressAccepted = true;

    // The host hears that a change begins before it gets the first value.
    if (! IsFileDialogOpen())
        NotifyHostOfParameterStartMouseChange();

    ReportValue (1.0);

    if (dragButtonMode)
    {
        sweptButtons = { GetID() };
        SendSweepEvent (*this, ModuleEvents::dragButtonPressed);
    }
}

void PSButton::OnRelease (const juce::MouseEvent& event)
{
    // Worked out first, since Button::mouseUp can run clicked, and clicked clears pressAccepted.
    // Read after that, the flag would be false and the 0 would not be reported.
    const bool isReported = pressAccepted && isEnabled();

    if (isReported)
        Button::mouseUp (event);

    pressAccepted = false;

    if (isReported)
        ReportValue (0.0);

    if (isReported && dragButtonMode)
        SendSweepEvent (*this, ModuleEvents::dragButtonReleased);
}

// Auto-repeat and the keyboard come here too, and become a fresh edge from 0 to 1.
void PSButton::clicked()
{
    if (! isEnabled())
        return;

    repaint();

    // The click of an ordinary release stops here, as does one that comes 300 ms after the press.
    // The exchange stands first so that the flag is cleared whichever test ends the call.
    if (std::exchange (pressAccepted, false) || dragButtonMode
        || juce::Time::getMillisecondCounterHiRes() - pressTimeMs < shortestTimeToPulseMs)
        return;

    value = 1.0;
    TellModule (0.0);
    TellModule (1.0);
}

void PSButton::SendSweepEvent (const PSButton& receiver, int code, void* pressedObject) const
{
    if (auto object = receiver.GetObject(); object && GetObject() && ! IsFileDialogOpen())
        object->OnEvent (code, 0, 0, 0, pressedObject, 0.0);
}

void PSButton::Sweep (const juce::MouseEvent& event)
{
    auto* panel = GetPanel();

    if (panel == nullptr)
        return;

    auto span = juce::Rectangle (event.getMouseDownPosition(), event.getPosition());
    // An empty rectangle intersects nothing, and a level drag of 40 pixels would give 40 by 0. It
    // becomes 40 by 1.
    span.setSize (std::max (span.getWidth(), 1), std::max (span.getHeight(), 1));
    // The buttons have their own coordinates, so all areas are compared in the panel's.
    const auto swept = panel->getLocalArea (this, span);

    panel->ForEachControl (
        [&] (PSComponent& control)
        {
            auto* button = dynamic_cast<PSButton*> (&control);

            if (button == nullptr || button == this || ! button->dragButtonMode)
                return;

            const bool isCovered = panel->getLocalArea (button, button->getLocalBounds()).intersects (swept);
            // Erasing tells whether the button was covered before, and a button that still is goes
            // back in below, so its id is held once. Only a change sends an event, and moving
            // about over the same button stays silent.
            const bool wasCovered = std::erase (sweptButtons, button->GetID()) > 0;

            if (isCovered)
                sweptButtons.push_back (button->GetID());

            if (isCovered == wasCovered)
                return;

            button->repaint();
            SendSweepEvent (*button, isCovered ? ModuleEvents::dragButtonEntered : ModuleEvents::dragButtonLeft,
                            GetObject().get());
        });
}
