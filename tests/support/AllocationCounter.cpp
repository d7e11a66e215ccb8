#include "AllocationCounter.h"

#include <cstddef>

namespace
{
thread_local int allocations = 0;
}

#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)

// The sanitizers own the allocator, and call this for every allocation.
extern "C" void __sanitizer_malloc_hook (const volatile void*, size_t)
{
    ++allocations;
}

#else

extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);

    void* malloc (size_t size) noexcept
    {
        ++allocations;
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size) noexcept
    {
        ++allocations;
        return __libc_calloc (count, size);
    }

    void* realloc (void* block, size_t size) noexcept
    {
        ++allocations;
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
