/*
 * Follows a module author's document to the letter: ReadPrinted takes the files and shell commands
 * out of the chosen chapters, and BuildAsPrinted runs them in a temporary folder outside the tree.
 * The application is started after that, so that it finds what the commands installed, and is then
 * judged by its log and by what the dummy card records.
 */
#include "Audio.h"
#include "InstanceTest.h"
#include "RealApplication.h"

namespace
{
/** What a chapter of a document prints: files, each a fenced block after a line that ends with "`name`:", and
    commands, the shell blocks. */
struct Printed
{
    std::map<juce::String, juce::String> files;
    juce::String commands; ///< In the order in which the chapters were asked for.
};

Printed ReadPrinted (const juce::File& document, const juce::StringArray& chapters)
{
    Printed printed;
    // Gathered by chapter and joined at the end, so the commands follow the order asked for,
    // wherever the chapters stand in the document.
    std::map<juce::String, juce::String> commandsOf;
    juce::String chapter, fileName, block;
    bool inBlock = false, isShell = false;

    for (const auto& line : juce::StringArray::fromLines (document.loadFileAsString()))
    {
        // Handled before the headings, so a line in a block that starts with "## " is kept as text
        // and opens no chapter.
        if (inBlock)
        {
            // The closing fence clears inBlock whichever branch follows. A named block uses up its
            // name, so a second block right after it is not stored under the same one, and a block
            // that is neither shell nor named is dropped.
            if (line.trim() != "```")
                block << line << '\n';
            else if (inBlock = false; isShell)
                commandsOf[chapter] << block;
            else if (fileName.isNotEmpty())
                printed.files[std::exchange (fileName, {})] = block;

            continue;
        }

        if (line.startsWith ("## "))
            chapter = line.substring (3).trim();

        if (! chapters.contains (chapter))
            continue;

        if (line.startsWith ("```"))
        {
            inBlock = true;
            isShell = line.substring (3).trim() == "sh";
            block = {};
        }
        else if (line.trimEnd().endsWith ("`:"))
        {
            // "Put this into `Tone.cpp`:" loses its last two characters, and what follows the last
            // backtick left is Tone.cpp.
            fileName = line.trimEnd().dropLastCharacters (2).fromLastOccurrenceOf ("`", false, false);
        }
        else if (line.isNotEmpty())
        {
            // Other text between a name and a block makes the name void, while empty lines leave
            // it standing.
            fileName = {};
        }
    }

    for (const auto& wanted : chapters)
        printed.commands << commandsOf[wanted];

    return printed;
}

class ModuleAuthors : public testing::Test
{
protected:
    /** Writes the files into a fresh folder with nothing of the host but its headers, and runs the commands there with
        the packer on the path. */
    void BuildAsPrinted (const Printed& printed)
    {
        const auto work = folders / "module";
        ASSERT_TRUE (SourceFile ("module-api").copyDirectoryTo (work.getChildFile ("module-api")));
        const auto tools = folders / "tools";
        ASSERT_TRUE (tools.createDirectory());
        ASSERT_TRUE (BuiltFile ("nb-vex-pack").copyFileTo (tools.getChildFile ("nb-vex-pack")));
        ASSERT_TRUE (tools.getChildFile ("nb-vex-pack").setExecutePermission (true));

        for (const auto& [name, text] : printed.files)
            WriteFile (work.getChildFile (name), text.toRawUTF8());

        const auto output = folders / "commands.txt";
        // With -e the first failing command ends the script and gives its exit code, and -x prints
        // each command into the output shown on failure. "$PATH" is left for the shell to expand,
        // behind the folder with the packer.
        const auto script =
            WriteFile (folders / "commands.sh", ("set -eux\ncd '" + work.getFullPathName() + "'\nexport PATH='"
                                                 + tools.getFullPathName() + "':\"$PATH\"\n" + printed.commands)
                                                    .toRawUTF8());
        Process commands ({ "bash", script.getFullPathName() }, output);
        ASSERT_EQ (commands.WaitForExit (180000), 0) << output.loadFileAsString();
        // A compiler that only warns still exits with 0, so warnings are looked for separately.
        EXPECT_FALSE (output.loadFileAsString().contains ("warning:")) << output.loadFileAsString();
    }

    TemporaryFolders folders;
};
}

TEST_F (ModuleAuthors, TheDocumentsExampleBuildsOutsideTheTreeAsPrintedInstallsAndSounds)
{
    const auto printed =
        ReadPrinted (SourceFile ("docs/module-api.md"), { "The smallest module", "Building it", "Installing it" });
    // Catches a document whose layout ReadPrinted no longer recognises before a build fails for a
    // less obvious reason.
    ASSERT_GE (printed.files.size(), 4u);
    ASSERT_TRUE (printed.commands.contains ("nb-vex-pack")) << printed.commands;

    // A fatal assertion in a helper only leaves the helper, so the macro is needed to end the test
    // here.
    ASSERT_NO_FATAL_FAILURE (BuildAsPrinted (printed));

    const DummySoundCard card;
    RealApplication app;
    ASSERT_TRUE (app.HasWindow()) << app.GetOutput();
    EXPECT_TRUE (WaitUntil ([] { return LogText().contains ("Loaded the module"); })) << LogText();
    EXPECT_TRUE (WaitUntil ([] { return FirstSound (DummySoundCard::Record()) >= 0; })) << app.GetOutput();
    EXPECT_FALSE (LogText().contains ("Skin:")) << LogText();
    EXPECT_EQ (app.Quit(), 0) << app.GetOutput();
}

TEST_F (ModuleAuthors, TheMidiRecipeBuildsOutsideTheTreeAsPrintedAndItsModulePlaysTheNotesItReads)
{
    const auto printed =
        ReadPrinted (SourceFile ("docs/module-api.md"), { "Reading MIDI outside this tree", "Installing it" });
    ASSERT_TRUE (printed.files.contains ("Tone.cpp"));
    ASSERT_NO_FATAL_FAILURE (BuildAsPrinted (printed));

    const DummySoundCard card;
    const RealApplication app;
    ASSERT_TRUE (app.HasWindow()) << app.GetOutput();
    app.Do ("key ctrl+k");

    // Held until it sounds: the first press may come before the window has the focus.
    const auto hertz = juce::MidiMessage::getMidiNoteInHertz (69);
    // Note 69 is 440 Hz, and 2 % allows about 431 to 449 Hz, while the next semitone up is already
    // near 466 Hz. Silence is ruled out before the pitch is taken.
    EXPECT_TRUE (WaitUntil (
        [&]
        {
            app.Do ("keydown h");
            const auto audio = DummySoundCard::Record();
            // Released before the verdict, so that each try starts with a fresh press and no key
            // stays down after the last.
            app.Do ("keyup h");
            return FirstSound (audio) >= 0
                   && std::abs (PitchOf (audio, DummySoundCard::sampleRate) / hertz - 1.0) < 0.02;
        }))
        << app.GetOutput();
}
