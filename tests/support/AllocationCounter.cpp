/*
 * Counts heap requests per thread, either through the sanitizers' hook or by defining the C
 * allocation functions itself. Both routes end in Count, which updates thread-local figures that
 * the two measuring functions compare around the work.
 */
#include "AllocationCounter.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace
{
thread_local int allocations = 0;
thread_local size_t largest = 0;

void Count (size_t size)
{
    ++allocations;
    largest = size > largest ? size : largest;
}
}

#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)

// The sanitizers own the allocator, and call this for every allocation.
extern "C" void __sanitizer_malloc_hook (const volatile void*, size_t size)
{
    Count (size);
}

#else

extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);

    void* malloc (size_t size) noexcept
    {
        Count (size);
        // Forwards to the C library's own entry point, as calling malloc here would recurse
        // without end.
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size) noexcept
    {
        Count (count * size);
        return __libc_calloc (count, size);
    }

    void* realloc (void* block, size_t size) noexcept
    {
        Count (size);
        return __libc_realloc (block, size);
    }
}

#endif

int CountAllocations (const std::function<void()>& work)
{
    const int before = allocations;
    work();
    return allocations - before;
}

size_t LargestAllocation (const std::function<void()>& work)
{
    // Nested measurements keep working: with 64 before and 16 inside, this returns 16 and leaves
    // 64 for the enclosing one.
    const auto before = std::exchange (largest, 0);
    work();
    return std::exchange (largest, std::max (before, largest));
}
