/*
 * Carries a module's image calls to the PSImage behind a handle. Image names are turned into
 * resource IDs through the control's own panel, singly or as a pair of normal and high-resolution
 * image, before the control sees them. Setters ignore a handle that finds no control; getters
 * answer with 0 or a null pointer. Frame numbers, periods and layouts are passed on unchecked, so
 * their limits are the control's concern.
 */
#include "controls/display/PSImage.h"
#include "controls/framework/HostOperations.h"
#include "support/Log.h"

namespace
{
// An empty name gives the null ID without asking the panel.
juce::Uuid ImageID (const PSImage& control, const char* name)
{
    const auto text = FromLatin1 (name);
    return text.isNotEmpty() ? control.GetPanel()->GetRezID (text, "image") : juce::Uuid::null();
}

PSImage::ImagePair ImageIDs (const PSImage& control, const char* name, const char* hiResName = nullptr)
{
    return { ImageID (control, name), ImageID (control, hiResName) };
}
}

Handle PSHost::ModuleImage_CreateImageGUIObject (ModuleImage* object, bool isAnimation)
{
    return HandleOf (Create<PSImage> (object, isAnimation));
}

void PSHost::ModuleImage_SetCurrentImage (Handle handle, const char* image)
{
    if (auto control = Find<PSImage> (handle))
        control->SetImage (ImageIDs (*control, image));
}

void PSHost::ModuleImage_AddNewImage (Handle handle, const char* image)
{
    if (auto control = Find<PSImage> (handle))
        control->AddImage (ImageIDs (*control, image));
}

void PSHost::ModuleImage_AddImageFromMemory (Handle handle, const void* data, std::int64_t size)
{
    // Null data and sizes that are not positive or do not fit an int all count as no data. The
    // control is still called then, with a size of 0, so it is the one that decides what an empty
    // image means.
    const bool hasData = data != nullptr && size > 0 && size <= std::numeric_limits<int>::max();

    try
    {
        if (auto control = Find<PSImage> (handle))
            control->AddImageFromMemory (data, hasData ? (size_t) size : 0);
    }
    catch (const std::bad_alloc&)
    {
        Log ("There is not enough memory for the module's image");
    }
}

void PSHost::ModuleImage_Clear (Handle handle)
{
    if (auto control = Find<PSImage> (handle))
        control->Clear();
}

int PSHost::ModuleImage_GetNumberOfFrames (Handle handle)
{
    // Find's result is tested before use, so a handle without a control reports 0 frames.
    const auto control = Find<PSImage> (handle);
    return control ? control->GetNumberOfFrames() : 0;
}

void PSHost::ModuleImage_SetCurrentFrame (Handle handle, int frame)
{
    if (auto control = Find<PSImage> (handle))
        control->SetCurrentFrame (frame);
}

int PSHost::ModuleImage_GetCurrentFrame (Handle handle)
{
    const auto control = Find<PSImage> (handle);
    return control ? control->GetCurrentFrame() : 0;
}

void PSHost::ModuleImage_SetAnimationSpeed (Handle handle, int periodMs, bool applyNow)
{
    if (auto control = Find<PSImage> (handle))
        control->SetAnimationSpeed (periodMs, applyNow);
}

void PSHost::ModuleImage_Animate (Handle handle, bool loop)
{
    if (auto control = Find<PSImage> (handle))
        control->Animate (loop);
}

void PSHost::ModuleImage_SetAnimateMode (Handle handle, AnimationMode mode)
{
    if (auto control = Find<PSImage> (handle))
        control->SetAnimateMode (mode);
}

void PSHost::ModuleImage_StartAnimation (Handle handle, AnimationMode mode, bool loop, int periodMs, int startFrame)
{
    if (auto control = Find<PSImage> (handle))
        control->StartAnimation (mode, loop, periodMs, startFrame);
}

// Lends the resource's bytes without copying them: the pointer leads into the item's own data,
// which the module must not free itself. ModuleImage_FreeImageResource hands the loan back and has
// to be given the same name, since the ID is looked up from it again. The size is written in every
// case, and is 0 whenever the result is null.
const void* PSHost::ModuleImage_GetImageResource (Handle handle, const char* image, int& size)
{
    const auto control = Find<PSImage> (handle);
    const auto* item = control ? control->LendResource (ImageID (*control, image)) : nullptr;
    size = item != nullptr ? (int) item->data.getSize() : 0;
    return item != nullptr ? item->data.getData() : nullptr;
}

void PSHost::ModuleImage_FreeImageResource (Handle handle, const char* image)
{
    if (auto control = Find<PSImage> (handle))
        control->TakeBackResource (ImageID (*control, image));
}

// Differs from ModuleImage_SetCurrentImage only in naming the high-resolution image as well; both
// end in the same SetImage.
void PSHost::ModuleImage_SetCurrentImages (Handle handle, const char* image, const char* hiResImage)
{
    if (auto control = Find<PSImage> (handle))
        control->SetImage (ImageIDs (*control, image, hiResImage));
}

void PSHost::ModuleImage_AddNewImagePair (Handle handle, const char* image, const char* hiResImage)
{
    if (auto control = Find<PSImage> (handle))
        control->AddImage (ImageIDs (*control, image, hiResImage));
}

void PSHost::ModuleImage_SetIsArtStrip (Handle handle, bool isArtStrip, int cellWidth, int cellHeight)
{
    if (auto control = Find<PSImage> (handle))
        control->SetIsArtStrip (isArtStrip, cellWidth, cellHeight);
}

void PSHost::ModuleImage_SetCustomArtStripLayout (Handle handle, int rows, int columns, int numFrames)
{
    if (auto control = Find<PSImage> (handle))
        control->SetCustomArtStripLayout (rows, columns, numFrames);
}

// Overload that also takes the number of frames to advance per tick; as a float it can be a
// fraction.
void PSHost::ModuleImage_SetAnimationSpeed (Handle handle, int periodMs, float framesPerTick, bool applyNow)
{
    if (auto control = Find<PSImage> (handle))
        control->SetAnimationSpeed (periodMs, framesPerTick, applyNow);
}

void PSHost::ModuleImage_StopAnimating (Handle handle)
{
    // Animation runs on the control's timer, so stopping that is all that is done; images and
    // current frame are not touched from here.
    if (auto control = Find<PSImage> (handle))
        control->stopTimer();
}

// The function and its context are handed over as plain pointers. Nothing here keeps the context
// alive, so the module has to see to it for as long as the callback is set.
void PSHost::ModuleImage_SetGetFrameCallback (Handle handle, int (*getFrame) (void*), void* context)
{
    if (auto control = Find<PSImage> (handle))
        control->SetGetFrameCallback (getFrame, context);
}

void PSHost::ModuleImage_SetRotationAngleRadians (Handle handle, float radians)
{
    if (auto control = Find<PSImage> (handle))
        control->SetRotationAngle (radians);
}

// The pivot is in floating point, so it can lie between pixels.
void PSHost::ModuleImage_SetRotationPoint (Handle handle, juce::Point<float> pivot)
{
    if (auto control = Find<PSImage> (handle))
        control->SetRotationPoint (pivot);
}

void PSHost::ModuleImage_SetImagesForTheme (Handle handle, const char* theme, const char* image, const char* hiResImage)
{
    if (auto control = Find<PSImage> (handle))
        control->SetImagesForTheme (FromLatin1 (theme), ImageIDs (*control, image, hiResImage));
}

// Takes the image before the theme, the reverse of ModuleImage_SetImagesForTheme. Both are plain
// strings, so the compiler does not notice when they are swapped.
void PSHost::ModuleImage_AddNewImageForTheme (Handle handle, const char* image, const char* theme)
{
    // Passes a single ID, not a pair: there is no high-resolution name on this path.
    if (auto control = Find<PSImage> (handle))
        control->AddImageForTheme (FromLatin1 (theme), ImageID (*control, image));
}

void PSHost::ModuleImage_SetImagesForContainerLayer (Handle handle, const char* layer, const char* image,
                                                     const char* hiResImage)
{
    // The layer is passed on as text; only the two image names are looked up in the panel.
    if (auto control = Find<PSImage> (handle))
        control->SetImagesForContainerLayer (FromLatin1 (layer), ImageIDs (*control, image, hiResImage));
}
