#pragma once

#include <functional>

/** Runs foreign code, and answers false instead of dying when it crashes or throws on this thread.

    After a crash the stack was not unwound: whatever that code owned must be abandoned, not destroyed. Not re-entrant.
*/
[[nodiscard]] bool RunGuarded (const std::function<void()>& work);
