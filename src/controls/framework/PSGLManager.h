#pragma once

#include <juce_opengl/juce_opengl.h>

class PSCore;

/** Draws an instance's editor with OpenGL, and uploads pictures as textures before they are first shown. */
class PSGLManager final : private juce::OpenGLRenderer
{
public:
    PSGLManager();
    ~PSGLManager() override;

    void AttachTo (juce::Component& editor) { context.attachTo (editor); }
    void Detach() { context.detach(); }

    /** Any thread. Without an attached editor there is nothing to upload to, and the picture is passed over. */
    void AddImage (const juce::Image& image);

private:
    void newOpenGLContextCreated() override { hasContext = true; }
    void renderOpenGL() override;
    void openGLContextClosing() override;

    juce::Array<juce::Image> TakeWaitingImages();

    juce::OpenGLContext context;
    std::atomic<bool> hasContext { false };
    juce::CriticalSection lock;
    juce::Array<juce::Image> waiting;
};

/** Registers a picture with the core's manager, when OpenGL is in use. */
void PSGL_CREATE_IMG (PSCore* core, const juce::Image* image);
