/*
 * Takes the skins printed in the skin documents and checks that each one works on a real control.
 * ReadSkinPages extracts type, name and XML from the Markdown, and the test gives the packer these
 * skins along with orange pictures for the names they use. Only then does it start the instance.
 * For each skin MakeControl creates a control that fits the type, and its snapshot must contain
 * orange. Warnings from the packer and "Skin:" lines in the log also fail the test, so a page
 * cannot print XML that the program does not know.
 */
#include "InstanceTest.h"

#include <controls/ModuleADSRGui.h>
#include <controls/ModuleAnalogVUMeter.h>
#include <controls/ModuleButton.h>
#include <controls/ModuleDigitalCounter.h>
#include <controls/ModuleImage.h>
#include <controls/ModuleJack.h>
#include <controls/ModuleKeyboard.h>
#include <controls/ModuleLED.h>
#include <controls/ModuleRangeControl.h>
#include <controls/ModuleSlider.h>
#include <controls/ModuleSwitch.h>
#include <controls/ModuleToggle.h>
#include <controls/ModuleVUMeter.h>

namespace
{
/** A skin as a page of the skin documents prints it: "`type/name.skin`:" and then its XML. */
struct PrintedSkin
{
    juce::String page, type, name, xml;
};

std::vector<PrintedSkin> ReadSkinPages()
{
    std::vector<PrintedSkin> skins;

    for (const auto& page : SourceFile ("docs/skins").findChildFiles (juce::File::findFiles, false, "*.md"))
    {
        const auto lines = juce::StringArray::fromLines (page.loadFileAsString());

        // The loops inside advance the same index, so the search for the next heading goes on
        // after the block just read.
        for (int i = 0; i + 1 < lines.size(); ++i)
        {
            const auto line = lines[i].trim();

            if (! line.startsWith ("`") || ! line.endsWith (".skin`:"))
                continue;

            // Cuts the opening backtick and the closing "`:". From "`knob/big.skin`:" this leaves
            // "knob/big.skin", which gives the type "knob" and the name "big". Only the last dot
            // ends the name, so a name may contain dots itself.
            const auto path = line.substring (1, line.length() - 2);
            PrintedSkin skin { page.getFileName(),
                               path.upToFirstOccurrenceOf ("/", false, false),
                               path.fromFirstOccurrenceOf ("/", false, false).upToLastOccurrenceOf (".", false, false),
                               {} };

            // Skips any text between the heading and its code block. The opening fence has to
            // begin its line and may carry a language after the backticks.
            for (i += 1; i < lines.size() && ! lines[i].startsWith ("```"); ++i)
            {
            }

            // The closing fence may be indented but must stand alone on its line. Each line gets
            // its newline back, so the XML keeps its layout.
            for (i += 1; i < lines.size() && lines[i].trim() != "```"; ++i)
                skin.xml << lines[i] << '\n';

            skins.push_back (skin);
        }
    }

    return skins;
}

class SkinPages : public InstanceTest
{
protected:
    /** Makes a control of the family that takes skins of the type, with the skin, and answers its handle. */
    Handle MakeControl (const PrintedSkin& skin)
    {
        // The pointer belongs to the string within skin, which the caller keeps alive throughout
        // this call.
        const auto name = skin.page.toRawUTF8();
        const auto withSkin = [&] (Handle handle)
        {
            host().ModuleComponent_SetSkin (handle, skin.name.toRawUTF8());
            return handle;
        };

        // Each entry is a function, so that the lookup below creates just the one control that is
        // wanted. The keys are the skin types as the pages spell them, and a new type on a page
        // needs an entry here.
        const std::map<juce::String, std::function<Handle()>> families {
            { "knob", [&]
              { return withSkin (host().ModuleKnob_CreateKnobGUIObject (&NewObject<ModuleKnob> (name), 0, 1, 0.5)); } },
            { "dial-ring",
              [&]
              {
                  // The skin goes to the knob's ring and not to the knob itself, so withSkin is
                  // not used.
                  const auto handle = host().ModuleKnob_CreateKnobGUIObject (&NewObject<ModuleKnob> (name), 0, 1, 0.5);
                  host().ModuleKnob_SetRingSkin (handle, skin.name.toRawUTF8());
                  return handle;
              } },
            { "horiz-slider",
              [&]
              {
                  return withSkin (
                      host().ModuleSlider_CreateSliderGUIObject (&NewObject<ModuleSlider> (name), false, 0, 1, 0.5, 0));
              } },
            { "vert-slider",
              [&]
              {
                  return withSkin (
                      host().ModuleSlider_CreateSliderGUIObject (&NewObject<ModuleSlider> (name), true, 0, 1, 0.5, 0));
              } },
            { "switch", [&]
              { return withSkin (host().ModuleSwitch_CreateSwitchGUIObject (&NewObject<ModuleSwitch> (name), 0)); } },
            { "toggle",
              [&] {
                  return withSkin (
                      host().ModuleToggle_CreateToggleGUIObject (&NewObject<ModuleToggle> (name), false, 0));
              } },
            { "button",
              [&] { return withSkin (host().ModuleButton_CreateButtonGUIObject (&NewObject<ModuleButton> (name))); } },
            { "range",
              [&] {
                  return withSkin (
                      host().ModuleRangeControl_CreateRangeControlGUIObject (&NewObject<ModuleRangeControl> (name)));
              } },
            { "vert-vumeter", [&]
              { return withSkin (host().ModuleVUMeter_CreateVUMeterGUIObject (&NewObject<ModuleVUMeter> (name))); } },
            { "led", [&] { return withSkin (host().ModuleLED_CreateLEDGUIObject (&NewObject<ModuleLED> (name))); } },
            { "analog-vumeter",
              [&]
              {
                  return withSkin (
                      host().ModuleAnalogVUMeter_CreateAnalogVUMeterGUIObject (&NewObject<ModuleAnalogVUMeter> (name)));
              } },
            { "digital-counter",
              [&]
              {
                  return withSkin (host().ModuleDigitalCounter_CreateDigitalCounterGUIObject (
                      &NewObject<ModuleDigitalCounter> (name), 2));
              } },
            { "image", [&]
              { return withSkin (host().ModuleImage_CreateImageGUIObject (&NewObject<ModuleImage> (name), false)); } },
            { "animation", [&]
              { return withSkin (host().ModuleImage_CreateImageGUIObject (&NewObject<ModuleImage> (name), true)); } },
            { "keyboard",
              [&] {
                  return withSkin (
                      host().ModuleKeyboard_CreateKeyboardGUIObject (&NewObject<ModuleKeyboard> (name), 0));
              } },
            { "jack",
              [&] {
                  return withSkin (
                      host().ModuleJack_CreateJackGUIObject (&NewObject<ModuleJack> (name), JackType::standardInput));
              } },
            { "envelope",
              [&]
              {
                  const auto handle = host().ModuleADSRGui_CreateADSRObject (&NewObject<ModuleADSRGui> (name));
                  // The node skin is handed over as the text of its packer ID, not by name, so the
                  // skin must have been added to the packer before.
                  host().ModuleADSRGui_SetNodeSkin (handle, packer.GetID (skin.name).toString().toRawUTF8());
                  host().ModuleADSRGui_SetEditable (handle, true);
                  return handle;
              } },
        };

        const auto family = families.find (skin.type);
        // An unknown type gives handle 0, which the test reports as a type that no control takes.
        return family != families.end() ? family->second() : Handle (0);
    }
};
}

TEST_F (SkinPages, TheSmallestSkinOfEachPageDrawsItsControlAndIsAllKnownToIt)
{
    const auto skins = ReadSkinPages();
    // Without a lower limit the test would pass without checking anything if the folder were empty
    // or the headings changed their form.
    ASSERT_GE (skins.size(), 17u);

    // Any opaque picture will do for the pictures that the skins name.
    for (const auto& skin : skins)
    {
        juce::StringArray pictures;
        // Splits the XML at spaces, angle brackets and slashes but not within quotes, so a picture
        // name may contain spaces. From <normal image="red"/> comes the word image="red", and
        // removing its first 6 characters and the quotes leaves red.
        pictures.addTokens (skin.xml, " <>/", "\"");

        for (int i = 0; i + 1 < pictures.size(); ++i)
            if (const auto& word = pictures[i];
                word.startsWith ("image=") && packer.GetID (word.substring (6).unquoted()).isNull())
                packer.AddResource ("image", word.substring (6).unquoted(), Png (24, 24, juce::Colours::orange));

        ASSERT_TRUE (packer.AddSkin (skin.type, skin.name, skin.xml).wasOk()) << skin.page << ": " << skin.xml;
    }

    EXPECT_TRUE (packer.warnings.isEmpty()) << packer.warnings.joinIntoString ("\n");
    // The skins and pictures are all in the packer by now; the instance starts only after that.
    Start();

    for (const auto& skin : skins)
    {
        const auto handle = MakeControl (skin);
        ASSERT_NE (handle, 0) << skin.page << " names a type that no control takes: " << skin.type;
        Place (handle, { 0, 0, 120, 48 });

        // Orange can come from the pictures added above, so a single such pixel shows that the
        // skin reached the control and was drawn.
        const auto picture = Snapshot (*panel().GetPSComponent (handle)->GetComponent());
        EXPECT_GT (CountPixels (picture, juce::Colours::orange), 0)
            << skin.page << ": " << skin.type << "/" << skin.name;
        // Freed at once, so the next control does not share the panel with this one.
        host().ModuleComponent_FreeComponent (handle);
    }

    // Read once at the end, so it covers the creation, skinning and drawing of all the controls.
    EXPECT_FALSE (LogText().contains ("Skin:")) << LogText();
}
