#pragma once

/** A page of the side panel. The numbers are stored. */
enum class PSTabPages
{
    midi,
    mpe,
    none ///< Leaves the selection alone.
};
