#include "app/LoadedModule.h"

#include "platform/CrashGuard.h"

#include <Module.h>

LoadedModule::~LoadedModule()
{
    if (crashed)
    {
        // Never destroyed, not even at exit. Threads of the module may still be running its code.
        // NOLINTNEXTLINE(bugprone-unhandled-exception-at-new): a few bytes once; nothing is left to save if they fail.
        static auto& abandoned = *new std::vector<const void*>();
        abandoned.insert (abandoned.end(), { image.release(), instance });
        return;
    }

    if (auto* freeModule = image->Find<decltype (FreeModule)> ("FreeModule"); instance != nullptr)
        freeModule (instance);
}

juce::Result LoadedModule::Guard (const std::function<juce::Result()>& work)
{
    auto result = juce::Result::fail ("it crashed while starting");
    crashed = ! RunGuarded ([&] { result = work(); });
    return result;
}

juce::Result LoadedModule::Create (const juce::MemoryBlock& code, PSHost& host, PSResources& resources)
{
    // Not under the guard: a jump out of the system's loader would leave its lock held, and every later look-up of a
    // symbol, the sound device's among them, would wait on it for ever. The image links here only once it has linked
    // without harm apart from this process.
    if (auto linked = image->Link (code); linked.failed())
        return linked;

    return Guard (
        [&]
        {
            for (const juce::String name : { "GetModule", "FreeModule" })
                if (image->Find<void()> (name.toRawUTF8()) == nullptr)
                    return juce::Result::fail ("it does not export " + name);

            if (auto* getVersion = image->Find<decltype (GetAPIVersion)> ("GetAPIVersion"))
                apiLevel = getVersion();

            instance = image->Find<decltype (GetModule)> ("GetModule") (&host, &resources);
            return instance != nullptr ? juce::Result::ok() : juce::Result::fail ("GetModule made no module");
        });
}

juce::Result LoadedModule::Start (const std::function<void()>& afterInitialize)
{
    return Guard (
        [&]
        {
            if (! instance->Initialize())
                return juce::Result::fail ("it refused to start");

            afterInitialize();
            return juce::Result::ok();
        });
}
