/*
 * Paints the strip above the keyboard from the key positions, which it uses unshifted, so the
 * keyboard has to start at the frame's left edge.
 */
#include "keyboards/SpecialMTKFrame.h"

#include "keyboards/MTKColours.h"
#include "keyboards/PSKeyboard.h"

SpecialMTKFrame::SpecialMTKFrame (PSKeyboard& shownKeyboard, const juce::Font& legendFont)
    : keyboard (shownKeyboard), font (legendFont)
{
    addAndMakeVisible (keyboard);
}

void SpecialMTKFrame::paint (juce::Graphics& g)
{
    const auto& keys = keyboard.keyboardComponent;
    // The strip is as high as the keyboard's top edge lies down; at 0 there is no strip.
    const auto strip = getLocalBounds().withHeight (keyboard.getY());
    const auto [low, high] = keys.GetMappedNotes();

    g.fillAll (juce::Colours::black);
    g.setColour (MTKColours::legend);
    g.fillRect (strip);
    g.setColour (juce::Colours::black.withAlpha (0.3f));
    g.drawRect (strip);
    g.setColour (MTKColours::accent);
    // With nothing mapped, low is 127 and high is 0, so the edges cross and JUCE makes the width
    // 0.
    g.fillRect (strip.toFloat()
                    .withLeft (keys.GetKeyRectangle (low).getX())
                    .withRight (keys.GetKeyRectangle (high).getRight()));

    g.setColour (juce::Colours::black);
    g.setFont (font);

    for (int note = 0; note < Notes::count; note += Notes::perOctave)
    {
        const auto key = keys.GetKeyRectangle (note).toType<int>();
        // Note 60 gives 60 / 12 - 1, so C4; note 0 gives C-1.
        g.drawFittedText ("C" + juce::String (note / Notes::perOctave - 1),
                          key.withHeight (strip.getHeight()).reduced (2, 0), juce::Justification::centred, 1);
    }
}
