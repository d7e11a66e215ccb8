#pragma once

#include <cstddef>
#include <functional>

/** How often the work allocates on the calling thread, by new or by malloc. */
int CountAllocations (const std::function<void()>& work);

/** The bytes of the largest block that the work allocates on the calling thread, by new or by malloc. */
size_t LargestAllocation (const std::function<void()>& work);
