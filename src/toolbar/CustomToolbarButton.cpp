/*
 * Maps an item's id to its picture files, loads them when the button is built, and turns a release
 * of the left button inside the item into a change message. Painting picks the picture through the
 * base class's ShownState, and the width asked of the toolbar comes from the loaded pictures.
 */
#include "toolbar/CustomToolbarButton.h"

#include "toolbar/ToolbarItemIDs.h"

namespace
{
/** The name of each item's pictures in the toolbar's artwork folder. */
const char* ArtworkName (int itemId)
{
    using namespace ToolbarItemIDs;

    switch (itemId)
    {
        case newPreset: return "new";
        case loadPreset: return "load";
        case savePreset: return "save";
        case previousPreset: return "previous";
        case nextPreset: return "next";
        case undo: return "undo";
        case redo: return "redo";
        case settings: return "settings";
        case zoom: return "zoom";
        case oversampling: return "quality";
        case midiLearn: return "midi";
        case mpe: return "mpe";
        case transparency: return "transparency";
        case qwertyKeyboard: return "keyboard";
        case midiPanic: return "panic";
        case showCart: return "cart";
        case help: return "help";
        case updateAvailable: return "update";
        case convertLegacyPresets: return "convert";
        case test: return "test";
        default: return nullptr;
    }
}

/** These have one picture only. */
bool HasOnePicture (int itemId)
{
    using namespace ToolbarItemIDs;
    return itemId == loadPreset || itemId == convertLegacyPresets || itemId == test;
}
}

CustomToolbarButton::CustomToolbarButton (int itemId, const juce::String& label)
    : MyBorderToolbarItem (itemId, label), tooltip (label)
{
    // For the items with one picture, hover and pushed are not even tried, so no load is asked for
    // a file that is not among their artwork.
    for (const auto state : { StateImage::normal, StateImage::hover, StateImage::pushed })
        if (state == StateImage::normal || ! HasOnePicture (itemId))
            LoadArtwork (state, ArtworkFor (itemId, state));
}

CustomToolbarButton::~CustomToolbarButton() = default;

juce::String CustomToolbarButton::ArtworkFor (int itemId, StateImage::ImageState state)
{
    const auto* name = ArtworkName (itemId);

    if (name == nullptr)
        return {};

    // Undo under the pointer gives "toolbar/undo-over.svg"; a state other than hover and pushed,
    // disabled included, gets the "normal" name.
    const char* suffix = state == StateImage::hover ? "over" : state == StateImage::pushed ? "down" : "normal";
    return juce::String ("toolbar/") + name + "-" + suffix + ".svg";
}

bool CustomToolbarButton::LoadArtwork (StateImage::ImageState state, const juce::String& asset)
{
    // Cleared first, so that an empty name or a failed load leaves the state without a picture
    // rather than with its former one.
    StateImage::ClearState (images.GetDrawing (state));
    return asset.isNotEmpty() && images.LoadAsset (state, asset.toStdString());
}

void CustomToolbarButton::mouseDown (const juce::MouseEvent& event)
{
    ToolbarItemComponent::mouseDown (event);
}

void CustomToolbarButton::mouseUp (const juce::MouseEvent& event)
{
    // JUCE sends the release to the component that was pressed, wherever the pointer is by then,
    // so a drag off the item must be told from a click.
    const bool inside = event.x >= 0 && event.x < getWidth() && event.y >= 0 && event.y < getHeight();

    // The exchange stands first so that every release uses up the flag, also one outside the item
    // or of another button; it can then swallow one release at most.
    if (! std::exchange (ignoreNextRelease, false) && event.mods.isLeftButtonDown() && inside)
        sendChangeMessage();

    ToolbarItemComponent::mouseUp (event);
}

bool CustomToolbarButton::getToolbarItemSizes (int, bool vertical, int& preferred, int& minimum, int& maximum)
{
    if (vertical)
        return false;

    preferred = minimum = maximum = images.GetWidth();
    return true;
}

void CustomToolbarButton::paintButtonArea (juce::Graphics& g, int, int, bool isMouseOver, bool isMouseDown)
{
    // The cast relies on ImageState numbering its states as ShownState does, from 0 to 3.
    images.Paint (g, (StateImage::ImageState) ShownState (isMouseOver, isMouseDown));
}
