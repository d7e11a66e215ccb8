#include "presets/PresetSearchHeader.h"

#include "presets/PresetManager.h"
#include "settings/PSPrefs.h"

namespace
{
constexpr juce::uint32 backgroundColour = 0xff282828;
constexpr juce::uint32 grey = 0xff79797a;
constexpr juce::uint32 lilac = 0xffa188b9;
constexpr juce::uint32 lightGrey = 0xffa6a4a4;
constexpr juce::uint32 yellow = 0xffffe600;
constexpr int allCollectionsID = 1;
constexpr int firstCollectionID = 2;

enum class Square
{
    plain,
    framed,
    filled
};

/** A 20 by 20 button face: a square, with a frame of the accent colour when the pointer is over it. */
std::unique_ptr<juce::Drawable> Face (Square square, juce::Colour accent, const juce::Path& symbol,
                                      std::optional<juce::Colour> outline = {})
{
    auto face = std::make_unique<juce::DrawableComposite>();

    auto background = std::make_unique<juce::DrawablePath>();
    juce::Path box;
    box.addRectangle (0.0f, 0.0f, 20.0f, 20.0f);
    background->setPath (box);
    background->setFill (square == Square::filled ? accent : (square == Square::framed ? accent : juce::Colour (grey)));
    face->addAndMakeVisible (background.release());

    if (square == Square::framed)
    {
        auto inner = std::make_unique<juce::DrawablePath>();
        juce::Path innerBox;
        innerBox.addRectangle (1.0f, 1.0f, 18.0f, 18.0f);
        inner->setPath (innerBox);
        inner->setFill (juce::Colour (grey));
        face->addAndMakeVisible (inner.release());
    }

    auto drawn = std::make_unique<juce::DrawablePath>();
    drawn->setPath (symbol);
    drawn->setFill (juce::Colours::black);

    if (outline)
        drawn->setStrokeFill (*outline), drawn->setStrokeThickness (0.8f);

    face->addAndMakeVisible (drawn.release());
    face->setBoundingBox (juce::Rectangle<float> (0.0f, 0.0f, 20.0f, 20.0f));
    return face;
}

/** An open ring with an arrow head at its upper right. */
juce::Path RefreshArrow()
{
    juce::Path ring;
    ring.addCentredArc (10.0f, 10.5f, 5.5f, 5.5f, 0.0f, 0.6f, juce::MathConstants<float>::twoPi - 0.2f, true);
    juce::Path stroked;
    juce::PathStrokeType (1.8f).createStrokedPath (stroked, ring);
    stroked.addTriangle (12.0f, 2.5f, 16.5f, 5.5f, 11.5f, 8.0f);
    return stroked;
}

/** A push pin, upright or tilted toward the upper right. */
juce::Path Pin (bool upright)
{
    juce::Path pin;
    pin.addRoundedRectangle (7.0f, 3.0f, 6.0f, 2.0f, 0.8f);
    pin.addRectangle (8.0f, 5.0f, 4.0f, 5.0f);
    pin.addRoundedRectangle (5.5f, 10.0f, 9.0f, 2.0f, 0.8f);
    pin.addTriangle (9.3f, 12.0f, 10.7f, 12.0f, 10.0f, 18.0f);

    if (! upright)
        pin.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::pi / 4.0f, 10.0f, 10.0f));

    return pin;
}

void SetUpTypeButton (juce::TextButton& button, const juce::String& text, juce::Rectangle<int> bounds)
{
    button.setButtonText (juce::translate (text));
    button.setRadioGroupId (1);
    button.setClickingTogglesState (true);
    button.setBounds (bounds);
}
}

PresetSearchHeader::PresetSearchHeader()
{
    collectionCombo.setEditableText (false);
    collectionCombo.setJustificationType (juce::Justification::centredLeft);
    collectionCombo.setTextWhenNothingSelected ({});
    collectionCombo.setTextWhenNoChoicesAvailable (juce::translate ("(no choices)"));
    collectionCombo.addItem (juce::translate ("<All>"), allCollectionsID);
    collectionCombo.setBounds (1, 0, 151, 19);
    collectionCombo.addListener (this);
    addAndMakeVisible (collectionCombo);

    SetUpTypeButton (allButton, "All", { 2, 22, 50, 20 });
    SetUpTypeButton (fxButton, "FX", { 55, 22, 50, 20 });
    SetUpTypeButton (instsButton, "Insts", { 108, 22, 50, 20 });

    for (auto* button : { &allButton, &fxButton, &instsButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }

    searchBox.setName ("Text Search");
    searchBox.setBounds (0, 43, 151, 20);
    searchBox.textEditor.addListener (this);
    addAndMakeVisible (searchBox);

    const auto arrow = RefreshArrow();
    refreshButton.setImages (Face (Square::plain, juce::Colour (yellow), arrow).get(),
                             Face (Square::framed, juce::Colour (yellow), arrow).get(),
                             Face (Square::filled, juce::Colour (yellow), arrow).get());
    refreshButton.setTooltip (juce::translate ("Refresh Presets"));
    refreshButton.setBounds (153, 0, 20, 20);
    refreshButton.addListener (this);
    addAndMakeVisible (refreshButton);

    const auto tilted = Pin (false);
    const auto upright = Pin (true);
    const juce::Colour accent (lilac);
    pinToggle.setImages (Face (Square::plain, accent, tilted).get(),
                         Face (Square::framed, accent, tilted, juce::Colour (lightGrey)).get(),
                         Face (Square::filled, accent, upright).get(), nullptr,
                         Face (Square::filled, accent, upright).get(),
                         Face (Square::framed, accent, upright, juce::Colour (lightGrey)).get(),
                         Face (Square::plain, accent, tilted).get());
    pinToggle.setClickingTogglesState (true);
    pinToggle.setTooltip (juce::translate ("Preset Browser Pin"));
    pinToggle.setBounds (153, 43, 20, 20);
    pinToggle.addListener (this);
    addAndMakeVisible (pinToggle);

    collectionCombo.setSelectedId (allCollectionsID, juce::dontSendNotification);
    allButton.setToggleState (true, juce::dontSendNotification);

    setSize (headerWidth, headerHeight);
}

PresetSearchHeader::~PresetSearchHeader()
{
    searchBox.textEditor.removeListener (this);
}

void PresetSearchHeader::UpdateCollections (const juce::StringArray& names)
{
    const auto wanted = pendingCollection.isNotEmpty() ? pendingCollection : collectionCombo.getText();

    collectionCombo.clear (juce::dontSendNotification);
    collectionCombo.addItem (juce::translate (COLLECTION_ALL), allCollectionsID);
    collectionCombo.addSeparator();

    currentCollection = {};
    int selected = allCollectionsID;

    for (int i = 0; i < names.size(); ++i)
    {
        if (names[i] == wanted)
        {
            currentCollection = names[i];
            selected = i + firstCollectionID;
        }

        collectionCombo.addItem (names[i], i + firstCollectionID);
    }

    collectionCombo.setSelectedId (selected, juce::dontSendNotification);
    pendingCollection = {};
}

void PresetSearchHeader::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
}

void PresetSearchHeader::resized()
{
    pinToggle.setToggleState (PSPrefs::get()->bPinPresetDrop, juce::dontSendNotification);

    const int width = getWidth();
    searchBox.setBounds (searchBox.getBounds().withWidth (width - pinToggle.getWidth() - 1));
    collectionCombo.setBounds (collectionCombo.getBounds().withWidth (width - refreshButton.getWidth() - 2));
    refreshButton.setTopLeftPosition (collectionCombo.getRight() + 1, refreshButton.getY());
    pinToggle.setTopLeftPosition (searchBox.getRight() + 1, pinToggle.getY());
}

void PresetSearchHeader::textEditorTextChanged (juce::TextEditor&)
{
    sendActionMessage ("search_changed");
}

void PresetSearchHeader::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &collectionCombo)
        return;

    sendActionMessage ("search_collection_changed");

    // "<All Collections>" stands for every collection, wherever the translation puts it.
    currentCollection =
        collectionCombo.getSelectedId() == allCollectionsID ? juce::String (COLLECTION_ALL) : collectionCombo.getText();
    searchBox.textEditor.grabKeyboardFocus();
}

void PresetSearchHeader::buttonClicked (juce::Button* button)
{
    if (button == &allButton)
        sendActionMessage ("show_presets_all");
    else if (button == &fxButton)
        sendActionMessage ("show_presets_fx");
    else if (button == &instsButton)
        sendActionMessage ("show_presets_insts");
    else if (button == &refreshButton)
        sendActionMessage ("refresh_presets");
    else if (button == &pinToggle)
        PSPrefs::get()->bPinPresetDrop = pinToggle.getToggleState();
}
