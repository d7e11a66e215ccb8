/*
 * Reduces the general curve editor to one number. A curve from -1 to 1 is kept as a control point
 * whose x and y are equal, and GetCurve turns it back. Show places a value silently, while
 * SetByUser and mouse edits go through a change message to onEdit. settledCurve remembers where an
 * edit began until its last step.
 */
#include "mapping/MyCurveControl.h"

#include "mapping/CellMenu.h"

MyCurveControl::MyCurveControl (PSCore* instance) : PSCurveControl (instance)
{
    editType = TCurveEditType (1);
    startValue = 0.0f;
    endValue = 1.0f;
    borderSize = 1.0f;
    allowUndo = false;

    backgroundColours.Set (juce::Colour (0xff24232f));
    borderColours.Set (juce::Colour (0xff373743));
    dottedLineColours.Set (juce::Colour (0xffc747b2));
    curveColours.Set (juce::Colours::white);
    curveColours.Set (juce::Colours::red, TCurveMouseState::normal);

    setSize (41, 29);
    addChangeListener (this);
}

void MyCurveControl::Place (float curve)
{
    // Maps -1, 0 and 1 to 0, 0.5 and 1, which GetCurve undoes with 2v - 1.
    const auto value = (juce::jlimit (-1.0f, 1.0f, curve) + 1.0f) / 2.0f;
    controlPoint1 = Point (value, value);
    repaint();
}

void MyCurveControl::Show (float curve)
{
    if (! isHeld)
        Place (settledCurve = curve);
}

void MyCurveControl::SetByUser (float curve)
{
    Place (curve);
    // With the mouse up, this one message is a whole edit, so onEdit also gets the earlier curve.
    sendSynchronousChangeMessage();
}

void MyCurveControl::changeListenerCallback (juce::ChangeBroadcaster*)
{
    onEdit (GetCurve(), isHeld ? std::nullopt : std::optional (std::exchange (settledCurve, GetCurve())));
}

juce::String MyCurveControl::GetTooltipText()
{
    // The sign is turned round for display: a curve of -0.25 reads "+25.0% (Exp)", and
    // UserEditComponentValue turns it back.
    const auto percent = 100.0 * GetCurve();
    return percent == 0.0
               ? "Linear"
               : juce::String::formatted (percent < 0.0 ? "+%0.1f%% (Exp)" : "-%0.1f%% (Log)", std::abs (percent));
}

void MyCurveControl::UserEditComponentValue (double percent, const juce::String& text)
{
    if (text.containsIgnoreCase ("lin"))
        percent = 0.0;
    else if (text.containsIgnoreCase ("exp"))
        percent = std::abs (percent);
    else if (text.containsIgnoreCase ("log"))
        percent = -std::abs (percent);

    SetByUser ((float) juce::jlimit (-1.0, 1.0, -percent / 100.0));
}

void MyCurveControl::mouseDown (const juce::MouseEvent& event)
{
    isHeld = true;
    PSCurveControl::mouseDown (event);
}

void MyCurveControl::mouseUp (const juce::MouseEvent& event)
{
    PSCurveControl::mouseUp (event);
    // Cleared before the dispatch, so that the pending change is reported as the last step.
    isHeld = false;

    // Now, before a refresh of the table can take the edited curve for the one that the edit started from.
    dispatchPendingMessages();
    ShowCellMenu (*this, event, GetCurve() == 0.0f, [this] { SetByUser (0.0f); });
}
