/*
 * Runs the cables of a panel: it makes, connects, deletes and finds them, and keeps their colours,
 * visibility and animation in step with the settings. Cables live in one owning list, while jacks
 * and multi-jacks are held as bare pointers that must be taken out before they die. Cables and
 * jacks refer to one another by handle, so a removal hands the jacks a zero handle. Three timers
 * drive the picture: one steps the dots, one spawns them and one animates the cables. Undo records
 * go to the GUI's undo manager and are dropped when there is no GUI.
 */
#include "cables/CableMgr.h"

#include "app/PSContainer.h"
#include "app/PSCore.h"
#include "cables/CableMgrCableDrawer.h"
#include "cables/CableMgrSignalDrawer.h"
#include "cables/CableUndo.h"
#include "cables/PSJack.h"
#include "cables/PSMultiJack.h"
#include "controls/framework/Assets.h"
#include "gui/GuiManager.h"
#include "settings/PSPrefs.h"
#include "support/Text.h"

#include <Module.h>
#include <controls/ModuleCable.h>

namespace
{
constexpr int cableLayerOrder = 50;
constexpr int signalLayerOrder = 55;
constexpr int openGLFrameMs = 20;
constexpr int frameMs = 50;
constexpr double leastVisibleBrightness = 0.7;

std::unique_ptr<juce::Drawable> LoadPicture (std::string_view path)
{
    const auto data = FindAsset (path);
    return juce::Drawable::createFromImageData (data.data(), data.size());
}

/** How bright a colour looks, 0 to 1. */
double PerceivedBrightness (juce::Colour colour)
{
    // The weights add up to 1, so white gives 1 and black 0. Pure green gives about 0.83 but pure
    // blue only about 0.26.
    const double r = colour.getFloatRed(), g = colour.getFloatGreen(), b = colour.getFloatBlue();
    return std::sqrt (0.241 * r * r + 0.691 * g * g + 0.068 * b * b);
}

float RandomUnit()
{
    const float value = juce::Random::getSystemRandom().nextFloat();
    // Holds the result below 1 even if the generator should return 1.
    return value >= 1.0f ? 0.9999999f : value;
}
}

CableMgr::CableMgr (PSCore& instance, PSContainer& owner) : core (instance), panel (owner)
{
    setOpaque (false);
    setWantsKeyboardFocus (false);
    dragDrawer.setOpaque (false);
    dragDrawer.setInterceptsMouseClicks (false, false);

    // JUCE takes the layer number as an index among the children, and one past the end puts the
    // child in front. The signal layer is added second, so the dots lie over the cables.
    cableDrawer = std::make_unique<CableMgrCableDrawer> (*this);
    addAndMakeVisible (*cableDrawer, cableLayerOrder);
    signalDrawer = std::make_unique<CableMgrSignalDrawer> (*this);
    addAndMakeVisible (*signalDrawer, signalLayerOrder);

    dotImage = LoadPicture ("cables/dot.svg");
    plugImage = LoadPicture ("cables/plug.svg");
    midiPlugImage = LoadPicture ("cables/midi-plug.svg");

    // Starts both dot timers at a medium pace, 1290 ms between spawns, and leaves the stored
    // intensity alone.
    UpdateAntensity (0.5, false);
    setInterceptsMouseClicks (false, false);

    antStepIntervalMs = 150;
    // With no settings alive, the short-circuit keeps PSPrefs::get() from being called and the 20
    // ms tick is used.
    const bool fast = PSPrefs::refCount < 1 || PSPrefs::get()->IsOpenGLEnabled (false);
    startTimer (animationTimer, fast ? openGLFrameMs : frameMs);

    owner.addAndMakeVisible (this);
    setAlwaysOnTop (true);
    // Sets off resized(), which uses both drawers without a null check, so they must exist by now.
    setBounds (owner.getLocalBounds());
}

CableMgr::~CableMgr()
{
    // The cables go first, so that the jacks are unplugged while the manager still has its lists.
    // The jacks are not owned, and clearing their lists below only forgets the pointers.
    DeleteAll();
    stopTimer (dotStepTimer);
    stopTimer (dotSpawnTimer);
    stopTimer (animationTimer);
    quickSourceMultiJack = nullptr;
    quickSourceJack = nullptr;
    dragDrawer.Clear();
    jacks.clear();
    multiJacks.clear();
}

CableSettings& CableMgr::Prefs()
{
    if (PSPrefs::refCount >= 1)
        return PSPrefs::get()->cableSettings;

    return ownSettings;
}

juce::Colour CableMgr::CableColor()
{
    if (! randomCableColour)
        return cableColour;

    const float hue = RandomUnit();
    const float saturation = RandomUnit();
    const float brightness = RandomUnit();
    const auto colour = juce::Colour::fromHSV (hue, saturation, brightness, 1.0f);

    if (PerceivedBrightness (colour) < leastVisibleBrightness)
        return colour.withBrightness ((float) leastVisibleBrightness);

    return colour;
}

void CableMgr::UpdateAntensity (double intensity, bool store)
{
    auto& settings = Prefs();
    intensity = juce::jlimit (0.0, 1.0, intensity);

    // The clamped value is what gets stored: 1.7 is kept as 1.
    if (store)
        settings.antensity = intensity;

    if (intensity < 0.01)
    {
        settings.signalAnimationOn = false;
        stopTimer (dotSpawnTimer);
        stopTimer (dotStepTimer);
        return;
    }

    settings.signalAnimationOn = true;
    // At 0.5 this gives 0.4, hence a dot every 1290 ms at speed 152; at 1 it gives 0.8, hence 490
    // ms and 244. The factor of 0.8 thus keeps the interval from falling under 490 ms.
    const double scaled = intensity * 0.8;
    // Rounded, as truncation would lose a millisecond to the binary fractions of 0.8.
    settings.antSpawnIntervalMs = juce::roundToInt ((1.0 - scaled) * 2000.0 + 90.0);
    settings.antSpeed = (float) (scaled * 230.0 + 60.0);

    if (isTimerRunning (dotSpawnTimer))
    {
        // Starting a running timer again would begin its wait afresh, so a quick run of changes
        // could hold off the dots. SpawnAnts takes up the new interval at its next tick instead.
        antRestartPending = true;
    }
    else
    {
        startTimer (dotSpawnTimer, settings.antSpawnIntervalMs);
        startTimer (dotStepTimer, antStepIntervalMs);
    }
}

void CableMgr::OnPrefsChanged()
{
    auto& prefs = *PSPrefs::get();
    UpdateAntensity (prefs.cableSettings.antensity, false);

    auto& settings = Prefs();
    settings.cableThickness = (float) juce::jlimit (0.1, 1.0, prefs.cableSettings.cableThickness);

    for (auto& cable : cables)
        cable->Update (settings.animateCables, true);

    // Only the standalone program takes these four from the settings; otherwise the manager keeps
    // the values it has.
    if (core.IsStandalone())
    {
        transparencyLevel = prefs.cableSettings.transparencyLevel;
        randomCableColour = prefs.cableSettings.randomCableColour;
        cableColour = juce::Colour (prefs.cableSettings.cableColour);
        showingCables = prefs.cableSettings.showingCables;
    }

    // The opacity or the visibility may have changed for every cable, which the layer's picture still has. A drag
    // draws without that picture and renews it when it ends.
    if (noDragInProgress)
        cableDrawer->RenewBuffer();

    repaint();
}

void CableMgr::ShowCables (bool show)
{
    if (show == showingCables)
        return;

    showingCables = show;

    if (core.IsStandalone())
        Prefs().showingCables = show;

    cableDrawer->RenewBuffer();
    UpdateOtherCablesIfNecessary (false);
    repaint();
}

void CableMgr::UpdateOtherCablesIfNecessary (bool)
{
    for (auto& cable : cables)
        cable->Update (true, false);
}

void CableMgr::SetHoverJack (Handle jackID)
{
    const auto& settings = Prefs();

    if (jackID != hoverJackID && (settings.hoverJackOnly || settings.transButCurJack))
    {
        // The cables at the jack that the pointer leaves or enters change their opacity.
        for (const auto handle : { hoverJackID, jackID })
        {
            if (auto* jack = FindJack (handle))
            {
                if (auto* multiJack = jack->GetMultiJack())
                    multiJack->InvalidateJackAndCables();
                else if (auto* cable = jack->GetCable())
                    cable->Invalidate();
            }
        }
    }

    hoverJackID = jackID;

    // Only a zero handle clears hoverCableID here. A jack without a cable leaves the earlier value
    // standing.
    if (jackID == 0)
    {
        hoverCableID = 0;
    }
    else if (auto* jack = FindJack (jackID); jack != nullptr && jack->cableID > 0 && FindCable (jack->cableID))
    {
        hoverCableID = jack->cableID;
    }
}

//======================================================================================================================
Cable* CableMgr::AddCable (TCableType type)
{
    auto cable = std::make_unique<Cable> (&core, *this);
    cable->baseColour = cable->displayColour = CableColor();

    // A MIDI cable has no object on the module's side.
    if (auto* module = core.GetModule(); module != nullptr && type != TCableType::midi)
    {
        // When the module returns no object, the cable is still made and kept, just without one.
        if (auto* object = module->CreateCable ((int) type))
        {
            cable->SetObject (object);
            object->SetHandle (cable->GetID());
            cable->SetName (FromLatin1 (object->name, sizeof (object->name)));
            cable->SetDisplayName (FromLatin1 (object->displayName, sizeof (object->displayName)));
        }
    }

    cable->cableType = type;
    // The list holds pointers, so the address returned stays good when the list grows, until the
    // cable is deleted.
    return cables.emplace_back (std::move (cable)).get();
}

Cable* CableMgr::AddAndConnectCable (Handle jack1ID, Handle jack2ID, bool withUndo, const juce::Colour* colour)
{
    auto chosen = CableColor();

    if (colour != nullptr)
        chosen = *colour;

    auto* first = FindJack (jack1ID);
    auto* second = FindJack (jack2ID);

    // A cable with one end, or between jacks that refuse each other, would be left hanging and undo would make it
    // again; so nothing is made.
    if (first == nullptr || second == nullptr || first->jackType == second->jackType)
        return nullptr;

    auto* cable = AddCable (CableTypeOf (first->jackType));

    // A refused connection takes the new cable out again, without undo, as nothing has been
    // recorded for it yet.
    if (! cable->setJacks (jack1ID, jack2ID, withUndo))
    {
        DeleteCable (cable->GetID(), false);
        return nullptr;
    }

    // AddCable has drawn a colour of its own, which with random colours differs from the chosen
    // one. Setting it here makes the cable agree with the undo record below.
    cable->SetColor (chosen);

    if (withUndo)
        Record (std::make_unique<CableUndo> (core, CableUndo::connect, jack1ID, jack2ID, chosen));

    return cable;
}

void CableMgr::DeleteCable (Handle cableID, bool withUndo)
{
    const auto found = std::find_if (cables.begin(), cables.end(),
                                     [cableID] (const auto& cable) { return cable->GetID() == cableID; });

    if (found == cables.end())
        return;

    auto& cable = **found;
    cable.Invalidate();
    auto* first = cable.getJack1();
    auto* second = cable.getJack2();

    // Recorded while both ends are still known. A cable with a loose end has no pair to connect
    // again, so it goes without a record.
    if (withUndo && first != nullptr && second != nullptr)
        Record (std::make_unique<CableUndo> (core, CableUndo::disconnect, first->GetID(), second->GetID(),
                                             cable.baseColour));

    // Taking the cable out of the list first, so that the jacks see it gone while they shrink their multi-jacks.
    auto owned = std::move (*found);
    // The move left a null in the cable's slot, and that null is what gets erased. The cable
    // itself lives on in the local pointer until the method returns, although FindCable no longer
    // finds it.
    cables.erase (std::find (cables.begin(), cables.end(), nullptr));
    dragDrawer.repaint();

    if (first != nullptr)
        first->SetCable (0, withUndo);

    if (second != nullptr)
        second->SetCable (0, withUndo);
}

void CableMgr::DeleteAll()
{
    for (auto& cable : cables)
    {
        cable->Invalidate();

        for (auto* jack : { cable->getJack1(), cable->getJack2() })
            if (jack != nullptr)
                jack->SetCable (0, false);
    }

    // Cleared only after the loop, so that the loop does not erase from the list it is walking.
    cables.clear();
}

Cable* CableMgr::FindCable (Handle cableID) const
{
    if (cableID <= 0)
        return nullptr;

    for (const auto& cable : cables)
        if (cable->GetID() == cableID)
            return cable.get();

    return nullptr;
}

PSJack* CableMgr::FindJack (Handle jackID) const
{
    // Only zero means no jack; a negative handle is searched for, unlike in FindCable.
    if (jackID == 0)
        return nullptr;

    for (auto* jack : jacks)
        if (jack->GetID() == jackID)
            return jack;

    return nullptr;
}

void CableMgr::AddJack (PSJack& jack)
{
    // Adding a jack twice keeps one entry, so a single RemoveJack is enough to forget it.
    if (std::find (jacks.begin(), jacks.end(), &jack) == jacks.end())
        jacks.push_back (&jack);
}

void CableMgr::RemoveJack (PSJack& jack)
{
    if (const auto found = std::find (jacks.begin(), jacks.end(), &jack); found != jacks.end())
        jacks.erase (found);

    // Without this the handle of a jack that is gone would go on counting as hovered.
    if (hoverJackID == jack.GetID())
        hoverJackID = 0;
}

PSMultiJack* CableMgr::FindMultiJack (const juce::String& name) const
{
    // If two share a name, the one added first is found.
    for (auto* multiJack : multiJacks)
        if (multiJack->GetName() == name)
            return multiJack;

    return nullptr;
}

void CableMgr::AddMultiJack (PSMultiJack& multiJack)
{
    multiJacks.push_back (&multiJack);
}

void CableMgr::RemoveMultiJack (PSMultiJack& multiJack)
{
    std::erase (multiJacks, &multiJack);
}

juce::Point<float> CableMgr::CentreOf (const juce::Component& jack, bool exact) const
{
    const auto origin = getLocalPoint (&jack, juce::Point<int>()).toFloat();

    // For a jack 25 wide and 24 high, the exact centre is 12.5 and 12 from its corner, and the
    // whole-pixel one 12 and 12.
    if (exact)
        return origin + juce::Point ((float) jack.getWidth() * 0.5f, (float) jack.getHeight() * 0.5f);

    // Whole-pixel halves, rounded toward zero, so that a cable ends on a pixel of the jack.
    const int halfWidth = jack.getWidth() / 2;
    const int halfHeight = jack.getHeight() / 2;
    return origin + juce::Point ((float) halfWidth, (float) halfHeight);
}

bool CableMgr::IsUndoing() const
{
    return core.gui != nullptr && core.gui->undoManager.isPerformingUndoRedo();
}

void CableMgr::BeginUndoStep (const juce::String& name)
{
    if (core.gui != nullptr)
        core.gui->undoManager.BeginStep (name);
}

void CableMgr::Record (std::unique_ptr<juce::UndoableAction> action)
{
    // Without a GUI the action is destroyed here unperformed, so callers must not count on it to
    // change anything.
    if (core.gui != nullptr)
        core.gui->undoManager.Record (std::move (action));
}

juce::Drawable* CableMgr::PlugImageFor (TCableType type) const
{
    return type == TCableType::midi ? midiPlugImage.get() : plugImage.get();
}

Cable* CableMgr::GetDragCable() const
{
    return static_cast<Cable*> (dragCable.get());
}

//======================================================================================================================
void CableMgr::resized()
{
    cableDrawer->setBounds (getLocalBounds());
    signalDrawer->setBounds (getLocalBounds());
}

void CableMgr::setVisible (bool show)
{
    if (show != isVisible())
        Component::setVisible (show);
}

void CableMgr::timerCallback (int timerID)
{
    switch (timerID)
    {
        // This tick and the animation tick call the same method, and only the flag tells it which
        // of them is calling.
        case dotStepTimer:
            for (auto& cable : cables)
                cable->UpdateSignalAnimation (true);
            break;

        case dotSpawnTimer: SpawnAnts(); break;

        case animationTimer:
            for (auto& cable : cables)
            {
                cable->UpdateAnimation (false);
                cable->UpdateSignalAnimation (false);
            }
            break;

        default: break;
    }
}

void CableMgr::SpawnAnts()
{
    const auto& settings = Prefs();

    for (auto& cable : cables)
    {
        const bool atHoverJack = hoverJackID != 0 && (cable->jack1ID == hoverJackID || cable->jack2ID == hoverJackID);

        // Dots go only to cables at the hovered jack, and only while transButCurJack is on. The
        // other cables lose theirs at each spawn tick.
        if (! settings.transButCurJack || ! atHoverJack)
        {
            cable->ClearAnyAnts();
            continue;
        }

        // A silent cable gets no new dot, but the ones it has are left to it.
        if ((float) cable->GetSignalLevel() != 0.0f)
            cable->AddAnt();
    }

    // A change from 1290 to 490 ms made in mid-wait lets the 1290 run out and counts 490 from
    // here.
    if (antRestartPending)
    {
        startTimer (dotSpawnTimer, settings.antSpawnIntervalMs);
        antRestartPending = false;
    }
}
