/*
 * Runs a jack that can hold several cables: it routes mouse input, keeps the list of jacks, and
 * draws either a single closed jack or the open platter. A press, drag and release pass
 * pressedJack, isDraggingCable and openedByPress along, and these decide between dragging a cable,
 * toggling the platter and making a quick connection. Jacks come in through the module, whose
 * AddJack call must end in this class's AddJack, and they leave through RemoveJack, which parks
 * them until a timer frees them. Calls into the cable manager or the module can change the list or
 * delete this component, so SafePointers are checked again after them. Four timers drive the
 * delayed opening, the animation, the closing check and the deletion.
 */
#include "cables/PSMultiJack.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "cables/CableMgr.h"
#include "cables/CableUndo.h"
#include "cables/JackMenu.h"
#include "cables/MultiJackUndo.h"
#include "cables/PSJack.h"
#include "gui/GuiManager.h"
#include "gui/widgets/PopupColorPicker.h"
#include "platform/Modifiers.h"
#include "settings/PSPrefs.h"

#include <controls/ModuleMultiJack.h>

namespace
{
// In pixels, compared with the rounded distance from the press. A move of (2, 1) is 2.24, rounds
// to 2 and is still a click; (2, 2) is 2.83, rounds to 3 and starts a drag.
constexpr int dragThreshold = 3;
// With none or one cable plugged in, a press can only mean that cable or an empty jack, so it may
// start a drag. From two on the user has to pick one, so the press opens the platter.
constexpr int platterFromCables = 2;

using JackMenu::HasButton;
using JackMenu::IsCommandClick;

bool IsTouch (const juce::MouseEvent& event)
{
    return event.source.isTouch();
}
}

PSMultiJack::PSMultiJack (PSCore* instance, JackType type) : PanelControl (instance), jackType (type)
{
    platterImage.LoadAsset (StateImage::normal, "cables/platter.svg");
    stateImage.ellipticalShading = platterImage.ellipticalShading = true;
    // It listens to itself, so that componentMovedOrResized makes the cables follow when it moves,
    // grows or shrinks. The destructor takes the listener off again.
    addComponentListener (this);

    // An image cache that is already set is kept. As drawing is cached, a change of state shows
    // only after repaint().
    if (getCachedComponentImage() == nullptr)
        setBufferedToImage (true);

    if (auto* manager = GetCableMgr())
        manager->AddMultiJack (*this);
}

PSMultiJack::~PSMultiJack()
{
    if (auto* manager = GetCableMgr())
        manager->RemoveMultiJack (*this);

    removeComponentListener (this);

    // Out of the list before they go: a jack takes its cable along, and the emptied jack would be given back to the
    // module and deleted once more.
    const auto held = std::exchange (jacks, {});

    // The pointers are cleared by JUCE when a jack is deleted elsewhere, so the null check keeps
    // such a jack from being freed twice.
    for (const auto& jack : held)
        if (jack != nullptr)
            delete jack.getComponent();

    // Jacks that still wait for deletionTimer are freed here, while the other members still exist.
    jacksToDelete.clear();
}

CableMgr* PSMultiJack::GetCableMgr() const
{
    auto* panel = GetPanel();
    return panel != nullptr ? panel->GetCableMgr() : nullptr;
}

//======================================================================================================================
void PSMultiJack::AddJack (PSJack* jack)
{
    // A jack that is already in the list is ignored, so a second call neither doubles the entry
    // nor lays the platter out again.
    if (jack == nullptr || IndexOf (*jack) >= 0)
        return;

    jack->setVisible (false);
    const int order = (int) jacks.size();
    jacks.emplace_back (jack);
    addChildComponent (jack, order);
    jack->setTopLeftPosition (0, 0);

    // The first jack, which had no size of its own, takes the multi-jack's.
    auto* first = GetJack (0);
    // While the platter is open the local bounds are the platter's, not a jack's. Later jacks
    // therefore copy the size of the first one.
    const auto size = first != jack && first->getWidth() > 0 ? first->getLocalBounds() : getLocalBounds();

    // A jack that joins before the skin is loaded gets it later from OnLoadSkin, which goes over
    // the whole list. Until then it is given a size only if it has none.
    if (skinLoaded && ! skin.GetID().isNull())
    {
        jack->setSize (size.getWidth(), size.getHeight());
        jack->OnLoadSkin (skin);
    }
    else if (jack->getWidth() == 0)
    {
        jack->setSize (size.getWidth(), size.getHeight());
    }

    // On an open platter it shows once it has its place on the circle.
    RefitPlatter();
}

// The module returns just a handle. The jack itself must have been put into the list by AddJack
// during that call, and is then looked up by its ID. The result is null without a module object,
// with a handle of 0 or less, or when no jack in the list has that ID.
PSJack* PSMultiJack::AddNewJack (bool withUndo)
{
    const auto object = GetObject<ModuleMultiJack>();

    if (! object)
        return nullptr;

    const auto handle = object->AddJack();

    if (handle <= 0)
        return nullptr;

    const auto found = std::find_if (
        jacks.begin(), jacks.end(), [handle] (const auto& jack) { return jack != nullptr && jack->GetID() == handle; });

    if (found == jacks.end())
        return nullptr;

    auto* jack = found->getComponent();

    // Recorded last, as the undo record is built from the finished jack.
    if (withUndo)
        if (auto* manager = GetCableMgr())
            manager->Record (std::make_unique<MultiJackUndo> (*core, MultiJackUndo::addJack, *jack));

    return jack;
}

// The order matters: the module is told and the undo record made while the jack is still in the
// list, then the manager and the panel drop it, and only then does it change owner. An unknown ID
// does nothing, so a repeated call is harmless.
void PSMultiJack::RemoveJack (Handle jackID, bool withUndo)
{
    const auto found = std::find_if (
        jacks.begin(), jacks.end(), [jackID] (const auto& jack) { return jack != nullptr && jack->GetID() == jackID; });

    if (found == jacks.end())
        return;

    auto* jack = found->getComponent();

    if (const auto object = GetObject<ModuleMultiJack>())
        object->OnJackRemoved (jackID);

    if (withUndo)
        if (auto* manager = GetCableMgr())
            manager->Record (std::make_unique<MultiJackUndo> (*core, MultiJackUndo::removeJack, *jack));

    // Out of the manager's list at once: a handle given back by undo must find the new jack, not this one.
    if (auto* manager = GetCableMgr())
        manager->RemoveJack (*jack);

    if (auto* panel = GetPanel())
        panel->RemovePSComponent (jack);

    // This detaches the jack without deleting it. From here on jacksToDelete owns it, and it must
    // not be deleted anywhere else.
    removeChildComponent (jack);
    // Searched for again by pointer, since an iterator from before the calls above would be
    // invalid if one of them changed the vector. The jack must still be in the list at this point.
    jacks.erase (std::find_if (jacks.begin(), jacks.end(), [jack] (const auto& entry) { return entry == jack; }));
    jacksToDelete.emplace_back (jack);

    // A running timer is not restarted, so removals close together share one deadline: a jack
    // removed 150 ms after the first is freed some 50 ms later, together with it.
    if (! isTimerRunning (deletionTimer))
        startTimer (deletionTimer, deletionDelayMs);

    RefitPlatter();
}

// Has to be called while the jack's Component base is still alive. After that the stored pointer
// reads as null and no longer matches the address. The platter is refitted only if an entry was
// really dropped.
void PSMultiJack::ForgetJack (const PSJack& jack)
{
    if (std::erase_if (jacks, [&jack] (const auto& entry) { return entry == &jack; }) > 0)
        RefitPlatter();
}

// May ask the module for a jack and so change the list: do not call it while iterating over jacks,
// and expect null when the module refuses. A jack made this way gets its own undo record.
PSJack* PSMultiJack::GetNextEmptyJack()
{
    for (auto& jack : jacks)
    {
        if (jack == nullptr)
            break;

        if (! jack->HoldsCable())
            return jack;
    }

    return AddNewJack (true);
}

// The order of the list decides which cable stands for the closed multi-jack when it is painted,
// hovered or dragged, so MoveJack can change the answer.
PSJack* PSMultiJack::GetFirstJackWithCable() const
{
    for (const auto& jack : jacks)
        if (jack != nullptr && jack->HoldsCable())
            return jack;

    return nullptr;
}

// Null for an index out of range, and also for an entry whose jack has been deleted.
PSJack* PSMultiJack::GetJack (int index) const
{
    return juce::isPositiveAndBelow (index, (int) jacks.size()) ? jacks[(size_t) index].getComponent() : nullptr;
}

int PSMultiJack::IndexOf (const PSJack& jack) const
{
    for (size_t i = 0; i < jacks.size(); ++i)
        if (jacks[i] == &jack)
            return (int) i;

    return -1;
}

int PSMultiJack::CountJacksWithCables() const
{
    return (int) std::count_if (jacks.begin(), jacks.end(),
                                [] (const auto& jack) { return jack != nullptr && jack->HoldsCable(); });
}

// The index is the jack's final place, counted after it has been taken out. With A B C D, moving D
// to 1 gives A D B C, and moving A to 2 gives B C A D. An index equal to the size is refused. The
// platter is not laid out again here.
void PSMultiJack::MoveJack (PSJack& jack, int index)
{
    const int current = IndexOf (jack);

    if (current < 0 || index < 0 || index == current || index >= (int) jacks.size())
        return;

    auto entry = jacks[(size_t) current];
    jacks.erase (jacks.begin() + current);
    jacks.insert (jacks.begin() + index, entry);
}

void PSMultiJack::InvalidateJackAndCables()
{
    for (auto& jack : jacks)
        if (jack != nullptr)
            if (auto* cable = jack->GetCable())
                cable->Invalidate();

    repaint();
}

void PSMultiJack::UpdateAttachedCables()
{
    for (auto& jack : jacks)
        if (jack != nullptr)
            if (auto* cable = jack->GetCable())
                cable->Update (true, true);
}

bool PSMultiJack::IsEffectivelyEnabled() const
{
    return isEnabled();
}

// Being switched off just for a cable drag does not count as disabled here, so the mouse handlers
// go on working. The paint method asks isEnabled() instead and shows the disabled picture in both
// cases.
bool PSMultiJack::IsDisabled() const
{
    return ! isEnabled() && ! disabledForDrag;
}

//======================================================================================================================
void PSMultiJack::Forward (const juce::MouseEvent& event, void (PSComponent::*forward) (const juce::MouseEvent&))
{
    (this->*forward) (event);
}

void PSMultiJack::mouseMove (const juce::MouseEvent& event)
{
    auto* manager = GetCableMgr();

    if (manager != nullptr)
    {
        manager->HandleMouseMoveCableLogic (event);

        // Closed, the multi-jack stands in for its first plugged jack, so that jack's cable is the
        // one to highlight. Open, the jacks are on show themselves and nothing is set here.
        if (! HasButton (event) && ! isPlatterOpen && ! IsDisabled() && ! isAnimating)
            if (auto* jack = GetFirstJackWithCable())
                manager->SetHoverJack (jack->GetID());
    }

    Forward (event, &PSComponent::ForwardMouseMove);
}

void PSMultiJack::mouseEnter (const juce::MouseEvent&)
{
    isHovered = true;
    repaint();

    if (auto* manager = GetCableMgr();
        manager != nullptr && ! isDraggingCable && ! isPlatterOpen && ! IsDisabled() && ! isAnimating)
        if (auto* jack = GetFirstJackWithCable())
            manager->SetHoverJack (jack->GetID());
}

void PSMultiJack::mouseExit (const juce::MouseEvent& event)
{
    if (! IsDisabled())
    {
        if (! getLocalBounds().contains (event.getPosition()) || ! isPlatterOpen)
            stopTimer (hoverDelayTimer);

        // An open platter stays hovered and keeps closeCheckTimer running: the pointer may just
        // have moved onto one of its jacks, which also counts as an exit. The timer decides by
        // position whether to close.
        if (! isPlatterOpen)
        {
            stopTimer (closeCheckTimer);
            isHovered = false;
            repaint();
        }

        if (auto* manager = GetCableMgr(); manager != nullptr && ! isPlatterOpen && ! isDraggingCable)
            manager->SetHoverJack (0);
    }

    // Cleared even when disabled or open, so that a later drag cannot carry on with the jack of an
    // earlier press.
    isDraggingCable = false;
    pressedJack = nullptr;
    Forward (event, &PSComponent::ForwardMouseExit);
}

void PSMultiJack::mouseDown (const juce::MouseEvent& event)
{
    openedByPress = false;
    auto* manager = GetCableMgr();

    if (manager != nullptr && ! IsDisabled() && ! IsPopupClick (event.mods) && ! isPlatterOpen && ! isAnimating)
    {
        if (IsCommandClick (event))
        {
            manager->SetQuickConnectMode (true);
        }
        else if (CountJacksWithCables() >= platterFromCables && ! event.mods.isShiftDown())
        {
            // Tells mouseUp that this same press opened the platter, as the release would
            // otherwise toggle it shut again.
            openedByPress = true;
            AnimateToPlatter (IsTouch (event));
        }
        else
        {
            isDraggingCable = false;
            // Reached with fewer than two cables, or with Shift held. The drag takes the first
            // plugged jack, or else the first jack, so that a new cable can be pulled from an
            // empty multi-jack.
            pressedJack = GetFirstJackWithCable();

            if (pressedJack == nullptr)
                pressedJack = GetJack (0);
        }
    }

    Forward (event, &PSComponent::ForwardMouseDown);
}

void PSMultiJack::mouseDrag (const juce::MouseEvent& event)
{
    auto* manager = GetCableMgr();

    if (manager != nullptr && ! IsDisabled() && ! IsPopupClick (event.mods) && ! manager->quickConnectMode
        && pressedJack != nullptr)
    {
        if (isDraggingCable
            || juce::roundToInt (event.getMouseDownPosition().getDistanceFrom (event.getPosition())) >= dragThreshold)
        {
            // Otherwise the platter could spring open in the middle of the drag.
            stopTimer (hoverDelayTimer);
            // The position is relative to this component but is converted as if it were the
            // jack's. The two agree because a closed multi-jack keeps its jacks at (0, 0).
            const auto point = manager->getLocalPoint (pressedJack, event.getEventRelativeTo (this).position);

            if (isDraggingCable)
            {
                manager->OnCableDrag_Continue (pressedJack, point, event);
            }
            else
            {
                isDraggingCable = true;
                manager->OnCableDrag_Start (pressedJack, point, event.mods.isShiftDown());
            }
        }
    }

    Forward (event, &PSComponent::ForwardMouseMove);
}

void PSMultiJack::TogglePlatter (const juce::MouseEvent& event)
{
    if (isPlatterOpen)
        AnimateToNormal();
    else
        AnimateToPlatter (IsTouch (event));
}

void PSMultiJack::mouseUp (const juce::MouseEvent& event)
{
    auto* manager = GetCableMgr();

    if (IsPopupClick (event.mods))
    {
        if (hasContextMenu && manager != nullptr)
        {
            // The event is not forwarded here, because the menu's callback forwards it once the
            // user has chosen.
            ShowMenu (event);
            return;
        }
    }
    else if (manager != nullptr && ! IsDisabled())
    {
        // Connecting or dropping a cable calls out to the manager and the module, which may delete
        // this component. No member may be touched after those calls until this has been checked.
        const juce::Component::SafePointer<PSMultiJack> alive (this);

        if (manager->quickConnectMode)
        {
            QuickConnect (event);
        }
        else if (isDraggingCable)
        {
            if (pressedJack != nullptr)
                manager->OnCableDrag_End (
                    pressedJack, manager->getLocalPoint (pressedJack, event.getEventRelativeTo (this).position), event);

            if (alive == nullptr)
                return;

            isDraggingCable = false;
        }
        else if (! openedByPress && ! isAnimating)
        {
            TogglePlatter (event);
        }

        if (alive == nullptr)
            return;

        pressedJack = nullptr;
    }

    Forward (event, &PSComponent::ForwardMouseUp);
}

void PSMultiJack::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (! IsDisabled() && ! isAnimating)
        TogglePlatter (event);

    Forward (event, &PSComponent::ForwardMouseDoubleClick);
}

// Quick connect lasts as long as the Command key is held, so releasing the key ends it even when
// no second jack was clicked.
void PSMultiJack::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    if (auto* manager = GetCableMgr(); manager != nullptr && ! modifiers.isCommandDown() && manager->quickConnectMode)
        manager->SetQuickConnectMode (false);
}

// Works in two clicks: the first stores this multi-jack as the source, the second, on a jack of
// the partner type, makes the cable. A second click on any other type connects nothing. The caller
// must have checked that there is a manager, as it is dereferenced at once.
void PSMultiJack::QuickConnect (const juce::MouseEvent& event)
{
    auto& manager = *GetCableMgr();
    const juce::Component::SafePointer<PSMultiJack> alive (this);
    auto* first = GetJack (0);

    if (manager.quickSourceJack == nullptr && manager.quickSourceMultiJack == nullptr)
    {
        // Makes sure that a free jack exists, but stores the multi-jack rather than that jack. The
        // jack to use is looked up again at the second click, since it may be taken or gone by
        // then.
        if (GetNextEmptyJack() != nullptr)
        {
            manager.quickSourceJack = nullptr;
            manager.quickSourceMultiJack = this;
            manager.quickSourceType = (int) jackType;
            manager.UpdateJacksForDrag (manager.quickConnectMode, GetJack (0));
        }
        else
        {
            juce::LookAndFeel::getDefaultLookAndFeel().playAlertSound();
            AnimateToPlatter (false);
        }
    }
    else if (first != nullptr && manager.quickSourceType == PartnerOf (first->jackType))
    {
        if (manager.quickSourceJack != nullptr)
        {
            const juce::Component::SafePointer<PSJack> target (GetNextEmptyJack());
            juce::Component::SafePointer<PSJack> source (manager.quickSourceJack.getComponent());
            std::vector<Handle> toReplace;

            // A source jack that is already in use gives way to a free one in its own multi-jack.
            // A single jack has no such neighbour, so its cable is noted for replacement and
            // deleted only once both ends are known.
            if (target != nullptr && source != nullptr && source->HoldsCable())
            {
                if (auto* sourceMultiJack = source->GetMultiJack())
                {
                    source = sourceMultiJack->GetNextEmptyJack();

                    if (source == nullptr)
                    {
                        juce::LookAndFeel::getDefaultLookAndFeel().playAlertSound();
                        sourceMultiJack->AnimateToPlatter (false);
                    }
                }
                else
                {
                    toReplace.push_back (source->cableID);
                }
            }

            if (target != nullptr && source != nullptr)
            {
                for (const auto replaced : toReplace)
                    manager.DeleteCable (replaced, true);

                // Checked again because deleting a cable can take a jack away, which clears its
                // pointer.
                if (target != nullptr && source != nullptr)
                    manager.AddAndConnectCable (target->GetID(), source->GetID(), true);
            }
        }
        else if (manager.quickSourceMultiJack != nullptr)
        {
            const juce::Component::SafePointer<PSMultiJack> sourceMultiJack (
                manager.quickSourceMultiJack.getComponent());
            const juce::Component::SafePointer<PSJack> source (sourceMultiJack->GetNextEmptyJack());
            // Getting the source's jack may have called the module, so this component has to be
            // checked before its own list is used.
            const juce::Component::SafePointer<PSJack> target (alive != nullptr ? GetNextEmptyJack() : nullptr);

            if (source != nullptr && target != nullptr)
            {
                manager.AddAndConnectCable (source->GetID(), target->GetID(), true);
            }
            else
            {
                juce::LookAndFeel::getDefaultLookAndFeel().playAlertSound();

                // The platter of the side that has no free jack opens, so the user can see where
                // the connection failed.
                if (source == nullptr && sourceMultiJack != nullptr)
                    sourceMultiJack->AnimateToPlatter (false);

                if (target == nullptr && alive != nullptr)
                    AnimateToPlatter (false);
            }
        }
    }

    if (! event.mods.isCommandDown())
        manager.SetQuickConnectMode (false);
}

void PSMultiJack::ShowMenu (const juce::MouseEvent& event)
{
    auto* gui = GetGui();

    if (gui == nullptr)
        return;

    const auto* plugged = GetFirstJackWithCable();
    // The callback runs after a choice has been made, by which time the multi-jack may be gone. It
    // therefore holds a SafePointer and not a bare this.
    const juce::Component::SafePointer<PSMultiJack> alive (this);

    JackMenu::Show (
        *gui, localPointToGlobal (event.getMouseDownPosition()), plugged != nullptr,
        plugged != nullptr ? std::optional (plugged->GetCable()->baseColour) : std::nullopt, "Disconnect Cables",
        [alive, event] (int chosen, const PopupColorPicker& picker)
        {
            if (alive == nullptr)
                return;

            auto& multiJack = *alive;
            auto* manager = multiJack.GetCableMgr();
            std::vector<Handle> connectedCables;

            // Handles are kept instead of pointers, so a cable that has vanished in the meantime
            // is found missing by FindCable and skipped.
            for (auto& jack : multiJack.jacks)
                if (jack != nullptr && jack->HoldsCable())
                    connectedCables.push_back (jack->cableID);

            if (manager != nullptr && chosen == JackMenu::setColour && ! connectedCables.empty())
            {
                // Opened once before the loop, so that the records of all the cables belong to one
                // step.
                manager->BeginUndoStep (juce::translate ("Set Cable Color"));

                for (const auto handle : connectedCables)
                    if (auto* cable = manager->FindCable (handle))
                        manager->Record (std::make_unique<CableUndo> (*multiJack.core, *cable, picker.picker.colour));
            }
            else if (manager != nullptr && chosen == JackMenu::setColour)
            {
                JackMenu::SetColourOfNewCables (*manager, picker, multiJack.core->IsStandalone());
                multiJack.core->gui->UpdateToolbar();
            }
            else if (manager != nullptr && chosen == JackMenu::disconnect)
            {
                // Collected first, as each deletion can take a jack out.
                manager->BeginUndoStep (juce::translate ("Disconnect Cables"));

                for (const auto handle : connectedCables)
                    manager->DeleteCable (handle, true);
            }

            if (alive == nullptr)
                return;

            // The pointer may have moved anywhere while the menu was open, so the hover state is
            // worked out afresh from its present position.
            const auto mouse = multiJack.getLocalPoint (nullptr, juce::Desktop::getMousePosition());
            multiJack.isHovered = multiJack.hitTest (mouse.x, mouse.y);
            multiJack.repaint();
            multiJack.ForwardMouseUp (event);
        });
}

//======================================================================================================================
void PSMultiJack::visibilityChanged()
{
    componentIsVisible = isVisible();

    // The skin is loaded when the component is first shown. Hiding frees it only if both the
    // user's preference and this component's own flag allow it, and the next showing loads it
    // again.
    if (isVisible() && ! skinLoaded && skinName.isNotEmpty())
        SetSkin (skinName);
    else if (! isVisible() && skinLoaded && PSPrefs::get()->bUnloadSkinsWhenControlsAreHidden && unloadSkinOnHide)
        UnloadSkin();
}

bool PSMultiJack::hitTest (int x, int y)
{
    if (getLocalBounds().contains (x, y))
        return true;

    for (auto& jack : jacks)
        if (jack != nullptr && jack->getBounds().contains (x, y))
            return true;

    return false;
}

void PSMultiJack::resized()
{
    // The sizes of an open or moving platter are passing ones. Storing them would overwrite the
    // closed bounds in normalBounds.
    if (isPlatterOpen || isAnimating)
        return;

    normalBounds = getBounds();

    for (auto& jack : jacks)
    {
        if (jack == nullptr)
            continue;

        // Only a jack without a size takes this one; the others keep theirs and are just put back
        // at the origin.
        if (jack->getWidth() == 0)
            jack->setSize (getWidth(), getHeight());

        jack->setTopLeftPosition (0, 0);
    }
}

void PSMultiJack::moved()
{
    if (! isPlatterOpen && ! isAnimating)
        normalBounds = getBounds();
}

void PSMultiJack::componentMovedOrResized (juce::Component&, bool, bool)
{
    UpdateAttachedCables();
}

void PSMultiJack::SetName (const juce::String& newName)
{
    PSComponent::SetName (newName);

    for (auto& jack : jacks)
        if (jack != nullptr)
            jack->SetName (newName);
}

juce::String PSMultiJack::WantsSkinType()
{
    switch (CableTypeOf (jackType))
    {
        case TCableType::midi: return "midijack";
        case TCableType::poly: return "polyjack";
        default: return "jack";
    }
}

void PSMultiJack::OnLoadSkin (SkinObj& loadedSkin)
{
    PSComponent::OnLoadSkin (loadedSkin);
    stateImage.Load (loadedSkin, "jack");

    for (auto& jack : jacks)
        if (jack != nullptr)
            jack->OnLoadSkin (loadedSkin);
}

void PSMultiJack::paint (juce::Graphics& g)
{
    auto state = isHovered ? StateImage::hover : StateImage::normal;

    // Comes after the hover test, so disabled wins when both hold.
    if (! isEnabled())
        state = StateImage::disabled;

    if (isPlatterOpen)
    {
        constexpr int pictureJacks = 6;

        // The picture is used for exactly six jacks. With any other number a plain ring is drawn
        // instead.
        if (jacks.size() == pictureJacks)
        {
            platterImage.Paint (g, state);
        }
        else
        {
            const auto area = getLocalBounds().toFloat();
            g.setColour (juce::Colour (0xff3d3d3d));
            g.fillEllipse (area);
            g.setColour (juce::Colour (0xff8f8f8e));
            g.drawEllipse (area, 2.0f);
            g.setColour (juce::Colour (0xff232323));
            const float w = area.getWidth();
            // The hole starts a quarter of the width in. On a platter of 100 by 100 it starts at
            // (25, 25) and is 50 by 50, which centres it. The lower limit of 0 keeps a very flat
            // shape from giving a negative height.
            g.fillEllipse (0.25f * w, 0.25f * w, std::max (w - 0.5f * w, 0.0f),
                           std::max (area.getHeight() - 0.5f * w, 0.0f));
        }

        return;
    }

    stateImage.Paint (g, state);

    // The jacks of a closed multi-jack are hidden, so the plug of the first cable is drawn here.
    // Exactly one of the two flags is true, naming the end of the cable that sits in this jack.
    if (auto* jack = GetFirstJackWithCable())
    {
        auto* cable = jack->GetCable();
        const bool isFirst = cable->jack1ID == jack->GetID();
        cable->paintPlugEnds (g, isFirst, ! isFirst, true);
    }
}

void PSMultiJack::timerCallback (int timerID)
{
    switch (timerID)
    {
        case hoverDelayTimer:
        {
            const auto mouse = getLocalPoint (nullptr, juce::Desktop::getMousePosition());

            // Opens only if the cable is still held over it after the delay. The timer fires once,
            // whatever the outcome.
            if (isHovered && getLocalBounds().contains (mouse))
                AnimateToPlatter (false);

            stopTimer (hoverDelayTimer);
            break;
        }

        case closeCheckTimer:
        {
            // The position is polled because moving between the platter and its jacks sends exits
            // that do not mean the pointer has left.
            const auto mouse = getLocalPoint (nullptr, juce::Desktop::getMousePosition());

            if (isPlatterOpen && ! getLocalBounds().contains (mouse))
                AnimateToNormal();

            break;
        }

        case deletionTimer:
            // Runs from the message loop, after the call that removed the jacks has normally
            // returned, so their own methods are no longer running.
            jacksToDelete.clear();
            stopTimer (deletionTimer);
            break;

        // The animation timer, which has no case of its own, ends up here.
        default: ContinueAnimation(); break;
    }
}

void PSMultiJack::OnMouseOverMultiJack (bool over)
{
    if (! isEnabled())
        return;

    if (over)
    {
        if (! isHovered && ! isAnimating && GetFirstJackWithCable() != nullptr)
        {
            isHovered = true;
            repaint();
            startTimer (hoverDelayTimer, hoverDelayMs);
        }
    }
    else if (isHovered)
    {
        // The delay timer may still be running, but its callback finds isHovered false and just
        // stops itself. If the cable comes back before that, startTimer begins the full 2000 ms
        // again.
        isHovered = false;
        repaint();
    }
}
