/*
 * Holds a control's pictures per state in two quality sets and draws the one that fits. The
 * loading methods fill the slots of the sets; Best prefers the first set, and Choose takes the
 * second when its picture is large enough for the pixels on screen. Paint works out the area,
 * picks the picture, draws it directly or through a raster copy, and shades it where the disabled
 * picture is missing. Hit tests and masks take their picture from Best and render it to pixels.
 */
#include "controls/framework/StateImage.h"

#include "controls/framework/RendererState.h"
#include "controls/framework/SkinObj.h"

namespace
{
// In the order of ImageState, since Load uses the state as the index.
constexpr std::array stateNames { "normal", "hover", "pushed", "disabled", "hitTest", "mask" };
const juce::Colour disabledShade (0x4c000000);
}

bool StateImage::Load (const SkinObj& skin, const juce::String& section, bool)
{
    // The old pictures stay until the new ones are found, so that those in both are not decoded again.
    for (size_t state = 0; state < numStates; ++state)
        for (const bool firstSet : { true, false })
            GetDrawing ((ImageState) state, firstSet) =
                Picture::FromResource (skin.GetItemResource (section, stateNames[state], firstSet));

    // The id describes a picture from LoadPanelResourceToState, which this load has just replaced.
    resourceID = juce::Uuid::null();
    return IsLoaded();
}

bool StateImage::LoadPanelResourceToState (const PanelResource* resource, bool firstSet, const juce::Uuid& id)
{
    const auto picture = resource != nullptr ? Picture::FromResource (resource->id) : nullptr;

    if (picture == nullptr)
        return false;

    // Vector art meant for the second set goes to the first after all, and its id is then recorded
    // too.
    firstSet = firstSet || picture->IsVector();
    GetDrawing (normal, firstSet) = picture;

    if (firstSet)
        resourceID = id;

    return true;
}

bool StateImage::LoadAsset (ImageState state, std::string_view path)
{
    return (GetDrawing (state) = Picture::FromAsset (path)) != nullptr;
}

bool StateImage::LoadImageFromCache (ImageDrawing& drawing, const void* data, int size, bool dataIsPermanent)
{
    drawing = dataIsPermanent ? Picture::FromPermanentData (data, size) : Picture::FromData (data, size);
    return drawing != nullptr;
}

void StateImage::Clear()
{
    sets = {};
    resourceID = juce::Uuid::null();
}

void StateImage::Copy (const StateImage& other)
{
    // The assignment below copies the owner along with the pictures and options, so this object's
    // own is put back afterwards.
    auto* ownOwner = owner;
    *this = other;
    owner = ownOwner;
}

void StateImage::ResetCachedImages() const
{
    for (const auto& set : sets)
        for (const auto& drawing : set)
            if (drawing != nullptr)
                drawing->DropRendering();
}

const Picture* StateImage::Best (ImageState state) const
{
    return (sets[0][state] != nullptr ? sets[0][state] : sets[1][state]).get();
}

const Picture* StateImage::Choose (ImageState state, juce::Rectangle<float> screenPixels) const
{
    const auto& low = sets[1][state];

    // One side that is large enough will do: a low-quality picture of 100 by 20 serves an area of
    // 80 by 40 screen pixels, while an area of 200 by 40 goes to Best.
    if (low != nullptr
        && (low->GetBounds().getWidth() >= screenPixels.getWidth()
            || low->GetBounds().getHeight() >= screenPixels.getHeight()))
        return low.get();

    return Best (state);
}

bool StateImage::IsLoaded() const
{
    for (size_t state = 0; state < numStates; ++state)
        if (HasState ((ImageState) state))
            return true;

    return false;
}

juce::Rectangle<int> StateImage::GetBounds() const
{
    for (size_t state = 0; state < numStates; ++state)
        if (const auto* picture = Best ((ImageState) state))
            return picture->GetBounds().toNearestInt();

    return {};
}

void StateImage::GetResourcesUsed (juce::Array<PanelResource*>& resources) const
{
    for (const auto& set : sets)
        for (const auto& drawing : set)
            if (drawing != nullptr && drawing->GetResource() != nullptr)
                resources.addIfNotAlreadyThere (drawing->GetResource());
}

void StateImage::Paint (juce::Graphics& g, ImageState state, bool rotate, float radians,
                        const juce::Rectangle<int>* target, const juce::Point<float>* pivot, float scaleX,
                        float scaleY) const
{
    // Only the size is scaled, so the top left corner stays in place.
    auto area = (target != nullptr ? *target : owner != nullptr ? owner->getLocalBounds() : GetBounds()).toFloat();
    area.setSize (area.getWidth() * scaleX, area.getHeight() * scaleY);

    const auto screenPixels = area * g.getInternalContext().getPhysicalPixelScaleFactor();
    const bool fallsBack = ! HasState (state);
    const auto* picture = Choose (fallsBack ? normal : state, screenPixels);

    if (picture == nullptr || picture->GetBounds().isEmpty() || area.isEmpty())
        return;

    const auto stretchFrom = [&] (juce::Rectangle<float> source)
    { return juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit).getTransformToFit (source, area); };

    // The pivot is mapped with GetBounds, whichever state is drawn: pivot (50, 25) in a picture of
    // 100 by 50, stretched to 200 by 100 at (10, 10), becomes (110, 60).
    const auto centre =
        pivot != nullptr ? pivot->transformedBy (stretchFrom (GetBounds().toFloat())) : area.getCentre();
    const auto turn = rotate ? juce::AffineTransform::rotation (radians, centre.x, centre.y) : juce::AffineTransform();
    // Rendered at the size in screen pixels, not in units of the area, so that the copy stays
    // sharp when zoomed.
    const auto copy =
        keepsRasterCopy && picture->IsVector()
            ? picture->Render (juce::roundToInt (screenPixels.getWidth()), juce::roundToInt (screenPixels.getHeight()))
            : juce::Image();

    const bool shades = fallsBack && state == disabled;

    // The picture keeps the context as it found it, and sets what it reads; a copy of the context's state, which the
    // renderer makes in full, is needed only for the shade and for a copy drawn at full opacity in a context with
    // less. A meter draws its face and its lights from copies at every step.
    if (! copy.isValid() && ! shades)
        return picture->Draw (g, stretchFrom (picture->GetBounds()).followedBy (turn));

    if (copy.isValid() && ! shades && RendererState::AtFullOpacity (g))
        return RendererState::DrawImage (g, copy, stretchFrom (copy.getBounds().toFloat()).followedBy (turn));

    // Puts the caller's opacity and colour back at the end.
    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (1.0f);

    if (copy.isValid())
        RendererState::DrawImage (g, copy, stretchFrom (copy.getBounds().toFloat()).followedBy (turn));
    else
        picture->Draw (g, stretchFrom (picture->GetBounds()).followedBy (turn));

    if (shades)
    {
        // The shade is not turned with the picture; it fills the upright area.
        g.setColour (disabledShade);

        if (ellipticalShading)
            g.fillEllipse (area);
        else
            g.fillRect (area);
    }
}

bool StateImage::HitTestMatches (int x, int y, int width, int height) const
{
    const auto* picture = Best (hitTest);

    // An empty control contains no point, so a width or height of 0 returns here, before the
    // divisions below.
    if (picture == nullptr || ! juce::Rectangle (width, height).contains (x, y))
        return false;

    const auto size = picture->GetBounds().toNearestInt();
    const auto pixels = picture->Render (size.getWidth(), size.getHeight());

    // Integer scaling keeps the pixel inside the picture: in a control 100 wide with a picture 40
    // wide, x 50 reads column 20 and x 99 reads column 39.
    return pixels.isValid()
           && ! pixels.getPixelAt (x * size.getWidth() / width, y * size.getHeight() / height).isTransparent();
}

juce::Image StateImage::GenerateMaskImage (int width, int height) const
{
    const auto* picture = Best (mask);
    return picture != nullptr ? picture->Render (width, height) : juce::Image();
}
