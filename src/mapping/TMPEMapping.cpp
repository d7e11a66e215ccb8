/*
 * Makes default mappings and compares them, for equality of settings and for the order of the
 * table's rows. Neither comparison looks at controlID.
 */
#include "mapping/TMPEMapping.h"

#include "support/Ordering.h"

TMPEMapping TMPEMapping::For (PSComponent& control)
{
    return { .controlID = control.GetID(), .controlName = control.GetName(), .component = &control };
}

bool TMPEMapping::HasSameSettingsAs (const TMPEMapping& other) const
{
    const auto settings = [] (const TMPEMapping& m)
    { return std::tie (m.paramType, m.polarity, m.relativeMode, m.min, m.max, m.amount, m.curve); };
    return settings (*this) == settings (other);
}

int TMPEMapping::CompareAgainst (const TMPEMapping& other, TMPEColType column, bool forward) const
{
    // Swapping the two sides reverses the order for whichever column is sorted. The inner call
    // passes false, so it goes no deeper.
    if (forward)
        return other.CompareAgainst (*this, column, false);

    const int byMode = Compare (other.relativeMode, relativeMode);

    switch (column)
    {
        case TMPEColType::name:
            // The references are weak: once either control is gone, the two rows count as equal.
            return component != nullptr && other.component != nullptr
                       ? component->GetDisplayName().compareIgnoreCase (other.component->GetDisplayName())
                       : 0;
        case TMPEColType::param: return Compare (paramType, other.paramType);
        case TMPEColType::absolute: return byMode;
        case TMPEColType::bipolar: return byMode != 0 ? byMode : Compare (other.polarity, polarity);
        case TMPEColType::amount:
            // Reached with equal modes only, so IsAbsolute speaks for both sides: absolute
            // mappings compare their lower bounds, relative ones their depths.
            return byMode != 0 ? byMode : IsAbsolute() ? Compare (min, other.min) : Compare (amount, other.amount);
        case TMPEColType::curve: return Compare (other.curve, curve);
    }

    return 0;
}
