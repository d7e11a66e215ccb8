/*
 * Checks that virtual functions keep their places in the tables of the host, the components and
 * the instrument, because built modules call them by index. Names are read from the tables of live
 * objects through the dynamic linker, and the number of slots comes from a derived class. Both
 * rely on the Itanium C++ ABI.
 */
#include "InstanceTest.h"

#include <bit>
#include <cxxabi.h>
#include <dlfcn.h>

namespace
{
using HostSlots = InstanceTest;

const std::pair<int, const char*> publishedSlots[] = {
#include "HostSlots.inc"
};

/** The name of the function at that index of the object's real virtual table. */
juce::String OperationAt (const void* object, int slot)
{
    Dl_info info {};
    dladdr ((*static_cast<void* const* const*> (object))[slot], &info);
    // The demangled name is allocated with malloc, so it must go back through free.
    const std::unique_ptr<char, void (*) (void*)> name (abi::__cxa_demangle (info.dli_sname, nullptr, nullptr, nullptr),
                                                        std::free);
    // Leaves the bare name without class and parameters, so an override in a derived class
    // compares equal.
    return juce::String (name.get())
        .fromFirstOccurrenceOf ("::", false, false)
        .upToFirstOccurrenceOf ("(", false, false);
}

/** The index that the next virtual operation after the class's own would get. */
template <typename Class>
int CountSlots()
{
    struct Probe : Class
    {
        virtual void Next() {}
    };

    // In this ABI, the pointer's first word holds the slot's offset in bytes, plus 1 on some
    // processors. The division drops that 1: 417 / 8 gives slot 52.
    return (int) (std::bit_cast<std::array<size_t, 2>> (&Probe::Next)[0] / sizeof (void*));
}
}

TEST_F (HostSlots, EveryOperationIsWhereBuiltModulesCallIt)
{
    Start();
    EXPECT_EQ (CountSlots<PSHost>(), 424);
    EXPECT_EQ (CountSlots<ModuleComponent>(), 52);

    // A placeholder is accepted too, but only in the slot whose number it bears, such as
    // Reserved17 in slot 17.
    for (const auto& [slot, name] : publishedSlots)
        EXPECT_THAT (OperationAt (&host(), slot), testing::AnyOf (name, "Reserved" + juce::String (slot))) << slot;

    for (const auto& [slot, name] : { std::pair (2, "SetHandle"),
                                      { 3, "GetHandle" },
                                      { 6, "GetTooltip" },
                                      { 7, "GetValue" },
                                      { 9, "OnValueChanged" },
                                      { 36, "OnMouseMove" },
                                      { 37, "OnMouseExit" },
                                      { 38, "OnLeftDown" },
                                      { 39, "OnLeftUp" },
                                      { 40, "OnPopupDown" },
                                      { 41, "OnPopupUp" },
                                      { 42, "OnDoubleClick" },
                                      { 47, "OnMPEMappingChanged" },
                                      { 49, "GetMPEValue" },
                                      { 51, "OnEvent" } })
        EXPECT_EQ (OperationAt (&Keep<ModuleComponent>(), slot), name);

    for (const auto& [slot, name] : { std::pair (3, "Shutdown"), { 4, "OnMessage" }, { 5, "GetValueText" } })
        EXPECT_EQ (OperationAt (&instrument(), slot), name);
}
