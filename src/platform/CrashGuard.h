#pragma once

#include <functional>

/** Runs foreign code, and answers false instead of dying when it crashes or throws on this thread.

    After a crash the stack was not unwound: whatever that code owned must be abandoned, not destroyed. Not re-entrant.
    Only for code that is already linked: a jump out of the system's loader would leave the loader's lock held.
*/
[[nodiscard]] bool RunGuarded (const std::function<void()>& work);
