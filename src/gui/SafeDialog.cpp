/*
 * Frames a content component with a title bar, a close button and optional resize edges, and
 * places the frame inside a reference component. ShowCentered goes through ShowAt, which finds the
 * reference, attaches and sizes the frame, tells SafeDialogManager and then corrects the position;
 * taking the focus and telling the listener are left to an async update. CloseDialog undoes this
 * and hands the focus back. The mouse methods keep a location and the bounds at the press, from
 * which each drag step works out new bounds, while size changes of the reference or of followed
 * content arrive through componentMovedOrResized.
 */
#include "gui/SafeDialog.h"

#include "gui/GuiManager.h"
#include "gui/SafeDialogManager.h"
#include "toolbar/PSLookAndFeel.h"

namespace
{
/** How much of a frame always stays inside the editor, to be grabbed by. */
constexpr int reachablePixels = 40;
}

SafeDialog::SafeDialog (bool modal, bool followContent, bool resizable)
    : bModal (modal), bFollowContent (followContent), bResizable (resizable),
      closeButton (PSLookAndFeel::CreateCloseButton())
{
    // Escape works through the button, so it asks the listener just as a click does.
    closeButton->addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
    closeButton->setWantsKeyboardFocus (false);
    closeButton->onClick = [this] { OnCloseButton(); };
    addAndMakeVisible (*closeButton);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
}

SafeDialog::~SafeDialog()
{
    if (isOpen)
        CloseDialog();
}

juce::Component* SafeDialog::FindReference (juce::Component* component)
{
    if (auto* gui = component->findParentComponentOfClass<GuiManager>())
        return gui;

    return dynamic_cast<GuiManager*> (component) != nullptr ? component : component->getTopLevelComponent();
}

juce::BorderSize<int> SafeDialog::GetInsets() const
{
    const int side = borderSize + (bResizable ? edgeSize : 0);
    return { borderSize + titleHeight, side, side, side };
}

SafeDialogListener& SafeDialog::GetListener() const
{
    static SafeDialogListener defaults;
    return listener != nullptr ? *listener : defaults;
}

void SafeDialog::ShowCentered (juce::Component* parent, juce::Component* newContent, const juce::String& newTitle,
                               const juce::String& id)
{
    bCentred = true;
    ShowAt (parent, newContent, newTitle, { newContent->getWidth(), titleHeight + newContent->getHeight() }, id);
}

void SafeDialog::ShowAt (juce::Component* parent, juce::Component* newContent, const juce::String& newTitle,
                         juce::Rectangle<int> area, const juce::String& id)
{
    // A scale left from an earlier showing would otherwise still apply to the new content.
    if (bScaleToFit)
        setTransform ({});

    // A dialog shown again while it holds the focus keeps the component it remembered first;
    // otherwise it would later try to give the focus back to itself.
    if (! hasKeyboardFocus (true))
        lastFocus = getCurrentlyFocusedComponent();

    StopListening();
    title = newTitle;
    dialogId = id;
    content = newContent;
    isOpen = true;

    // The frame is placed in the reference's coordinates, so that is its parent too.
    refComponent = FindReference (parent);
    refComponent->addComponentListener (this);
    refComponent->addAndMakeVisible (this);
    setEnabled (true);
    setAlwaysOnTop (! bModal);

    const auto insets = GetInsets();
    addAndMakeVisible (newContent);
    newContent->setTopLeftPosition (insets.getLeft(), insets.getTop());

    if (bFollowContent)
    {
        newContent->addComponentListener (this);
        area.setSize (newContent->getWidth(), newContent->getHeight() + titleHeight);
    }

    // The area counts the title bar in its height, and so do the insets, so it is taken off before
    // they go on: content of 300 by 200 arrives as 300 by titleHeight + 200 and is wrapped as 300
    // by 200.
    setBounds (insets.addedTo (area.withTrimmedTop (titleHeight))
                   .withPosition (refComponent->getLocalPoint (parent, area.getPosition())));

    if (bScaleToFit)
        ScaleToFit (*parent);

    SafeDialogManager::get()->OnShowDialog (this);
    UpdateForDefChange (true);
    triggerAsyncUpdate();
}

void SafeDialog::ScaleToFit (const juce::Component& parent)
{
    // The tighter side decides: a frame of 800 by 500 in a parent of 600 by 400 gives min (0.8,
    // 0.75) = 0.75. A frame that fits is not enlarged, and an empty parent gives 0, which sets no
    // transform.
    const auto factor =
        std::min ((float) parent.getHeight() / (float) getHeight(), (float) parent.getWidth() / (float) getWidth());

    if (factor > 0.0f && factor < 1.0f)
    {
        setTransform (juce::AffineTransform::scale (factor));
        setTopLeftPosition (getX(), 0);
    }
}

void SafeDialog::handleAsyncUpdate()
{
    // Runs later from the message loop, when the dialog may already be closed, hidden or disabled,
    // so each step tests again.
    if (isShowing() && isEnabled() && ! hasKeyboardFocus (true))
        grabKeyboardFocus();

    if (isOpen)
        GetListener().OnSafeDialogShow();
}

void SafeDialog::UpdateForDefChange (bool initialPlacement)
{
    if (refComponent == nullptr)
        return;

    // A frame that was scaled down has its position scaled too.
    const auto room = refComponent->getLocalBounds().transformedBy (getTransform().inverted());
    int x = getX(), y = getY();

    // A modal frame is centred again at each change; another only when first shown, so that the
    // place the user dragged it to survives a resize of the editor.
    if (bCentred && (initialPlacement || bModal))
    {
        x = std::max (0, room.getWidth() / 2 - getWidth() / 2);
        y = std::max (0, room.getHeight() / 2 - (getHeight() + titleHeight) / 2);
    }

    const int margin = reachablePixels + (bResizable ? edgeSize : 0);
    // With a width of 300, no resize edges and a room 800 wide, x stays from -260 to 760, which
    // leaves 40 pixels to grab. The outer max wins in a tiny room, so y is never negative.
    setTopLeftPosition (std::max (std::min (x, room.getWidth() - margin), margin - getWidth()),
                        std::max (std::min (y, room.getHeight() - reachablePixels), 0));
}

void SafeDialog::StopListening()
{
    for (auto* component : { content.get(), refComponent.get() })
        if (component != nullptr)
            component->removeComponentListener (this);
}

void SafeDialog::CloseDialog()
{
    isOpen = false;
    bCentred = false;
    StopListening();

    // A message box may have moved its content to a newer frame.
    if (auto* shown = std::exchange (content, nullptr).get(); isParentOf (shown))
        removeChildComponent (shown);

    if (auto* manager = SafeDialogManager::safeDialogMgrPtr)
        manager->OnCloseDialog (this);

    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);

    // Last, as what had the focus may be an older dialog that has only now been enabled again.
    for (auto* candidate : { std::exchange (lastFocus, nullptr).get(), refComponent.get() })
    {
        // The reference gets the focus only when the earlier owner is gone, hidden or disabled.
        if (candidate != nullptr && candidate->isShowing() && candidate->isEnabled())
        {
            if (! candidate->hasKeyboardFocus (true))
                candidate->grabKeyboardFocus();

            break;
        }
    }
}

void SafeDialog::OnCloseButton()
{
    // The listener may close or delete this dialog during its callback, so both are tested
    // afterwards. The id is passed as a copy, which does not die with the dialog.
    const juce::WeakReference<SafeDialog> alive (this);

    if (isOpen && GetListener().OnDialogClose (juce::String (dialogId)) && alive != nullptr && isOpen)
        CloseDialog();
}

void SafeDialog::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // A mere move needs no answer: the frame is a child of the reference and moves along with it.
    if (! wasResized)
        return;

    if (&component == refComponent)
        UpdateForDefChange (false);
    else
        setBounds (GetInsets().addedTo (component.getLocalBounds()).withPosition (getPosition()));
}

void SafeDialog::paint (juce::Graphics& g)
{
    const int edge = bResizable ? edgeSize : 0;
    const auto frame = getLocalBounds().reduced (edge, 0).withTrimmedBottom (edge);
    auto body = frame;
    const auto titleBar = body.removeFromTop (titleHeight);

    g.setColour (findColour (PSLookAndFeel::titleBarColourId));
    g.fillRect (titleBar);
    g.setColour (findColour (PSLookAndFeel::titleTextColourId));
    g.drawText (title, titleBar.reduced (5, 1).withTrimmedRight (closeButton->getWidth()),
                juce::Justification::centredLeft, true);
    g.setColour (findColour (PSLookAndFeel::dialogBackgroundColourId));
    g.fillRect (body);
    g.setColour (juce::Colours::grey);
    g.drawRect (titleBar);
    g.drawRect (frame);
}

void SafeDialog::resized()
{
    closeButton->setTopRightPosition (getWidth() - (bResizable ? edgeSize : 0) - 1, 0);
}

SafeDialog::Mouse_Location SafeDialog::LocationOf (juce::Point<int> position) const
{
    // Tested first, so the upper corners drag the frame and do not resize it.
    if (position.y <= titleHeight)
        return Mouse_Location::titleBar;

    const bool horizontally = bResizable && GetListener().CanResizeHorizontally();
    const bool atBottom = bResizable && GetListener().CanResizeVertically() && position.y >= getHeight() - edgeSize;

    if (horizontally && position.x >= getWidth() - edgeSize)
        return atBottom ? Mouse_Location::bottomRightCorner : Mouse_Location::rightEdge;

    // Also taken at the bottom left: that corner has no location of its own, so the left edge
    // wins.
    if (horizontally && position.x >= 0 && position.x <= edgeSize)
        return Mouse_Location::leftEdge;

    return atBottom ? Mouse_Location::bottomEdge : Mouse_Location::nowhere;
}

void SafeDialog::SetCursorForLocation (Mouse_Location location)
{
    mouseLocation = location;

    switch (location)
    {
        case Mouse_Location::leftEdge:
        case Mouse_Location::rightEdge: setMouseCursor (juce::MouseCursor::RightEdgeResizeCursor); break;
        case Mouse_Location::bottomEdge: setMouseCursor (juce::MouseCursor::BottomEdgeResizeCursor); break;
        case Mouse_Location::bottomRightCorner:
            setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor);
            break;
        default: setMouseCursor (juce::MouseCursor::ParentCursor); break;
    }
}

void SafeDialog::mouseMove (const juce::MouseEvent& event)
{
    SetCursorForLocation (LocationOf (event.getPosition()));
}

void SafeDialog::mouseUp (const juce::MouseEvent& event)
{
    mouseMove (event);
}

void SafeDialog::mouseDown (const juce::MouseEvent& event)
{
    // Fixes the location for the whole drag, during which no mouseMove arrives. It also covers a
    // press with no move before it, as by touch.
    mouseMove (event);
    mouseDownBounds = getBounds();

    // A modal frame that is waiting under a newer one stays there.
    if (isEnabled())
        SafeDialogManager::get()->OnShowDialog (this);
}

void SafeDialog::mouseDrag (const juce::MouseEvent& event)
{
    if (! isEnabled() || mouseLocation == Mouse_Location::nowhere || refComponent == nullptr)
        return;

    if (mouseLocation == Mouse_Location::titleBar)
        DragTitleBar (event.getOffsetFromDragStart());
    else
        DragEdge (event.getOffsetFromDragStart());
}

void SafeDialog::DragTitleBar (juce::Point<int> offset)
{
    // Counted from the press and not from the last step, so a frame held back at a limit meets the
    // pointer again when that returns.
    const auto wanted = mouseDownBounds.getPosition() + offset;

    setTopLeftPosition (
        std::max (std::min (wanted.x, refComponent->getWidth() - reachablePixels), reachablePixels - getWidth()),
        std::max (std::min (wanted.y, refComponent->getHeight() - titleHeight), 0));
}

void SafeDialog::DragEdge (juce::Point<int> offset)
{
    const auto smallest = GetListener().GetMinSize(), largest = GetListener().GetMaxSize();
    const auto limitWidth = [&] (int width)
    { return std::max (std::min (width, largest.getWidth()), smallest.getWidth()); };
    const auto limitHeight = [&] (int height)
    { return std::max (std::min (height, largest.getHeight()), smallest.getHeight()); };
    // The listener's limits are for the content, so the insets come off here and go back on at the
    // end.
    auto area = GetInsets().subtractedFrom (mouseDownBounds);

    if (mouseLocation == Mouse_Location::leftEdge)
    {
        // The right side stays put: content from 100 to 400 dragged by -50 becomes 350 wide and
        // starts at 50; with a largest width of 320 it starts at 80.
        area.setLeft (area.getRight() - limitWidth (area.getWidth() - offset.x));
    }
    else
    {
        area.setSize (limitWidth (area.getWidth() + (mouseLocation == Mouse_Location::bottomEdge ? 0 : offset.x)),
                      limitHeight (area.getHeight() + (mouseLocation == Mouse_Location::rightEdge ? 0 : offset.y)));
    }

    GetListener().OnDialogUserResize (area);
    setBounds (GetInsets().addedTo (area));
}
