#include "controls/framework/PSGLManager.h"

#include "app/PSCore.h"

PSGLManager::PSGLManager()
{
    constexpr size_t textureCacheBytes = 128 * 1024 * 1024;

    context.setRenderer (this);
    context.setImageCacheSize (textureCacheBytes);
}

PSGLManager::~PSGLManager()
{
    Detach();
}

void PSGLManager::AddImage (const juce::Image& image)
{
    const juce::ScopedLock scope (lock);

    if (hasContext && image.isValid())
        waiting.add (image);
}

juce::Array<juce::Image> PSGLManager::TakeWaitingImages()
{
    const juce::ScopedLock scope (lock);
    return std::exchange (waiting, {});
}

void PSGLManager::renderOpenGL()
{
    // Drawing a picture puts it in the context's texture cache. The editor is then painted over this one pixel.
    if (const auto images = TakeWaitingImages(); ! images.isEmpty())
        if (const auto renderer = juce::createOpenGLGraphicsContext (context, 1, 1))
            for (const auto& image : images)
                renderer->drawImage (image, {});
}

void PSGLManager::openGLContextClosing()
{
    hasContext = false;
    TakeWaitingImages();
}

void PSGL_CREATE_IMG (PSCore* core, const juce::Image* image)
{
    if (core != nullptr && core->glManager != nullptr && image != nullptr)
        core->glManager->AddImage (*image);
}
