#pragma once

#include <juce_core/juce_core.h>

/** Which optional parts of the host a product has. */
struct ProductFeatures
{
    bool cables = false;
    bool mpe = false;
    bool qwertyKeyboard = true;
    bool noteItems = true;
    bool presets = true;
    bool undo = true;
    bool zoom = true;
    bool tempo = true;
    bool midiLearn = true;
    bool oversampling = true;
};

/** What makes the host one product and not another. It is fixed from start-up on, so any thread may read it. */
struct ProductIdentity
{
    juce::String productName;
    juce::String folderName;            ///< The product's folder below the maker's.
    juce::String version;               ///< Three numbers joined by points.
    juce::String presetWord = "preset"; ///< The extension of preset files, without its dot.

    juce::String moduleProductID;
    juce::String macInstallerProductID;
    juce::String otherInstallerProductID;
    juce::String bundleProductID;
    juce::String ecosystemID;

    ProductFeatures features;

    static ProductIdentity Instrument();

    /** The instrument with every feature on. */
    static ProductIdentity Workbench();
};
