// Writes the demo instrument's factory presets, in the application's own preset format, below the folder it is given.

#include <juce_data_structures/juce_data_structures.h>

#include <iostream>

namespace
{
// Stored in each preset as preset_File_Version, beside the type, which is one of the two numbers
// below.
constexpr int presetFileVersion = 1;
constexpr int effectType = 1;
constexpr int instrumentType = 2;
constexpr auto collection = "Demo";
// Holds its own dot, as it is appended straight to the sound's name.
constexpr auto extension = ".nbvexpreset";

/** What one sound sets: the knobs by their names, in their own units, and the envelope in seconds. */
struct Sound
{
    // The category becomes a folder and the name a file in it, so the pair must be unique: a
    // second sound with the same pair would replace the first one's file. Both must also be valid
    // in a path.
    const char* category;
    const char* name;
    const char* keywords;
    int type;
    double tempo;

    // The table fills these by position, and as all of them are doubles, a swapped pair of columns
    // still compiles. A new field needs its column at the same place in each row.
    double shape, detune, octave, sub;
    double cutoff, resonance, sweep;
    double rate, depth;
    double volume;
    // Attack, decay and release are times; sustain is the level held between them, from 0 to 1 in
    // the table.
    double attack, decay, sustain, release;
};

// clang-format off
constexpr Sound sounds[] = {
    //  category  name             keywords               type            tempo  shape detune oct  sub   cutoff   res   sweep  rate  depth vol   A      D     S     R
    { "Bass",  "Round Sub",      "deep sine low",        instrumentType, 100, 0.00,  2.0, -1, 0.80,   420.0, 0.10,  0.5, 0.30, 0.00, 0.80, 0.004, 0.25, 0.90, 0.12 },
    { "Bass",  "Acid Line",      "squelch resonant 303", instrumentType, 128, 0.20,  0.0, -1, 0.00,   600.0, 0.85,  3.5, 4.00, 0.00, 0.65, 0.002, 0.18, 0.10, 0.08 },
    { "Bass",  "Pluck Bass",     "short punchy",         instrumentType, 110, 0.60,  9.0, -1, 0.40,   900.0, 0.35,  2.0, 1.00, 0.00, 0.70, 0.001, 0.12, 0.00, 0.10 },
    { "Leads", "Square Lead",    "hollow retro",         instrumentType, 120, 1.00,  4.0,  0, 0.00,  3800.0, 0.20,  0.0, 5.50, 0.15, 0.60, 0.010, 0.30, 0.80, 0.25 },
    { "Leads", "Screamer",       "bright detuned saw",   instrumentType, 140, 0.00, 35.0,  1, 0.00,  9000.0, 0.55,  1.0, 6.00, 0.30, 0.55, 0.005, 0.40, 0.70, 0.30 },
    { "Leads", "Soft Whistle",   "gentle flute",         instrumentType,  90, 0.50,  1.0,  1, 0.00,  1800.0, 0.05,  0.0, 5.00, 0.08, 0.60, 0.080, 0.50, 0.85, 0.40 },
    { "Pads",  "Slow Strings",   "warm wide ensemble",   instrumentType,  80, 0.10, 22.0,  0, 0.20,  2400.0, 0.10,  0.5, 0.40, 0.20, 0.60, 1.200, 1.50, 0.80, 2.50 },
    { "Pads",  "Wobble Pad",     "lfo motion",           instrumentType,  95, 0.40, 15.0,  0, 0.30,  1200.0, 0.60,  0.0, 2.00, 1.50, 0.60, 0.600, 1.00, 0.70, 1.80 },
    { "Pads",  "Glass Pad",      "bright airy",          instrumentType,  85, 0.80, 12.0,  1, 0.00,  7000.0, 0.30, -1.0, 0.20, 0.10, 0.55, 0.900, 2.00, 0.60, 3.00 },
    { "Keys",  "Bright Keys",    "electric piano",       instrumentType, 105, 0.30,  5.0,  0, 0.10,  5000.0, 0.15,  2.5, 3.00, 0.05, 0.65, 0.002, 0.80, 0.30, 0.50 },
    { "Keys",  "Organ Drawbar",  "sustained church",     instrumentType, 100, 0.90,  3.0,  0, 0.60,  6000.0, 0.00,  0.0, 6.50, 0.05, 0.60, 0.005, 0.05, 1.00, 0.06 },
    { "FX",    "Siren",          "alarm sweep",          effectType,     120, 0.00, 50.0,  1, 0.00,  4000.0, 0.70,  0.0, 0.50, 3.00, 0.50, 0.300, 0.50, 1.00, 1.00 },
    { "FX",    "Riser",          "build up noise",       effectType,     128, 0.70, 40.0,  0, 0.00,   200.0, 0.80,  5.0, 8.00, 1.00, 0.50, 4.000, 0.50, 1.00, 0.80 },
};
// clang-format on

juce::ValueTree MakePreset (const Sound& sound)
{
    juce::ValueTree panel ("pd");

    // The strings are the property names that the preset stores, so renaming one changes the
    // files, not just this code.
    const std::pair<const char*, double> knobs[] = {
        { "Shape", sound.shape },   { "Detune", sound.detune }, { "Octave", sound.octave },
        { "Sub", sound.sub },       { "Cutoff", sound.cutoff }, { "Resonance", sound.resonance },
        { "Sweep", sound.sweep },   { "Rate", sound.rate },     { "Depth", sound.depth },
        { "Volume", sound.volume },
    };

    for (const auto& [name, value] : knobs)
        panel.setProperty (name, value, nullptr);

    // The module keeps the envelope in its own state block.
    juce::XmlElement state ("state");
    state.setAttribute ("attack", sound.attack);
    state.setAttribute ("decay", sound.decay);
    state.setAttribute ("sustain", sound.sustain);
    state.setAttribute ("release", sound.release);
    // One line without an XML header, turned into a std::string so that its size counts UTF-8
    // bytes.
    const auto text = state.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()).toStdString();
    // The constructor taking a pointer and a size makes a binary value, not a string. It copies
    // the bytes, without a terminating zero, so the text may go out of scope.
    panel.setProperty ("ModuleStateData", juce::var (text.data(), text.size()), nullptr);

    // The same for each sound: nothing here comes from the table.
    juce::ValueTree mpe ("mpe");
    mpe.setProperty ("pitchBendRange", 48, nullptr);
    mpe.setProperty ("usesPitchBend", true, nullptr);
    mpe.appendChild (juce::ValueTree ("controls"), nullptr);

    // The tree's type, then its properties, then its children in the order they are written.
    return { "main",
             { { "preset_File_Version", presetFileVersion },
               { "presetName", juce::String (sound.name) },
               { "presetType", sound.type },
               { "optionalKeywords", juce::String (sound.keywords) },
               { "standaloneTempo", sound.tempo } },
             { panel, mpe, juce::ValueTree ("mappings") } };
}
}

int main (int argc, char** argv)
{
    // The program's own name counts as one, so exactly one argument is wanted. Wrong usage returns
    // 2, a failed write 1.
    if (argc != 2)
    {
        std::cerr << "Usage: demo-presets <factory preset folder>\n";
        return 2;
    }

    // A relative path is taken from the working directory; an absolute one is used as it stands.
    const juce::File root (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    for (const auto& sound : sounds)
    {
        // Round Sub, for instance, goes to Demo/Bass/Round Sub.nbvexpreset below the root.
        const auto file = root.getChildFile (collection)
                              .getChildFile (sound.category)
                              .getChildFile (juce::String (sound.name) + extension);

        // The tree is written whole to memory in JUCE's binary form, so that the file is replaced
        // in one step.
        juce::MemoryOutputStream bytes;
        MakePreset (sound).writeToStream (bytes);

        // The folder comes first, with any missing parents; one that exists already counts as
        // success. A preset file already there is overwritten, so the program can be run again.
        if (! file.getParentDirectory().createDirectory()
            || ! file.replaceWithData (bytes.getData(), bytes.getDataSize()))
        {
            // The first failure ends the run, and presets written before it stay on disk.
            std::cerr << "Could not write " << file.getFullPathName() << "\n";
            return 1;
        }
    }

    return 0;
}
