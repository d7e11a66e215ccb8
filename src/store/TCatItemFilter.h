#pragma once

#include "store/TCatItem.h"

/** Criteria for Catalog::GetItems. Each counts when its bUse flag is set; ranges exclude their upper bound. */
struct TCatItemFilter
{
    bool Passes (const TCatItem& item) const;

    bool matchAny = false; ///< One criterion that holds is enough. Otherwise all must.

    bool bUseRating = false;
    float ratingMin = 0.0f, ratingMax = 0.0f;
    bool bUsePrice = false;
    int priceMin = 0, priceMax = 0; ///< US cents.

    bool bUseOwned = false, wantOwned = false;
    bool bUseNotSoldIndividually = false, wantNotSoldIndividually = false;
    bool bUseNeedsApproval = false, wantNeedsApproval = false;
    bool bUseUnderDevelopment = false, wantUnderDevelopment = false;
    bool bUseInBeta = false, wantInBeta = false;
    bool bUseFileExists = false;

    bool bUseNameRange = false;
    char nameFrom = 0, nameTo = 0; ///< For the name's first letter in upper case.

    bool bUseLocalProduct = false, wantLocalProduct = false;
    bool bUseHidden = false, wantHidden = false;
    bool bUseAcquiredSince = false;
    juce::int64 acquiredSince = 0; ///< Milliseconds since 1970.
    bool bUseOnSale = false, wantOnSale = false;

    juce::String manufacturerName {}; ///< These two count when they are not empty.
    juce::String productTypeName {};
    bool bUseCategory = false;
    juce::String categoryName {};
};
