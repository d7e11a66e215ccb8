#include "InstanceTest.h"
#include "Process.h"

namespace
{
class Packer : public testing::Test
{
protected:
    /** Runs the packer on the folder of resources, and answers what it printed. */
    juce::String Pack (std::optional<int>& exitCode) const
    {
        const auto code = WriteFile (folders / "module.so", "code");
        const auto printed = folders / "printed.txt";
        Process packer ({ BuiltFile ("nb-vex-pack").getFullPathName(), code.getFullPathName(),
                          (folders / "resources").getFullPathName(), (folders / "plugindatafile").getFullPathName() },
                        printed);
        exitCode = packer.WaitForExit();
        return printed.loadFileAsString();
    }

    TemporaryFolders folders;
};
}

TEST_F (Packer, WarnsOfAPictureThatASkinNamesAndOfSkinsInAFolderThatIsNoSkinTypeAndPacksThem)
{
    WriteFile (folders / "resources/image/dot.png", Png (4, 4, juce::Colours::red));
    WriteFile (folders / "resources/audio/click.wav", "RIFF");
    WriteFile (folders / "resources/knob/good.skin", R"(<skin><knobBack><normal image="dot"/></knobBack></skin>)");
    WriteFile (folders / "resources/knob/hollow.skin",
               R"(<skin><knobBack><normal image="dot" imageLow="dot-small"/></knobBack></skin>)");
    WriteFile (folders / "resources/knobs/lost.skin", R"(<skin><knobBack><normal image="dot"/></knobBack></skin>)");
    WriteFile (folders / "resources/knobs/also-lost.skin", "<skin/>");

    std::optional<int> exitCode;
    const auto printed = Pack (exitCode);

    EXPECT_EQ (exitCode, 0) << printed;
    EXPECT_TRUE ((folders / "plugindatafile").existsAsFile());
    EXPECT_TRUE (printed.contains (
        R"(warning: The skin hollow names a picture "dot-small" for knobBack/normal, which is not in the resources)"))
        << printed;
    EXPECT_TRUE (printed.contains ("warning: The folder knobs is no skin type")) << printed;
    EXPECT_EQ (juce::StringArray::fromLines (printed.trim()).size(), 2) << "once for each fault: " << printed;
}
