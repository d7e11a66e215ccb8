#include "ModulePacker.h"

#include <iostream>

namespace
{
juce::File FileNamed (const char* path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (path));
}

juce::Result Pack (const juce::File& codeImage, const juce::File& resources, const juce::File& output)
{
    juce::MemoryBlock code;

    if (! codeImage.loadFileAsData (code) || ! resources.isDirectory())
        return juce::Result::fail ("Could not read the code image or the resource folder");

    ModulePacker packer;
    const auto added = packer.AddFolder (resources);

    for (const auto& warning : packer.warnings)
        std::cerr << "warning: " << warning << '\n';

    return added.wasOk() ? packer.Write (code, output) : added;
}
}

int main (int argc, char* argv[])
{
    const auto result = argc == 4
                            ? Pack (FileNamed (argv[1]), FileNamed (argv[2]), FileNamed (argv[3]))
                            : juce::Result::fail ("Usage: nb-vex-pack <code image> <resource folder> <data file>");
    if (result.failed())
        std::cerr << result.getErrorMessage() << '\n';

    return result.wasOk() ? 0 : 1;
}
