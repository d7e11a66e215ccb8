#include <Module.h>

#include <csignal>
#include <unistd.h>

// The test program exports this.
extern "C" [[gnu::visibility ("default")]] Module* MakeRecordingModule (PSHost* host, PSResources* resources);

#if defined(variant_crashing_constructor) || defined(variant_hanging_constructor)
// Needs nothing of the test program's, so that any process links it as far as its initialisers.
Module* GetModule (PSHost*, PSResources*)
{
    return nullptr;
}

void FreeModule (Module*) {}
#elif ! defined(variant_without_exports)
Module* GetModule (PSHost* host, PSResources* resources)
{
    return MakeRecordingModule (host, resources);
}

void FreeModule (Module* instance)
{
    delete instance;
}
#endif

#ifdef variant_recording
int GetAPIVersion()
{
    return moduleApiLevel;
}
#endif

#ifdef variant_crashing_constructor
namespace
{
// Runs inside the system's loader, while it links the image.
[[gnu::constructor]] void CrashWhileLinked()
{
    std::raise (SIGSEGV);
}
}
#endif

#ifdef variant_hanging_constructor
namespace
{
[[gnu::constructor]] void HangWhileLinked()
{
    for (;;)
        pause();
}
}
#endif
