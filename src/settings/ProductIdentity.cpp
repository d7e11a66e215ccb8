#include "settings/ProductIdentity.h"

ProductIdentity ProductIdentity::Instrument()
{
    ProductIdentity identity;
    identity.productName = "NB-VEX";
    identity.folderName = "NB-VEX";
    identity.version = "1.0.0";
    identity.presetWord = "nbvexpreset";
    identity.moduleProductID = "1001";
    identity.macInstallerProductID = "1002";
    identity.otherInstallerProductID = "1002";
    identity.bundleProductID = "1000";
    return identity;
}

ProductIdentity ProductIdentity::Workbench()
{
    auto identity = Instrument();
    identity.features.cables = true;
    identity.features.mpe = true;
    return identity;
}
