// The login that the installer, or another of the maker's products, leaves for every product on the machine.
#include "FuzzSupport.h"

#include "online/PSInternet.h"
#include "settings/UtilityFunctions.h"
#include "support/BoundedValueTree.h"

#include <Instance.h>

namespace
{
juce::File LoginFile()
{
    FuzzInstance();
    return GetUserFolder (false, true) + "/Shared/init.data";
}
}

void WriteSeeds (const juce::File& folder)
{
    FuzzSandbox();
    const juce::ValueTree empty ("shared");
    WriteSeed (folder, "empty", ValueTreeToBytes (empty));

    const juce::ValueTree scrambled ("shared", { { "bubbaknows", juce::Base64::toBase64 ("not the check text") } });
    WriteSeed (folder, "scrambled", ValueTreeToBytes (scrambled));
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    WriteFuzzFile (LoginFile(), data, size);
    // As at every launch, which reads the file for a login that the command line does not give.
    PSInternet::get()->Initialize (nullptr, {}, {});
    return 0;
}
