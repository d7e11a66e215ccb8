#pragma once

#include <cstdint>

/** The resources of the module's data file, and the host's log. An id is 16 bytes. Any thread but the audio thread. */
class PSResources
{
public:
    virtual ~PSResources() = default;

    /** The resource's bytes, valid for as long as the module is loaded, or null. */
    virtual const void* GetResource (const std::uint8_t* id, int* size) = 0;

    virtual void WriteLog (const char* line) = 0;

    /** Finds a name in a section such as "image" or "audio", or in any with an empty one. */
    virtual bool GetResourceID (const char* name, const char* section, std::uint8_t* id) = 0;
};
