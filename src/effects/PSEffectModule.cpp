/*
 * Runs the panel of one effect: it asks the effect for its ids and name, saves and restores the
 * values of the controls inside it, and lets the user drag it along its chain. The drag handle
 * passes mouse events on to the begin, continue and end steps, which share the isDragging flag and
 * the positions stored at the start. The panel moves itself, but the section, found through the
 * parent components, is told of each step and handles the slots. A drag that could not begin
 * leaves the flag off, so the later steps do nothing.
 */
#include "effects/PSEffectModule.h"

#include "effects/PSEffectModuleChain.h"
#include "effects/PSFxContainer.h"
#include "support/BoundedValueTree.h"
#include "support/Log.h"
#include "support/Text.h"

namespace
{
constexpr auto stateTreeType = "module";
constexpr int typeNameSize = 256;
}

PSEffectModule::PSEffectModule (PSCore* instance) : PSComponentContainer (instance)
{
    dragHandle.setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    addAndMakeVisible (dragHandle);
    // Raises the handle above the panel's other children without asking for keyboard focus.
    dragHandle.toFront (false);
}

juce::Uuid PSEffectModule::GetInstanceID() const
{
    // Starts as zeros, so without an effect the result is the null id.
    std::array<std::uint8_t, 16> id {};

    if (const auto effect = GetObject<ModuleEffectBase>())
        effect->GetInstanceID (id.data());

    return juce::Uuid (id.data());
}

juce::Uuid PSEffectModule::GetTypeID() const
{
    std::array<std::uint8_t, 16> id {};

    if (const auto effect = GetObject<ModuleEffectBase>())
        effect->GetTypeID (id.data());

    return juce::Uuid (id.data());
}

juce::String PSEffectModule::GetEffectTypeName() const
{
    std::array<char, typeNameSize> name {};

    if (const auto effect = GetObject<ModuleEffectBase>())
        effect->GetTypeName (name.data());

    // Ends the text inside the buffer whatever the effect wrote, so at most 255 characters count
    // as the name.
    name.back() = 0;
    return FromLatin1 (name.data(), name.size());
}

//======================================================================================================================
const void* PSEffectModule::GetStateInformation (int& size)
{
    juce::ValueTree tree (stateTreeType);
    SaveToPresetTree (tree);
    // Kept in a member so that the returned pointer outlives this call; the next call replaces the
    // bytes.
    stateData = ValueTreeToBytes (tree);
    size = (int) stateData.getSize();
    return stateData.getData();
}

void PSEffectModule::SetStateInformation (const void* data, int size)
{
    // A negative size has to be stopped before the cast to size_t, which would turn -1 into a huge
    // length.
    if (data == nullptr || size <= 0)
        return;

    if (const auto tree = ReadValueTree (data, (size_t) size); tree.isValid())
        LoadFromPresetTree (tree);
}

void PSEffectModule::SaveToPresetTree (juce::ValueTree& tree)
{
    // The list already contains controls inside nested containers, so one pass reaches them all.
    for (auto* control : GetDescendants())
        if (control->ShouldSaveToPresetTree())
            control->SaveToPresetTree (tree);
}

void PSEffectModule::LoadFromPresetTree (const juce::ValueTree& tree)
{
    // Weakly held: a control's new value can make the module free other controls.
    std::vector<juce::WeakReference<PSComponent>> controls;

    // The whole list is gathered before the first value is set, so changes to the children during
    // loading do not disturb the loop.
    for (auto* control : GetDescendants())
        controls.emplace_back (control);

    for (const auto& control : controls)
        if (control != nullptr && control->ShouldSaveToPresetTree())
            control->LoadFromPresetTree (tree);
}

//======================================================================================================================
PSFxContainer* PSEffectModule::FindSection() const
{
    // Searches upwards through the JUCE parents, and gives null while the panel is outside a
    // section.
    return findParentComponentOfClass<PSFxContainer>();
}

void PSEffectModule::BeginModuleDrag()
{
    auto* section = FindSection();

    if (section == nullptr)
    {
        Log ("PSEffectModule::beginModuleDrag: parent PSFxContainer not found!");
        return;
    }

    isDragging = true;
    int chainIndex = -1, slot = -1;

    // Without a known chain and slot there is nowhere to drag from. The flag is taken back so that
    // the mouse moves that follow are ignored.
    if (! section->GetEffectSlotLocation (chainIndex, slot, *this) || chainIndex < 0)
    {
        Log ("PSEffectModule::beginModuleDrag: Could not get effect location for this module.");
        isDragging = false;
        return;
    }

    const auto* chain = section->GetChain (chainIndex);
    // Remembered along with the panel's x, so that scrolling during the drag can be told apart
    // from mouse movement.
    dragStartViewX = chain != nullptr && chain->viewport != nullptr ? chain->viewport->getViewPositionX() : 0;
    dragStartX = getX();
    // Brings the panel in front of its neighbours, which it will pass over.
    toFront (true);
    section->BeginDrag (*this);
}

void PSEffectModule::ContinueModuleDrag (const juce::MouseEvent& event)
{
    if (! isDragging)
    {
        Log ("PSEffectModule::continueModuleDrag: Drag not in progress, ignoring.");
        return;
    }

    auto* section = FindSection();

    if (section == nullptr)
    {
        Log ("PSEffectModule::continueModuleDrag: parent PSFxContainer not found!");
        return;
    }

    int chainIndex = -1, slot = -1;
    // Looked up again on each move, because the drag itself can put the panel in another slot.
    const auto* chain = section->GetEffectSlotLocation (chainIndex, slot, *this) && chainIndex >= 0
                            ? section->GetChain (chainIndex)
                            : nullptr;

    if (chain == nullptr)
    {
        Log ("PSEffectModule::continueModuleDrag: Could not get effect location for this module.");
        return;
    }

    // The view's own movement keeps the panel under the mouse while the chain scrolls.
    const int viewX = chain->viewport != nullptr ? chain->viewport->getViewPositionX() : 0;
    // Measured from where the button went down, not from the last event, which is why it is added
    // to the starting x.
    const int distance = juce::roundToInt (event.position.x - event.mouseDownPosition.x);
    const int widest = chain->chainComp != nullptr ? chain->chainComp->getWidth() - getWidth() : 0;
    // Started at 200, with the view scrolled by 50 and the mouse 30 to the right, the panel goes
    // to 280. It is held within the chain: 600 wide content and a 150 wide panel allow at most
    // 450. If the panel is wider than the content, widest is negative, and the outer max still
    // gives 0.
    const int x = std::max (0, std::min (dragStartX + (viewX - dragStartViewX) + distance, widest));
    setTopLeftPosition (x, getY());

    // The flag tells on which side of the starting point the mouse is, not which way it last
    // moved; no distance counts as left.
    section->UpdateDrag (*this, distance > 0);
}

void PSEffectModule::EndModuleDrag()
{
    // Clears the flag and tests its old value in one step, so a mouse release without a drag, or a
    // second one, ends here.
    if (! std::exchange (isDragging, false))
        return;

    auto* section = FindSection();

    if (section == nullptr)
    {
        Log ("PSEffectModule::endModuleDrag: parent PSFxContainer not found");
        return;
    }

    // An interval of 0 turns off JUCE's repeated drag events, which would otherwise be sent while
    // the mouse is still.
    juce::Desktop::getInstance().beginDragAutoRepeat (0);
    section->FinishDrag (*this);
}

void PSEffectModule::resized()
{
    dragHandle.resized();
}

//======================================================================================================================
DragHandleComponent::DragHandleComponent (PSEffectModule& owner) : effectModule (owner) {}

void DragHandleComponent::mouseDown (const juce::MouseEvent&)
{
    effectModule.BeginModuleDrag();
}

void DragHandleComponent::mouseDrag (const juce::MouseEvent& event)
{
    effectModule.ContinueModuleDrag (event);
}

void DragHandleComponent::mouseUp (const juce::MouseEvent&)
{
    effectModule.EndModuleDrag();
}

// The panel calls this when it changes size; setting the same bounds again calls nothing.
void DragHandleComponent::resized()
{
    setBounds (0, 0, effectModule.getWidth(), handleHeight);
}
