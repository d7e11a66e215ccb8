/*
 * Loads, chooses and paints the pictures and the text that lie over a button in each of its
 * states. Loading a picture also refreshes overlaysActive, which PaintOverlay tests before it
 * draws one; the text is drawn either way. A state with no picture or text colour of its own
 * borrows that of the normal state.
 */
#include "controls/display/PSButton.h"

bool PSButton::CanSetOverlay (const juce::Uuid& id, int state)
{
    // A null id is accepted from hover upwards only, so the normal picture, which the other states
    // fall back on, can't be emptied where this check is kept.
    return state >= (id.isNull() ? StateImage::hover : StateImage::normal) && state <= StateImage::disabled;
}

bool PSButton::LoadOverlayImage (StateImage& image, const juce::Uuid& id)
{
    if (id.isNull())
        image.Clear();

    const ResourceUse resource (id);
    const bool loaded = image.LoadPanelResourceToState (resource.get(), true, id);
    CheckWhetherOverlayImagesShouldBeActive();
    repaint();
    return loaded;
}

void PSButton::SetOverlayImage (const juce::Uuid& id, StateImage::ImageState state)
{
    LoadOverlayImage (overlayImages[state], id);
}

void PSButton::CheckWhetherOverlayImagesShouldBeActive()
{
    overlaysActive = std::ranges::any_of (overlayImages, &StateImage::IsLoaded);
}

void PSButton::GetResourcesUsed (juce::Array<PanelResource*>& resources)
{
    for (const auto& image : overlayImages)
        image.GetResourcesUsed (resources);

    PSComponent::GetResourcesUsed (resources);
}

const StateImage& PSButton::GetOverlayImage (StateImage::ImageState state) const
{
    return overlayImages[overlayImages[state].IsLoaded() ? state : StateImage::normal];
}

juce::Colour PSButton::GetOverlayTextColour (StateImage::ImageState state) const
{
    // Full transparency stands for a colour that was not set.
    return overlayTextColours[overlayTextColours[state].isTransparent() ? StateImage::normal : state];
}

void PSButton::PaintOverlay (juce::Graphics& g, StateImage::ImageState state) const
{
    if (overlaysActive)
    {
        const auto& image = GetOverlayImage (state);
        image.PaintInto (g, state, overlayArea.value_or (image.GetBounds().withCentre (getLocalBounds().getCentre())));
    }

    g.setFont (overlayFont);
    g.setColour (GetOverlayTextColour (state));
    g.drawText (overlayText, overlayArea.value_or (getLocalBounds()), overlayJustification, false);
}
