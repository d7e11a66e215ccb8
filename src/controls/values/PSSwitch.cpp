#include "controls/values/PSSwitch.h"

#include "controls/framework/PSComponentUndo.h"
#include "gui/GuiManager.h"

PSSwitch::PSSwitch (PSCore* instance, int initialState) : LinearSlider (instance, true)
{
    // Until a skin says how many states there are, any must be kept.
    constexpr double highestStateWithoutSkin = 1000000.0;

    setSliderSnapsToMousePosition (false);
    SetMouseSensitivity (1.0);
    SetValueRange (0.0, highestStateWithoutSkin, 1.0);
    SetValueSilently (initialState);
    SetDefaultState (initialState);
}

void PSSwitch::SetMouseSensitivity (double sensitivity)
{
    constexpr double standardPixels = 40.0, fewestPixels = 5.0, mostPixels = 1000.0;
    const auto pixels = standardPixels * sensitivity;
    setMouseDragSensitivity ((int) (pixels > fewestPixels ? std::min (pixels, mostPixels) : fewestPixels));
}

void PSSwitch::SetDefaultState (int state)
{
    defaultValue = state;
    setDoubleClickReturnValue (true, state, juce::ModifierKeys::altModifier);
}

void PSSwitch::OnLoadSkin (SkinObj& loadedSkin)
{
    LinearSlider::OnLoadSkin (loadedSkin);
    stateImages.clear();

    const auto sectionName = [] (int index) { return "state" + juce::String (index); };

    for (int index = 0; loadedSkin.GetSectionIndex (sectionName (index)) >= 0; ++index)
        if (StateImage image (this); image.Load (loadedSkin, sectionName (index)))
            stateImages.push_back (image);

    setSliderStyle (loadedSkin.GetSkinProperty ("direction").toString() == "vertical" ? LinearVertical
                                                                                      : LinearHorizontal);
    numStates = (int) stateImages.size();

    if (getValue() >= numStates)
    {
        SetValueSilently (0.0);
        SetDefaultState (0);
    }

    if (numStates >= 2)
        SetValueRange (0.0, numStates - 1, 1.0);
}

double PSSwitch::ConvertComponentNormalizedValue (double proportion)
{
    return std::trunc (GetLinearValueAt (proportion));
}

const StateImage* PSSwitch::GetCurrentImage() const
{
    const auto index = (size_t) getValue();
    return index < stateImages.size() ? &stateImages[index] : nullptr;
}

void PSSwitch::PaintPictures (juce::Graphics& g)
{
    const auto* image = GetCurrentImage();

    if (image == nullptr)
        return;

    const auto state = ! isEnabled() ? StateImage::disabled : isHovered ? StateImage::hover : StateImage::normal;

    if (state == StateImage::hover && hoverIsOverlay)
        image->Paint (g, StateImage::normal);

    image->Paint (g, state);
}

bool PSSwitch::hitTest (int x, int y)
{
    const auto* image = GetCurrentImage();
    return image != nullptr && image->HasState (StateImage::hitTest)
               ? image->HitTestMatches (x, y, getWidth(), getHeight())
               : LinearSlider::hitTest (x, y);
}

void PSSwitch::mouseUp (const juce::MouseEvent& event)
{
    // A click in learn mode only picks the target: its gesture ends, but the module hears neither a step nor the
    // release.
    const bool isLearnClick = IsInLearnMode() && canBeMidiLearned;
    const juce::ScopedValueSetter quiet (wantsMouseNotifications, wantsMouseNotifications && ! isLearnClick);
    LinearSlider::mouseUp (event);
}

int PSSwitch::TakeStepFrom (int state)
{
    const int next = state + clickDirection;

    if (next >= 0 && next < numStates)
        return next;

    clickDirection = next < 0 ? 1 : -1;
    return numStates < 2 ? 0 : next < 0 ? 1 : numStates - 2;
}

void PSSwitch::OnClick()
{
    // An Alt-click has reset the switch in a gesture of its own, and a tiny drag may have chosen a state already.
    if (numStates < 1 || IsInLearnMode() || getThumbBeingDragged() < 0 || getValue() != valueAtGestureStart)
        return;

    const int oldState = (int) getValue();
    const int newState = TakeStepFrom (oldState);
    setValue (newState, juce::sendNotificationSync);

    // A click is recorded whatever the settings say, and so not again by the gesture that ends after it.
    valueAtGestureStart = getValue();

    if (auto* gui = GetGui(); gui != nullptr && allowUndo)
    {
        gui->undoManager.BeginStep (juce::translate ("Set") + " " + GetDisplayName());
        gui->undoManager.Record (std::make_unique<PSComponentUndo> (core, GetName(), oldState, newState, true));
    }
}
