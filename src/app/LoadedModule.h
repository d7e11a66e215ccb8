#pragma once

#include "platform/CodeImage.h"

class Module;
class PSHost;
class PSResources;

/** A module's code, linked from memory, and the module object that it made. */
class LoadedModule
{
public:
    LoadedModule() = default;

    /** Frees the module and unlinks its code, unless it has crashed: then neither can be touched again. */
    ~LoadedModule();

    /** Links the code, and has it make its module object under the crash guard. */
    [[nodiscard]] juce::Result Create (const juce::MemoryBlock& code, PSHost& host, PSResources& resources);

    /** Initialises the module, and then runs the host's first calls to it under the same guard. */
    [[nodiscard]] juce::Result Start (const std::function<void()>& afterInitialize);

    Module* Get() const noexcept { return instance; }
    int GetAPILevel() const noexcept { return apiLevel; }
    bool HasCrashed() const noexcept { return crashed; }

private:
    juce::Result Guard (const std::function<juce::Result()>& work);

    std::unique_ptr<CodeImage> image = std::make_unique<CodeImage>();
    Module* instance = nullptr;
    int apiLevel = 0;
    bool crashed = false;

    JUCE_DECLARE_NON_COPYABLE (LoadedModule)
};
