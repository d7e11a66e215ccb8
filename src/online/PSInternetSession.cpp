#include "online/PSInternet.h"

#include "online/StoreJson.h"
#include "settings/PSPrefs.h"
#include "store/LoginWindow.h"
#include "support/Log.h"
#include "support/Threads.h"

namespace
{
constexpr auto formBoundary = "PSFormBoundary";

juce::String getFormStr (const juce::String& name, const juce::String& value)
{
    return "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n--" + formBoundary;
}

juce::String LoginHeaders (const juce::String& basicAuthCode)
{
    juce::String lines;
    lines << "Accept: application/json\r\n"
          << "Content-Type: multipart/form-data; boundary=\"" << formBoundary << "\"\r\n"
          << "Authorization: Basic " << basicAuthCode << "\r\n"
          << "Cache-Control: no-cache\r\n";
    return lines;
}

/** The most characters of an access token. It goes into the header of every request. */
constexpr int longestAccessToken = 4096;

juce::String HeaderValuesOf (const TURLRequest& slot)
{
    return slot.responseHeaders.getAllValues().joinIntoString (". ");
}
}

/** A token is sent in a header line, so it must be a text of visible ASCII characters; anything else is none. */
juce::String PSInternet::AccessTokenOf (const juce::var& value)
{
    const auto token = value.isString() ? JsonText (value, longestAccessToken).value_or ("") : juce::String();
    const auto isVisible = [] (juce::juce_wchar c) { return c > ' ' && c <= '~'; };

    for (auto character = token.getCharPointer(); ! character.isEmpty(); ++character)
        if (! isVisible (*character))
            return {};

    return token;
}

TWebVars PSInternet::GetWebVars() const
{
    const juce::ScopedLock lock (*this);
    return webVars;
}

void PSInternet::SetWebVars (const TWebVars& session)
{
    const juce::ScopedLock lock (*this);
    webVars = session;
}

juce::String PSInternet::GetCleanComputerName (const juce::String& name)
{
    const bool endsInCopyNumber = name.length() >= 5 && name.getLastCharacters (3).matchesWildcard ("(?)", false);
    return (endsInCopyNumber ? name.dropLastCharacters (3) : name).trim();
}

void PSInternet::ApplyCommandLineCredentials (const juce::String& user, const juce::String& password)
{
    const juce::ScopedLock lock (*this);
    ReadSharedLoginInfo();

    if (user.isEmpty() || password.isEmpty())
        return;

    Log ("Using username and pass from command line. User=" + user);

    if (user != webVars.email || password != webVars.password)
        webVars.accessToken.clear();

    webVars.email = user;
    webVars.password = password;
    bCredentialsFromCommandLine = true;
}

void PSInternet::Start (const Owner& owner, bool refreshLibrary, bool refreshCatalog, bool verifyToken)
{
    const juce::ScopedLock lock (*this);
    loginRequest.owner = ResolveOwner (owner);

    if (GetBaseURL().isEmpty())
        return Log ("No store address is set, so no session is started.");

    Log ("PSInternet::Start - enter");
    startRefreshLibrary = refreshLibrary;
    startRefreshCatalog = refreshCatalog;
    startVerifyToken = verifyToken;

    if (PSPrefs::get()->ShouldUseCommonMachineLevelArea())
        ReadSharedLoginInfo();

    PlanActions();

    if (HasToken())
    {
        Log ("Logged in as " + webVars.email);

        if (verifyToken && ! bLoginVerified)
            VerifyAccessToken();
        else
            HandleNextAction();
    }
    else
    {
        if (webVars.email.isEmpty())
            ReadSharedLoginInfo();

        if (webVars.email.isNotEmpty() && webVars.password.isNotEmpty())
            LogIn (owner, webVars.email, webVars.password);
        else
            AskForLoginWindow (owner);
    }

    Log ("PSInternet::Start - exit");
}

void PSInternet::Restart()
{
    const juce::ScopedLock lock (*this);
    Start (lastOwner, startRefreshLibrary, startRefreshCatalog, startVerifyToken);
}

void PSInternet::PlanActions()
{
    actionList = { "getUserInfo" };

    if (UsesSharedInstallation())
        return;

    if ((startRefreshLibrary && startRefreshCatalog) || catalog.IsEmpty())
        actionList.addArray ({ "getCatalogAndUserProductAtSameTime", "getUserStoreView" });
    else if (startRefreshLibrary)
        actionList.add ("getUserProducts");
    else if (startRefreshCatalog)
        actionList.addArray ({ "getCatalog", "getUserStoreView" });

    actionList.addArray ({ "getCart", "getNotifications" });
}

void PSInternet::HandleNextAction()
{
    if (! HasToken())
        return OnBadAccessToken (lastOwner);

    if (actionList.isEmpty())
        return;

    Log ("Actions remaining => " + actionList.joinIntoString (","));
    const auto action = actionList.strings.removeAndReturn (0);
    const bool catalogAndLibrary = action == "getCatalogAndUserProductAtSameTime";
    const bool catalogAndPrices = action == "getCatalogAndStoreViewAtSameTime";

    if (action == "getCatalog" || catalogAndLibrary || catalogAndPrices)
        UpdateCatalog (lastOwner, false, {});

    if (action == "getUserProducts" || catalogAndLibrary)
        GetUserProducts (lastOwner, false, {}, {});
    else if (action == "getUserStoreView" || catalogAndPrices)
        UpdateUserStoreView (lastOwner);
    else if (action == "getUserInfo")
        RequestUserInfo();
    else if (action == "getReviews")
        RequestLatestReviews();
    else if (action == "getCart")
        RequestCart (TCartRequestType::get, {});
    else if (action == "getNotifications")
        RequestNotifications();
}

void PSInternet::LogIn (const Owner& owner, const juce::String& email, const juce::String& password)
{
    const juce::ScopedLock lock (*this);

    if (bLoggingIn)
        return;

    bLoggedIn = false;
    const auto resolvedOwner = ResolveOwner (owner);

    if ((email.isEmpty() || password.isEmpty()) && ! PSPrefs::get()->bWriteSharedLogin
        && (! IsMessageThread() || resolvedOwner != nullptr))
        return AskForLoginWindow (resolvedOwner);

    Log ("Log In : " + email);
    bLoggingIn = true;

    Ask (loginRequest, "/oauth/token", true, MakeLoginBody (email, password));
    loginRequest.extraHeaders = LoginHeaders (basicAuthCode);
    loginRequest.owner = resolvedOwner;
    loginRequest.username = email;
    loginRequest.password = password;
}

juce::String PSInternet::MakeLoginBody (const juce::String& email, const juce::String& password) const
{
    juce::String body;
    body << "\r\n\r\n--" << formBoundary;
    body << getFormStr ("username", email);
    body << getFormStr ("password", password);
    body << getFormStr ("machine_name", GetCleanComputerName());
    body << getFormStr ("os", "mac");
    body << getFormStr ("machine_id", PSPrefs::get()->GetMachineIdentity());
    body << getFormStr ("grant_type", "password");
    body << getFormStr ("client_secret", clientSecret);
    body << getFormStr ("client_id", clientID);
    body << getFormStr ("scope", "*");
    return body + "--\r\n";
}

void PSInternet::Thread_Handle_Login()
{
    const auto onNoStream = [this]
    {
        bLoggingIn = false;
        broadcastMessages.add (MSG_RESULT_NO_INTERNET);
        Log ("Login err status code: " + juce::String (loginRequest.statusCode));
        Log ("Login Check err response headers: " + WithoutAddresses (loginRequest.responseHeaders.getDescription()));
    };

    // A reply that was cut off is no verdict on the password.
    Serve (loginRequest,
           { .statusLine = "Login Status Code = ",
             .onOpened = [this] { broadcastMessages.add (MSG_LOGGING_IN); },
             .onNoStream = onNoStream,
             .onReply = [&] (const TReply& reply) { reply.isComplete ? OnLoginReply (reply) : onNoStream(); } });
}

void PSInternet::OnLoginReply (const TReply& reply)
{
    bLoggingIn = false;

    if (reply.statusCode == HttpStatus::ok)
        webVars.accessToken = AccessTokenOf (reply.json["access_token"]);

    if (reply.statusCode != HttpStatus::ok || ! HasToken())
    {
        ClearSharedLoginInfo();
        Log ("FAIL Login for User " + webVars.email + " due to : " + WithoutAddresses (HeaderValuesOf (loginRequest)));
        broadcastMessages.add (MSG_RESULT_LOGIN_FAILED);
        return;
    }

    webVars.email = loginRequest.username;
    webVars.password = loginRequest.password;
    bLoggedIn = bLoginVerified = true;
    bLoginWindowPending = false;
    tokenCheckRequest.End(); // Its answer would be about the old token.
    WriteSharedLoginInfo();

    if (catalog.GetCatalogEmail() != webVars.email)
    {
        Log ("New Login - cleared catalog of plugins");
        catalog.ClearProductsOfType (ProductTypes::plugins);
        CancelDownloads();
        catalog.SetCatalogEmail (webVars.email);
        webVars.lastCatalogCheck = 0;
    }

    broadcastMessages.add (MSG_RESULT_LOGGED_IN);
    Log ("Logged in: User " + webVars.email + " logged in!");
    Start (loginRequest.owner, startRefreshLibrary, startRefreshCatalog, false);
}

void PSInternet::VerifyAccessToken()
{
    Log ("PSInternet::VerifyAccessToken");

    Ask (tokenCheckRequest, "/api/oauth/token/check", true,
         "{\"machine_id\": \"" + juce::JSON::escapeString (PSPrefs::get()->GetMachineIdentity())
             + "\",\"machine_name\": \"" + juce::JSON::escapeString (GetCleanComputerName()) + "\"}");
}

void PSInternet::Thread_Handle_TokenCheck()
{
    Serve (tokenCheckRequest, { .statusLine = "Check Token Status Code = ",
                                .onOpened = [this] { broadcastMessages.add (MSG_CHECKING_LOGIN); },
                                .onNoStream = [this] { OnTokenUnchecked(); },
                                .onReply = [this] (const TReply& reply) { OnTokenCheckReply (reply); } });
}

void PSInternet::OnTokenCheckReply (const TReply& reply)
{
    switch (reply.statusCode)
    {
        case HttpStatus::ok:
            bLoggedIn = bLoginVerified = true;
            catalog.SetCatalogEmail (webVars.email);
            broadcastMessages.add (MSG_RESULT_LOGGED_IN);
            WriteSharedLoginInfo();
            Log ("Verified login for : User " + webVars.email + " logged in!");
            HandleNextAction();
            break;

        case HttpStatus::unauthorised:
            Log ("FAIL to verify Login for User " + webVars.email
                 + " due to : " + WithoutAddresses (HeaderValuesOf (tokenCheckRequest)));
            broadcastMessages.add (MSG_RESULT_LOGIN_FAILED);
            CancelDownloads();
            catalog.ClearProductsOfType (ProductTypes::plugins);
            catalog.SetCatalogEmail ({});
            OnBadAccessToken (tokenCheckRequest.owner);
            ClearSharedLoginInfo();
            break;

        case HttpStatus::notFound:
        case HttpStatus::methodNotAllowed:
            bLoggedIn = bLoginVerified = true;
            Log ("Going to next action...b/c we are on an old server.");
            HandleNextAction();
            break;

        default: OnTokenUnchecked();
    }
}

void PSInternet::OnTokenUnchecked()
{
    broadcastMessages.add (MSG_RESULT_NO_INTERNET);
    Log ("Token Check err status code: " + juce::String (tokenCheckRequest.statusCode));
    Log ("Token Check err response headers: " + WithoutAddresses (tokenCheckRequest.responseHeaders.getDescription()));
}

void PSInternet::OnBadAccessToken (const Owner& owner)
{
    const juce::ScopedLock lock (*this);
    webVars.accessToken.clear();
    bLoggedIn = bLoginVerified = false;
    AskForLoginWindow (owner);
}

void PSInternet::AskForLoginWindow (const Owner& owner)
{
    const auto resolvedOwner = ResolveOwner (owner);

    if (bLoginWindowPending.exchange (true))
        return;

    loginRequest.owner = resolvedOwner;

    // The worker does this at the end of its pass.
    if (getCurrentThread() != this)
        triggerAsyncUpdate();
}

void PSInternet::handleAsyncUpdate()
{
    Owner parent;

    if (const juce::ScopedLock lock (*this); bLoginWindowPending.exchange (false))
        parent = ResolveOwner (loginRequest.owner);

    DoLoginWindow (parent, false);
}

void PSInternet::DoLoginWindow (const Owner& parent, bool forceShow)
{
    if (parent == nullptr || (loginWindow != nullptr && loginWindow->IsOpen()) || (bLoggedIn && ! forceShow))
        return;

    {
        const juce::ScopedLock lock (*this);
        loginRequest.owner = ResolveOwner (parent);
    }

    if (loginWindow == nullptr)
        loginWindow = std::make_unique<LoginWindow> (*this);

    loginWindow->ShowOver (*parent);
}

void PSInternet::CloseLoginWindowOver (const juce::Component& parent)
{
    if (loginWindow != nullptr && loginWindow->IsOpenOver (parent))
        loginWindow.reset();
}
