/*
 * Keeps the frames of a still picture or an animation and paints the one that is due. Frames come
 * from a skin, from resources or from memory. The ids of resource images are remembered apart from
 * their frames, so that a hidden control can drop the frames and OnVisibilityChanged can build
 * them again. A picture for the container's current layer goes before the others; after it an
 * animation tries its strip, then the current theme, then its plain frames.
 */
#include "controls/display/PSImage.h"

#include "controls/display/GifDecoder.h"
#include "controls/framework/PSGLManager.h"
#include "effects/PSComponentContainer.h"

PSImage::PSImage (PSCore* instance, bool shouldAnimate) : WithModuleTooltip (instance), isAnimation (shouldAnimate)
{
    setInterceptsMouseClicks (false, false);
}

void PSImage::DeleteFrames()
{
    frames.clear();
    hasMemoryFrames = false;

    // The marks must go with the frames, or Load would take the images for loaded and not bring
    // them back.
    for (auto& remembered : rememberedImages)
        remembered.isLoaded = false;

    repaint();
}

void PSImage::Clear()
{
    DeleteFrames();
    rememberedImages.clear();
    // From here on RestoreSkin leaves the skin alone, so it can't replace the pictures that are
    // set next.
    showsSkinFrames = false;
}

void PSImage::SetImage (const ImagePair& ids)
{
    Clear();
    AddImage (ids);
}

void PSImage::AddImage (const ImagePair& ids)
{
    // SetImage with a null image therefore only clears.
    if (ids.image.isNull())
        return;

    rememberedImages.push_back ({ ids });

    if (isVisible())
        Load (rememberedImages.back());
}

std::vector<PSImage::ImagePair> PSImage::GetRememberedImages() const
{
    std::vector<ImagePair> pairs;

    for (const auto& remembered : rememberedImages)
        pairs.push_back (remembered.ids);

    return pairs;
}

const PanelResource* PSImage::LendResource (const juce::Uuid& id)
{
    // The use moves into the map and holds the item until it is taken back or the control goes.
    // Lending the same id twice stores two uses, and each TakeBackResource ends one of them.
    ResourceUse use (id);
    return use ? lentResources.emplace (id, std::move (use))->second.get() : nullptr;
}

void PSImage::TakeBackResource (const juce::Uuid& id)
{
    if (const auto found = lentResources.find (id); found != lentResources.end())
        lentResources.erase (found);
}

void PSImage::Load (RememberedImage& remembered)
{
    // Marked before the attempt, so an image that gives no frame is not tried again until
    // DeleteFrames resets the mark.
    if (std::exchange (remembered.isLoaded, true))
        return;

    AppendResource (frames, remembered.ids);
    repaint();
}

void PSImage::AppendResource (Frames& to, const ImagePair& ids)
{
    ResourceUse item (ids.image);

    if (! item)
        return;

    if (const auto& bytes = item->data; GifDecoder::IsGif (bytes.getData(), bytes.getSize()))
    {
        // The GIF's use goes to its first new frame, which need not be the first of the list. It
        // is moved only after decoding, which still reads the item's bytes, and is simply released
        // when no frame came out.
        const auto first = to.size();
        AppendGif (to, bytes.getData(), bytes.getSize());

        if (to.size() > first)
            to[first].gif = std::move (item);

        return;
    }

    const ResourceUse hiRes (ids.hiRes);
    StateImage picture (this);
    picture.LoadPanelResourceToState (item.get(), ! hiRes, ids.image);
    picture.LoadPanelResourceToState (hiRes.get(), true, ids.hiRes);
    to.push_back ({ picture });
}

void PSImage::AppendGif (Frames& to, const void* data, size_t size)
{
    // The stream reads the caller's memory without copying it, so decoding has to end before this
    // returns.
    juce::MemoryInputStream stream (data, size, false);
    juce::Array<juce::Image> images;
    GifDecoder (stream).Decode (images);

    for (const auto& image : images)
    {
        to.push_back ({ StateImage (this) });
        to.back().picture.GetDrawing (StateImage::normal) = Picture::FromImage (image);

        if (image.isValid())
            PSGL_CREATE_IMG (core, &image);
    }
}

void PSImage::AddImageFromMemory (const void* data, size_t size)
{
    // Reloading the skin later, on showing, would delete the new frames.
    RestoreSkin();

    if (GifDecoder::IsGif (data, size))
    {
        AppendGif (frames, data, size);
    }
    else
    {
        frames.push_back ({ StateImage (this) });
        frames.back().picture.GetDrawing (StateImage::normal) = Picture::FromData (data, (int) size);
    }

    // Frames already loaded stay, but the ids go: an image still waiting for the control to be
    // shown would otherwise be appended behind the new frames.
    rememberedImages.clear();
    hasMemoryFrames = true;
    thread_safe_repaint();
}

void PSImage::OnLoadSkin (SkinObj& loadedSkin)
{
    const auto append = [&] (const juce::String& section)
    {
        frames.push_back ({ StateImage (this) });
        frames.back().picture.Load (loadedSkin, section);
    };

    DeleteFrames();
    showsSkinFrames = true;

    if (! isAnimation)
        return append ("image");

    // The numbers must run from 0 without a gap: with frame0, frame1 and frame3, loading stops
    // after frame1.
    for (int number = 0; loadedSkin.GetSectionIndex ("frame" + juce::String (number)) >= 0; ++number)
        append ("frame" + juce::String (number));
}

void PSImage::RestoreSkin()
{
    if (showsSkinFrames && ! skinLoaded && skinName.isNotEmpty())
        SetSkin (skinName);
}

void PSImage::OnVisibilityChanged()
{
    if (! layerImages.empty())
    {
        ChooseLayerPicture();
        repaint();
    }
    else if (isVisible())
    {
        // The skin comes first because loading it deletes all frames and resets the marks; images
        // loaded before it would be lost.
        RestoreSkin();

        for (auto& remembered : rememberedImages)
            Load (remembered);
    }
    else if (ShouldUnloadWhenHidden() && ! hasMemoryFrames)
    {
        UnloadSkin();
        DeleteFrames();
    }
}

void PSImage::SetImagesForTheme (const juce::String& theme, const ImagePair& ids)
{
    themeImagePairs[theme] = ids;
}

void PSImage::AddImageForTheme (const juce::String& theme, const juce::Uuid& id)
{
    // The resource is tested first because the subscript below would leave an empty entry for the
    // theme, which SetTheme would then find.
    if (theme.isNotEmpty() && ResourceUse (id))
        AppendResource (themeAnimationImages[theme], { id });
}

void PSImage::SetTheme (const juce::String& theme)
{
    if (isAnimation)
    {
        // An unknown theme leaves the current one in place. The pointer outlives later additions,
        // since a map doesn't move its elements.
        if (const auto found = themeAnimationImages.find (theme); found != themeAnimationImages.end())
            currentTheme = &found->second;
    }
    else if (const auto found = themeImagePairs.find (theme); found != themeImagePairs.end())
    {
        SetImage (found->second);
    }
}

void PSImage::SetImagesForContainerLayer (const juce::String& layer, const ImagePair& ids)
{
    auto& picture = layerImages[layer];
    // Emptied in place rather than erased from the map, because currentLayer may point to this
    // entry.
    picture.clear();
    AppendResource (picture, ids);

    // A GIF may have added several frames. The one that is kept is also the one that holds the
    // GIF's use.
    if (picture.size() > 1)
        picture.erase (picture.begin() + 1, picture.end());

    ChooseLayerPicture();
}

void PSImage::ChooseLayerPicture()
{
    const auto* container = dynamic_cast<const PSComponentContainer*> (getParentComponent());
    const auto found = container != nullptr ? layerImages.find (container->GetCurrentLayerName()) : layerImages.end();
    currentLayer = found != layerImages.end() ? &found->second : nullptr;
}

void PSImage::GetExtraResourcesUsed (juce::Array<PanelResource*>& resources)
{
    for (const auto& frame : frames)
        if (auto* item =
                frame.gif ? frame.gif.get() : ResourceManager::FindResource (frame.picture.GetResourceID(), false))
            resources.addIfNotAlreadyThere (item);
}

void PSImage::SetIsArtStrip (bool isStrip, int cellWidth, int cellHeight)
{
    strip.isOn = isStrip;
    strip.cellWidth = cellWidth;
    strip.cellHeight = cellHeight;
}

void PSImage::SetCustomArtStripLayout (int rows, int columns, int numCells)
{
    // Negative counts become 0, and with 0 rows or columns PaintCell treats the strip as a single
    // row.
    strip.rows = std::max (rows, 0);
    strip.columns = std::max (columns, 0);
    strip.numCells = std::max (numCells, 0);
}

// A module may turn a picture at every tick for as long as notes sound, minimised or not; a window that shows again
// is painted whole anyway.
void PSImage::SetRotationAngle (float radians)
{
    rotationRadians = std::isfinite (radians) ? radians : 0.0f;
    thread_safe_repaint();
}

void PSImage::SetRotationPoint (juce::Point<float> point)
{
    pivot = point;

    // Without a rotation the pivot changes nothing on screen.
    if (rotationRadians != 0.0f)
        thread_safe_repaint();
}

void PSImage::paint (juce::Graphics& g)
{
    if (currentLayer != nullptr && ! currentLayer->empty())
        return PaintFrame (g, currentLayer->front());

    const auto keepAlive = GetObject();

    if (isAnimation && frameCallback != nullptr && ! frames.empty())
        currentFrame = frameCallback (frameCallbackContext);

    if (frames.empty())
        return;

    // The frame number may come from the callback, so it is checked against each list. A theme
    // with 4 frames has none for number 6, and the plain frame 6 is painted instead if there is
    // one.
    if (! isAnimation)
        PaintFrame (g, frames.front());
    else if (strip.isOn)
        PaintCell (g, frames.front().picture);
    else if (currentTheme != nullptr && juce::isPositiveAndBelow (currentFrame, currentTheme->size()))
        PaintFrame (g, (*currentTheme)[(size_t) currentFrame]);
    else if (juce::isPositiveAndBelow (currentFrame, frames.size()))
        PaintFrame (g, frames[(size_t) currentFrame]);
}

void PSImage::PaintFrame (juce::Graphics& g, const Frame& frame) const
{
    frame.picture.Paint (g, StateImage::normal, rotationRadians != 0.0f, rotationRadians, nullptr,
                         pivot ? &*pivot : nullptr);
}

void PSImage::PaintCell (juce::Graphics& g, const StateImage& picture) const
{
    // In a grid of 3 columns, frame 7 is column 1 of row 2. Rows are spaced by the picture's
    // height divided by their count, not by cellHeight.
    const bool isGrid = strip.rows > 0 && strip.columns > 0;
    const int column = isGrid ? currentFrame % strip.columns : currentFrame;
    const int row = isGrid ? currentFrame / strip.columns : 0;
    const int rowHeight = isGrid ? picture.GetHeight() / strip.rows : 0;
    const juce::Point corner ((float) column * (float) strip.cellWidth, (float) row * (float) rowHeight);

    // A frame outside the picture paints nothing: with cells 10 wide in a strip of 100, frame 10
    // would start at 100, just past the end.
    if (! picture.GetBounds().toFloat().contains (corner))
        return;

    const auto scaleFor = [] (int size, int cellSize) { return cellSize > 0 ? (float) size / (float) cellSize : 1.0f; };
    const juce::Point scale (scaleFor (getWidth(), strip.cellWidth), scaleFor (getHeight(), strip.cellHeight));

    // The cell turns, not the strip, and its neighbours stay out of the corners.
    if (rotationRadians != 0.0f)
    {
        // The pivot is given in the cell's own pixels and scaled to the control: (10, 10) in a 20
        // by 20 cell shown at 40 by 40 is (20, 20).
        const auto centre = pivot ? *pivot * scale : getLocalBounds().toFloat().getCentre();
        g.addTransform (juce::AffineTransform::rotation (rotationRadians, centre.x, centre.y));
        g.reduceClipRegion (getLocalBounds());
    }

    // Moves the cell's corner to the origin, then stretches it. For column 2 of cells 20 wide in a
    // control of 40, the strip's 40 to 60 lands on 0 to 40.
    g.addTransform (juce::AffineTransform::translation (-corner).scaled (scale.x, scale.y));
    picture.PaintInto (g, StateImage::normal, picture.GetBounds());
}
