#include "online/PSInternet.h"

#include "online/StoreJson.h"
#include "settings/PSPrefs.h"
#include "support/Log.h"

namespace
{
TUserInfo ReadUserRecord (const juce::var& data)
{
    const auto text = [] (const juce::var& value) { return JsonText (value).value_or (""); };

    TUserInfo user;
    user.bValid = true;
    user.id = text (data["id"]);
    user.name = text (data["name"]);
    user.email = text (data["email"]);
    user.username = text (data["username"]);
    user.allowNotifications = JsonBool (data.getProperty ("allow_notifications", true)).value_or (true);

    for (const auto& role : FirstElementsOf (data["roles"]))
        user.roles.add (text (role));

    for (const auto& maker : FirstElementsOf (data["manufacturers"]))
        user.manufacturers.push_back (
            { text (maker["id"]), text (maker["name"]), text (maker["slug"]), text (maker["website"]) });

    return user;
}
}

TUserInfo PSInternet::GetUserInfo() const
{
    const juce::ScopedLock lock (*this);
    return userInfo;
}

void PSInternet::RequestUserInfo()
{
    if (! userInfoRequest.IsIdle())
        return;

    Ask (userInfoRequest, "/api/me", false);
    userInfoRequest.changesSettings = false;
    sendActionMessage (MSG_REFRESHING_FROM_SERVER);
}

void PSInternet::UpdateShowNotifications (bool want)
{
    const juce::ScopedLock lock (*this);
    auto& prefs = *PSPrefs::get();
    prefs.bLocalWantsNotifications = want;

    if (userInfo.allowNotifications == want && ! prefs.bAwaitingMessageFromServer)
        return;

    prefs.bAwaitingMessageFromServer = true;
    Log ("Update Show Notifications to -> " + juce::String (want ? "1" : "0"));

    if (! HasToken() || ! userInfoRequest.IsIdle())
        return;

    Ask (userInfoRequest, "/api/me/settings", true, want ? "{\"notifications\": true}" : "{\"notifications\": false}");
    userInfoRequest.changesSettings = true;
}

void PSInternet::Thread_Handle_UserInfo()
{
    const auto onReply = [this] (const TReply& reply)
    {
        Log (reply.text);

        if (reply.statusCode == HttpStatus::ok && IsJsonObject (reply.json["data"]))
            return OnUserRecord (reply.json["data"]);

        userInfoRequest.errorText = reply.ErrorText();

        if (reply.statusCode == HttpStatus::unauthorised)
            return CheckForBadToken (userInfoRequest, reply);

        // The rest of the session does not need the record, and must not end without a word for want of it.
        Log (reply.statusCode == HttpStatus::ok ? "Get User Info: the reply is not a user record"
                                                : "Get User Info failed. " + userInfoRequest.errorText);
        broadcastMessages.add (MSG_USER_INFO_FAIL);
        HandleNextAction();
    };

    Serve (userInfoRequest, { .startLine = "Get User Info => ",
                              .requestName = "Get User Info",
                              .statusLine = "Get User info Status Code = ",
                              .onReply = onReply });
}

void PSInternet::OnUserRecord (const juce::var& data)
{
    auto& prefs = *PSPrefs::get();
    userInfo = ReadUserRecord (data);

    if (! prefs.bAwaitingMessageFromServer)
        prefs.bLocalWantsNotifications = userInfo.allowNotifications;
    else if (prefs.bLocalWantsNotifications == userInfo.allowNotifications)
        prefs.bAwaitingMessageFromServer = false;
    else if (! userInfoRequest.changesSettings) // A server that ignores the choice would be asked for ever.
        UpdateShowNotifications (prefs.bLocalWantsNotifications);

    broadcastMessages.add (MSG_GOT_USER_INFO);
    HandleNextAction();
}
