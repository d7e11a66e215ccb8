#include "platform/CodeImage.h"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
std::string PathOf (int descriptor)
{
    return "/proc/self/fd/" + std::to_string (descriptor);
}

/** The system's loader maps a cut-off image without complaint and then faults on it, with its own lock held. */
bool IsComplete (const juce::MemoryBlock& code)
{
    const auto size = code.getSize();

    if (size < sizeof (Elf64_Ehdr) || std::memcmp (code.getData(), ELFMAG, SELFMAG) != 0)
        return false;

    const auto header = juce::readUnaligned<Elf64_Ehdr> (code.getData());

    if (header.e_phoff > size || header.e_phnum > (size - header.e_phoff) / sizeof (Elf64_Phdr))
        return false;

    for (size_t i = 0; i < header.e_phnum; ++i)
    {
        const auto segment = juce::readUnaligned<Elf64_Phdr> (code.begin() + header.e_phoff + i * sizeof (Elf64_Phdr));

        if (segment.p_offset > size || segment.p_filesz > size - segment.p_offset)
            return false;
    }

    return true;
}
}

CodeImage::~CodeImage()
{
    if (library != nullptr)
    {
        dlclose (library);

        // The loader knows a library by its path. If this one refused to unload, its descriptor must stay taken, or the
        // next image would get the same path and with it the old code.
        if (auto* stillLoaded = dlopen (PathOf (descriptor).c_str(), RTLD_NOW | RTLD_NOLOAD))
        {
            dlclose (stillLoaded);
            return;
        }
    }

    if (descriptor >= 0)
        close (descriptor);
}

juce::Result CodeImage::Link (const juce::MemoryBlock& code)
{
    if (! IsComplete (code))
        return juce::Result::fail ("its code is damaged or made for another system");

    descriptor = memfd_create ("Module", MFD_CLOEXEC);

    if (descriptor < 0 || write (descriptor, code.getData(), code.getSize()) != (ssize_t) code.getSize())
        return juce::Result::fail ("its code could not be put in memory: " + juce::String (std::strerror (errno)));

    library = dlopen (PathOf (descriptor).c_str(), RTLD_NOW | RTLD_LOCAL);

    return library != nullptr
               ? juce::Result::ok()
               : juce::Result::fail ("its code could not be linked: " + juce::String::fromUTF8 (dlerror()));
}

void* CodeImage::FindSymbol (const char* name) const
{
    return library != nullptr ? dlsym (library, name) : nullptr;
}
