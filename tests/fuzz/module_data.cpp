// The module data file that holds an instrument's code and resources, with the skins among them, as the host reads
// it before it loads the code.
#include "FuzzSupport.h"

#include "app/ModuleDataFile.h"
#include "controls/framework/ResourceDescription.h"
#include "controls/framework/SkinObj.h"

#include <ModulePacker.h>
#include <SampleGif.h>
#include <TestFiles.h>

void WriteSeeds (const juce::File& folder)
{
    FuzzSandbox();
    ModulePacker packer;
    packer.AddResource ("image", "dot", SampleGif());

    if (packer
            .AddSkin ("knob", "Round",
                      R"(<skin hoverIsOverlay="1"><normal><item image="dot" frames="4"/></normal></skin>)")
            .failed())
        std::abort();

    const auto file = FuzzFile ("plugindatafile");

    if (packer.Write (juce::MemoryBlock ("code", 4), file).failed())
        std::abort();

    WriteSeed (folder, "skin", BytesOf (file));
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzSandbox();
    const auto file = WriteFuzzFile (FuzzFile ("plugindatafile"), data, size);
    const auto valid = ModuleDataFile::IsValid (file);
    const auto read = ModuleDataFile::Read (file);

    // The quick check at start-up and the reading at load agree, or a damaged file would be loaded, or a good refused.
    if (valid != read.has_value())
        std::abort();

    if (! read)
        return 0;

    // The resources are registered for as long as the module is loaded, and every one of them may be a skin.
    ResourceDescription resources (read->description);

    for (const auto& resource : read->description.getChildWithName (ModuleDataKeys::resources))
    {
        const juce::Uuid id (resource[ModuleDataKeys::id].toString());
        int bytes = 0;
        std::ignore = resources.GetResource (id.getRawData(), &bytes);

        SkinObj skin;

        if (skin.LoadSkin (id))
        {
            juce::Array<PanelResource*> used;
            skin.GetResourcesUsed (used);
            std::ignore = skin.GetItemResource ("normal", "item");
            std::ignore = skin.GetItemProp ("normal", "item", "frames");
        }
    }

    return 0;
}
