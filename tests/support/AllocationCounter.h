#pragma once

#include <functional>

/** How often the work allocates on the calling thread, by new or by malloc. */
int CountAllocations (const std::function<void()>& work);
