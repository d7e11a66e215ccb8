#include "store/SoftwareUpdater.h"

#include "gui/GuiManager.h"
#include "online/PSInternet.h"
#include "platform/Opener.h"
#include "settings/PSPrefs.h"
#include "support/Log.h"

namespace
{
std::optional<std::array<int, 3>> ParseVersion (const juce::String& text)
{
    const auto numbers = juce::StringArray::fromTokens (text, ".", {});

    if (numbers.size() != 3)
        return {};

    return { { numbers[0].getIntValue(), numbers[1].getIntValue(), numbers[2].getIntValue() } };
}
}

SoftwareUpdater::SoftwareUpdater (PSCore& coreToUse, GuiManager& owner)
    : core (coreToUse), guiManager (owner),
      installerProductID (juce::SystemStats::getOperatingSystemType() & juce::SystemStats::MacOSX
                              ? PSPrefs::get()->identity.macInstallerProductID
                              : PSPrefs::get()->identity.otherInstallerProductID),
      msgDialog (this, &owner)
{
}

bool SoftwareUpdater::HasUpdate() const
{
    TCatItem installer;
    PSInternet::get()->catalog.GetItemByID (installerProductID, installer);

    if (installer.release_build.isEmpty())
        return false;

    const auto& version = PSPrefs::get()->identity.version;
    Log ("Current version = " + version + " Server version = " + installer.release_build);

    const auto running = ParseVersion (version), released = ParseVersion (installer.release_build);
    return running && released && *running < *released;
}

void SoftwareUpdater::DownloadInstallerInWebBrowser() const
{
    const auto& prefs = *PSPrefs::get();
    auto address = PSInternet::get()->catalog.GetBundleInfo().downloadURL;

    if (address.isEmpty())
        address = prefs.store.websiteURL + "/products/"
                  + prefs.identity.productName.replaceCharacter (' ', '-').toLowerCase() + "/download";

    OpenWebAddress (address);
}

bool SoftwareUpdater::OnSafeMsgButtonClicked (const juce::String&, int, const juce::var&)
{
    return true;
}
