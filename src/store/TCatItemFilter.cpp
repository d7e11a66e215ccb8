#include "store/TCatItemFilter.h"

namespace
{
signed char FirstLetterOf (const juce::String& name)
{
    const auto letter = (signed char) name[0];
    return letter >= 'a' && letter <= 'z' ? (signed char) (letter - 'a' + 'A') : letter;
}
}

bool TCatItemFilter::Passes (const TCatItem& item) const
{
    int numEnabled = 0, numHolding = 0;

    const auto count = [&] (bool enabled, bool holds)
    {
        numEnabled += enabled ? 1 : 0;
        numHolding += enabled && holds ? 1 : 0;
    };

    count (bUseRating, ratingMin <= item.ratings && item.ratings < ratingMax);
    count (bUsePrice, priceMin <= item.priceInUSCents && item.priceInUSCents < priceMax);
    count (bUseOwned, item.bOwnedByUser == wantOwned);
    count (bUseNotSoldIndividually, item.not_sold_individually == wantNotSoldIndividually);
    count (bUseNeedsApproval, item.bNeedsApproval == wantNeedsApproval);
    count (bUseUnderDevelopment, item.bIsUnderDevelopment == wantUnderDevelopment);
    count (bUseInBeta, item.bIsInBeta == wantInBeta);
    count (bUseFileExists, bUseFileExists && item.GetFile().existsAsFile());
    count (bUseNameRange, nameFrom <= FirstLetterOf (item.name) && FirstLetterOf (item.name) < nameTo);
    count (bUseLocalProduct, item.localProduct == wantLocalProduct);
    count (bUseHidden, item.bHideProduct == wantHidden);
    count (bUseAcquiredSince, item.acquiredDate.toMilliseconds() >= acquiredSince);
    count (bUseOnSale, item.bIsOnSale == wantOnSale);
    count (manufacturerName.isNotEmpty(), item.manufacturer == manufacturerName);
    count (productTypeName.isNotEmpty(), item.productType == productTypeName);
    count (bUseCategory, item.category.equalsIgnoreCase (categoryName));

    return matchAny ? numHolding > 0 : numHolding == numEnabled;
}
