#pragma once

#include <PSResources.h>

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include <map>

/** The resources of one loaded module: registered for as long as this lives, and found by name from any thread. */
class ResourceDescription final : public PSResources
{
public:
    explicit ResourceDescription (const juce::ValueTree& description);
    ~ResourceDescription() override;

    /** The null id when the section does not list the name. An empty section stands for the first that does. */
    juce::Uuid GetID (const juce::String& name, const juce::String& section) const;

    const void* GetResource (const std::uint8_t* id, int* size) override;
    void WriteLog (const char* line) override;
    bool GetResourceID (const char* name, const char* section, std::uint8_t* id) override;

private:
    struct Listing
    {
        juce::String section;
        juce::Uuid id;
    };

    void LoadFont (const juce::ValueTree& fontTree);

    std::vector<juce::Uuid> registered;
    std::vector<juce::Typeface::Ptr> fonts;
    std::map<juce::String, std::vector<Listing>> listings;
};
