#include "online/PSInternet.h"

#include "settings/PSPrefs.h"
#include "settings/UtilityFunctions.h"
#include "support/BoundedValueTree.h"
#include "support/Log.h"
#include "support/SafeFile.h"

#include <filesystem>

namespace
{
constexpr auto emailProperty = "3uLxJ6a+cdqOdouDVLrGORzeBj";
constexpr auto passwordProperty = "lasOeI64JDOK0Uyg5B0zF7UT7R";
constexpr auto tokenProperty = "sfdk324kdf023423k4ksfdfdk";
constexpr auto checkProperty = "bubbaknows";
constexpr auto checkText = "wobnix30582064127593qmWz";

juce::File SharedLoginFile (bool machineWide)
{
    return GetUserFolder (machineWide, true) + "/Shared/init.data";
}

/** Whatever the installing user's file-creation mask says. */
void LetEveryoneRead (const juce::File& file)
{
    using namespace std::filesystem;
    std::error_code ignored;
    permissions (file.getFullPathName().toStdString(), perms::group_read | perms::others_read, perm_options::add,
                 ignored);
}
}

void PSInternet::WriteSharedLoginInfo() const
{
    const bool machineWide = PSPrefs::get()->bWriteSharedLogin;

    if (const auto common = SharedLoginFile (true); common.existsAsFile() && ! machineWide)
        return Log ("Skipping writing shared login info as a  common machine level one was found at :"
                    + common.getFullPathName());

    if (webVars.email.isEmpty() || webVars.password.isEmpty())
        return;

    juce::ValueTree tree ("shared");

    const auto put = [&, key = PSPrefs::get()->GetMachineIdentity()] (const char* property, const juce::String& text)
    { tree.setProperty (property, EncryptTextToBase64String (text, key), nullptr); };

    put (emailProperty, webVars.email);
    put (passwordProperty, webVars.password);

    if (machineWide)
        put (tokenProperty, webVars.accessToken);

    put (checkProperty, checkText);

    const auto file = SharedLoginFile (machineWide);
    const auto result = ReplaceFile (file, ValueTreeToBytes (tree), FileAccess::ownerOnly);

    if (result.failed())
        Log (result.getErrorMessage());
    else if (machineWide)
        LetEveryoneRead (file);
}

void PSInternet::ReadSharedLoginInfo()
{
    // The file must not put an old account or a rejected token back over a session that has just been established.
    if (bLoginVerified || (bCredentialsFromCommandLine && PSPrefs::get()->bWriteSharedLogin))
        return;

    const auto common = SharedLoginFile (true);
    const bool machineWide = common.existsAsFile() && common.hasReadAccess();

    Log (machineWide ? "Found shared login info at a common machine level at :" + common.getFullPathName()
                     : "Reading shared login info from user area");

    const auto tree = ReadValueTree (SharedLoginFile (machineWide));

    if (! tree.hasProperty (emailProperty))
        return;

    const auto read = [&, key = PSPrefs::get()->GetMachineIdentity()] (const char* property)
    { return DecryptTextFromBase64String (tree[property].toString(), key); };

    if (read (checkProperty) != checkText)
        return Log ("Invalid foofoo! Uhoh");

    webVars.email = read (emailProperty);
    webVars.password = read (passwordProperty);

    if (tree.hasProperty (tokenProperty))
        webVars.accessToken = AccessTokenOf (read (tokenProperty));

    Log ("Successfully read shared login info");
}

void PSInternet::ClearSharedLoginInfo()
{
    SharedLoginFile (false).deleteFile();
}
