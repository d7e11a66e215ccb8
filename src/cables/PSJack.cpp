/*
 * A socket on the panel that holds at most one cable, by handle. It registers with the cable
 * manager while it lives, and turns pointer events into cable drags, quick connections or a menu,
 * passing most of them on to the module as well. SetCable is where a cable arrives or leaves: it
 * tells the module, then lets the multi-jack grow or shrink. Several calls made here can delete
 * this very jack, so handlers hold a SafePointer and check it before they touch members again.
 */
#include "cables/PSJack.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "cables/CableMgr.h"
#include "cables/CableUndo.h"
#include "cables/JackMenu.h"
#include "cables/PSMultiJack.h"
#include "gui/GuiManager.h"
#include "gui/widgets/PopupColorPicker.h"
#include "platform/Modifiers.h"
#include "settings/PSPrefs.h"

#include <Module.h>
#include <controls/ModuleCable.h>

namespace
{
// Diameter of the coloured disc on a plug, for jacks other than MIDI ones.
constexpr int otherPlugInset = 11;
// A multi-jack with fewer jacks than this keeps them all when a cable is pulled.
constexpr int shrinkingFrom = 7;

using JackMenu::HasButton;
using JackMenu::IsCommandClick;
}

PSJack::PSJack (PSCore* instance, JackType type) : PanelControl (instance), jackType (type)
{
    // Sockets are round, and so is their shading while they cannot take a cable.
    stateImage.ellipticalShading = true;

    // The socket is then drawn from a cached image, so a change to its looks shows only after
    // repaint().
    if (getCachedComponentImage() == nullptr)
        setBufferedToImage (true);

    if (auto* manager = GetCableMgr())
        manager->AddJack (*this);
}

PSJack::~PSJack()
{
    auto* manager = GetCableMgr();

    if (manager == nullptr)
        return;

    // Its multi-jack lets go of it first, or pulling its cable out would make the multi-jack give it back to the
    // module and delete it once more.
    if (auto* multiJack = GetMultiJack())
        multiJack->ForgetJack (*this);

    // A cable to a jack that the module freed would hang in the air.
    if (HoldsCable())
        manager->DeleteCable (cableID, false);

    manager->RemoveJack (*this);
}

CableMgr* PSJack::GetCableMgr() const
{
    auto* panel = GetPanel();
    return panel != nullptr ? panel->GetCableMgr() : nullptr;
}

PSMultiJack* PSJack::GetMultiJack() const
{
    // Membership is the component hierarchy itself, so there is no second pointer to keep in step.
    // A jack with another parent, or none, gives null.
    return dynamic_cast<PSMultiJack*> (getParentComponent());
}

// Looks the handle up on every call instead of keeping a pointer, so callers must expect null even
// while cableID is set.
Cable* PSJack::GetCable() const
{
    auto* manager = GetCableMgr();
    return manager != nullptr ? manager->FindCable (cableID) : nullptr;
}

juce::Point<float> PSJack::ToManager (juce::Point<float> local) const
{
    auto* manager = GetCableMgr();
    return manager != nullptr ? manager->getLocalPoint (this, local) : local;
}

//======================================================================================================================
void PSJack::TellModule (Cable* cable)
{
    // Above API level 1 the module itself is told, with the jack as an argument; otherwise the
    // jack's own object is. Never both, so a module does not hear of one change twice.
    auto* module = core != nullptr ? core->GetModule() : nullptr;
    const auto object = GetObject<ModuleJack>();
    const bool newInterface = core != nullptr && core->apiLevel > 1;

    if (cable == nullptr)
    {
        if (newInterface && module != nullptr)
            module->OnCableDisconnected (object.get());
        else if (! newInterface && object)
            object->OnCableDisconnected();

        return;
    }

    if (newInterface && module != nullptr)
        module->OnCableConnected (object.get(), cable->GetModuleCable());
    else if (! newInterface && object && cable->GetModuleCable() != nullptr)
        object->OnCableConnected (cable->GetModuleCable());
}

void PSJack::SetCable (Handle newCableID, bool withUndo)
{
    // Setting the same handle again must not call the module a second time or resize the
    // multi-jack.
    if (newCableID == cableID)
        return;

    // Stored before anything else, because GetCable() below looks up the new handle and the
    // multi-jack's count should see the new state.
    cableID = newCableID;
    auto* manager = GetCableMgr();
    auto* multiJack = GetMultiJack();

    // While a drag runs the multi-jacks keep their size, and while the history replays its own records do the growing
    // and shrinking.
    const bool mayResize = manager != nullptr && manager->noDragInProgress && ! manager->IsUndoing();

    if (newCableID == 0)
    {
        TellModule (nullptr);

        // Shrinks only if another empty jack remains. With 8 jacks and 5 cables left, 8 > 6 and
        // this jack goes; with 7 jacks and 6 cables, 7 > 7 fails and it stays as the only spare.
        if (multiJack != nullptr && mayResize && multiJack->GetNumJacks() >= shrinkingFrom
            && multiJack->GetNumJacks() > multiJack->CountJacksWithCables() + 1)
            multiJack->RemoveJack (GetID(), withUndo);
    }
    else if (auto* cable = GetCable())
    {
        TellModule (cable);

        // Keeps one jack free: when the fourth of 4 jacks takes a cable, a fifth is added.
        if (multiJack != nullptr && mayResize && multiJack->CountJacksWithCables() == multiJack->GetNumJacks())
            multiJack->AddNewJack (withUndo);
    }

    repaint();

    if (auto* parent = getParentComponent())
        parent->repaint();
}

//======================================================================================================================
void PSJack::mouseMove (const juce::MouseEvent& event)
{
    if (auto* manager = GetCableMgr(); manager != nullptr && ! HasButton (event))
        manager->SetHoverJack (GetID());

    ForwardMouseMove (event);
}

void PSJack::mouseEnter (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    isHovered = true;
    repaint();

    // While this jack drags a cable, entering and leaving it do not change the manager's hover
    // jack.
    if (auto* manager = GetCableMgr(); manager != nullptr && ! isDraggingCable)
        manager->SetHoverJack (GetID());
}

void PSJack::mouseExit (const juce::MouseEvent& event)
{
    if (isEnabled())
    {
        isHovered = false;
        repaint();

        if (auto* manager = GetCableMgr(); manager != nullptr && ! isDraggingCable)
            manager->SetHoverJack (0);
    }

    ForwardMouseExit (event);
}

void PSJack::mouseDown (const juce::MouseEvent& event)
{
    // A press alone picks up no cable. The drag starts with the first mouseDrag, which sets this
    // flag.
    isDraggingCable = false;

    if (auto* manager = GetCableMgr(); manager != nullptr && IsCommandClick (event))
        manager->SetQuickConnectMode (true);

    ForwardMouseDown (event);
}

void PSJack::mouseDrag (const juce::MouseEvent& event)
{
    auto* manager = GetCableMgr();

    // In quick-connect mode the release makes the connection, so no cable may be dragged from the
    // same press.
    if (manager != nullptr && ! IsPopupClick (event.mods) && ! manager->quickConnectMode)
    {
        const auto point = ToManager (event.position);

        if (isDraggingCable)
        {
            manager->OnCableDrag_Continue (this, point, event);
        }
        else
        {
            manager->OnCableDrag_Start (this, point, false);
            isDraggingCable = true;
        }
    }

    // The module hears a drag as a mouse move.
    ForwardMouseMove (event);
}

void PSJack::mouseUp (const juce::MouseEvent& event)
{
    auto* manager = GetCableMgr();

    if (IsPopupClick (event.mods))
    {
        if (hasContextMenu && manager != nullptr)
        {
            ShowMenu (event);
            return; // The release goes to the module once the menu has closed.
        }
    }
    else if (manager != nullptr && manager->quickConnectMode)
    {
        QuickConnect (event);
    }
    else if (manager != nullptr && isDraggingCable)
    {
        // Ending the drag may delete this jack. In that case the flag must not be written, nor the
        // release passed on.
        const juce::Component::SafePointer<PSJack> alive (this);
        manager->OnCableDrag_End (this, ToManager (event.position), event);

        if (alive == nullptr)
            return;

        isDraggingCable = false;
    }

    ForwardMouseUp (event);
}

// The first click sets the source, and a click on a jack of the partner type connects to it. A
// jack of any other type leaves the source in place, so another can be tried. The caller has made
// sure that there is a manager.
void PSJack::QuickConnect (const juce::MouseEvent& event)
{
    auto& manager = *GetCableMgr();
    const juce::Component::SafePointer<PSJack> alive (this);

    if (manager.quickSourceJack == nullptr && manager.quickSourceMultiJack == nullptr)
    {
        manager.quickSourceJack = this;
        manager.quickSourceMultiJack = nullptr;
        manager.quickSourceType = (int) jackType;
        manager.UpdateJacksForDrag (manager.quickConnectMode, this);
    }
    else if (PartnerOf (jackType) == manager.quickSourceType)
    {
        // A jack in a multi-jack keeps its cable, and the multi-jack's spare takes the new one. A jack outside any
        // gives its cable up, once both ends are known.
        std::vector<Handle> toReplace;
        const auto endOf = [&toReplace] (PSJack& jack) -> PSJack*
        {
            if (! jack.HoldsCable())
                return &jack;

            // Null if the multi-jack has no empty jack to offer, which leads to the alert below.
            if (auto* multiJack = jack.GetMultiJack())
                return multiJack->GetNextEmptyJack();

            toReplace.push_back (jack.cableID);
            return &jack;
        };

        // Remembered apart from the jack, so that the multi-jack can still be animated if it
        // yields no free end.
        const juce::Component::SafePointer<PSMultiJack> sourceMultiJack =
            manager.quickSourceJack != nullptr ? manager.quickSourceJack->GetMultiJack()
                                               : manager.quickSourceMultiJack.getComponent();
        PSJack* source = nullptr;

        if (manager.quickSourceJack != nullptr)
            source = endOf (*manager.quickSourceJack);
        else if (manager.quickSourceMultiJack != nullptr)
            source = manager.quickSourceMultiJack->GetNextEmptyJack();

        // Both ends are held weakly, since finding the other end or deleting the replaced cables
        // may delete a jack. That is why they are tested once more after the deletions.
        const juce::Component::SafePointer<PSJack> sourceEnd (source);
        const juce::Component::SafePointer<PSJack> targetEnd (alive != nullptr ? endOf (*this) : nullptr);

        if (sourceEnd != nullptr && targetEnd != nullptr)
        {
            for (const auto replaced : toReplace)
                manager.DeleteCable (replaced, true);

            if (sourceEnd != nullptr && targetEnd != nullptr)
                manager.AddAndConnectCable (sourceEnd->GetID(), targetEnd->GetID(), true);
        }
        else
        {
            juce::LookAndFeel::getDefaultLookAndFeel().playAlertSound();

            // Only the multi-jack that had no free end is animated, which shows the user where the
            // connection failed.
            if (sourceEnd == nullptr && sourceMultiJack != nullptr)
                sourceMultiJack->AnimateToPlatter (false);

            if (targetEnd == nullptr && alive != nullptr)
                if (auto* multiJack = GetMultiJack())
                    multiJack->AnimateToPlatter (false);
        }
    }

    if (alive == nullptr)
        return;

    // Holding Command keeps the mode on for further connections; modifierKeysChanged ends it when
    // the key is released.
    if (! event.mods.isCommandDown())
        manager.SetQuickConnectMode (false);
}

void PSJack::ShowMenu (const juce::MouseEvent& event)
{
    auto* gui = GetGui();

    if (gui == nullptr)
        return;

    const auto* plugged = GetCable();
    // The answer arrives after this method has returned, so the callback captures a weak pointer
    // and its own copy of the event.
    const juce::Component::SafePointer<PSJack> alive (this);

    JackMenu::Show (
        *gui, localPointToGlobal (event.getMouseDownPosition()), cableID > 0,
        plugged != nullptr ? std::optional (plugged->baseColour) : std::nullopt, "Disconnect Cable",
        [alive, event] (int chosen, const PopupColorPicker& picker)
        {
            if (alive == nullptr)
                return;

            auto& jack = *alive;
            auto* manager = jack.GetCableMgr();

            if (manager != nullptr && chosen == JackMenu::setColour)
            {
                if (jack.cableID > 0)
                {
                    manager->BeginUndoStep (juce::translate ("Set Cable Color"));

                    // The cable is looked up again, as it may have gone while the menu was open.
                    // It is not recoloured here: this kind of CableUndo applies the new colour at
                    // its first perform.
                    if (auto* cable = jack.GetCable())
                        manager->Record (std::make_unique<CableUndo> (*jack.core, *cable, picker.picker.colour));
                }
                else
                {
                    // Without a cable there is nothing to recolour, so the choice applies to
                    // cables made later.
                    JackMenu::SetColourOfNewCables (*manager, picker, jack.core->IsStandalone());
                    jack.core->gui->UpdateToolbar();
                }
            }
            else if (manager != nullptr && chosen == JackMenu::disconnect)
            {
                manager->BeginUndoStep (juce::translate ("Disconnect Cable"));

                if (auto* cable = jack.GetCable())
                    manager->DeleteCable (cable->GetID(), true);
            }

            // Disconnecting can shrink the multi-jack by this jack, so the reference may no longer
            // be used unless the pointer still holds.
            if (alive == nullptr)
                return;

            // The pointer may have moved while the menu was open, so the hover state is worked out
            // afresh from its position on the screen.
            jack.isHovered =
                jack.getLocalBounds().contains (jack.getLocalPoint (nullptr, juce::Desktop::getMousePosition()));
            jack.repaint();
            // The release that mouseUp held back.
            jack.ForwardMouseUp (event);
        });
}

void PSJack::mouseDoubleClick (const juce::MouseEvent& event)
{
    ForwardMouseDoubleClick (event);
}

void PSJack::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    // Covers Command being released without a click, which would otherwise leave the mode on.
    if (auto* manager = GetCableMgr(); manager != nullptr && ! modifiers.isCommandDown() && manager->quickConnectMode)
        manager->SetQuickConnectMode (false);
}

//======================================================================================================================
void PSJack::paint (juce::Graphics& g)
{
    auto state = isHovered ? StateImage::hover : StateImage::normal;

    // Being disabled wins over hovering, since a jack disabled under the pointer still has its
    // hover flag set.
    if (! isEnabled())
        state = StateImage::disabled;

    stateImage.Paint (g, state);

    if (auto* cable = GetCable())
    {
        // Each jack paints only the plug at its own end, in its own coordinates. A cable that
        // names this jack at neither end gets no plug here.
        const bool isFirst = cable->jack1ID == GetID();

        if (isFirst || cable->jack2ID == GetID())
            cable->paintPlugEnds (g, isFirst, ! isFirst, true);
    }
}

juce::String PSJack::WantsSkinType()
{
    switch (CableTypeOf (jackType))
    {
        case TCableType::midi: return "midijack";
        case TCableType::poly: return "polyjack";
        default: return "jack";
    }
}

void PSJack::OnLoadSkin (SkinObj& loadedSkin)
{
    PSComponent::OnLoadSkin (loadedSkin);
    stateImage.Load (loadedSkin, "jack");
    // A MIDI jack's disc scales with the socket, in whole pixels: a width of 31 gives 10. The
    // others use the fixed size.
    plugInset = CableTypeOf (jackType) == TCableType::midi ? getWidth() / 3 : otherPlugInset;
}
