#include "online/PSInternet.h"

#include "online/StoreJson.h"
#include "support/Log.h"

void PSInternet::RequestNotifications()
{
    if (UsesSharedInstallation())
        return;

    const juce::ScopedLock lock (*this);

    if (HasToken())
        Ask (getNotificationsRequest, "/api/notifications?has_read=false", false);
}

std::vector<TNotification> PSInternet::GetNotifications() const
{
    const juce::ScopedLock lock (*this);
    return notifications;
}

void PSInternet::MarkNotificationRead (const juce::String& id)
{
    const juce::ScopedLock lock (*this);
    const auto found = std::find_if (notifications.begin(), notifications.end(),
                                     [&] (const auto& notification) { return notification.id == id; });

    if (found == notifications.end())
        return;

    if (HasToken())
        Ask (seenNotificationRequest, "/api/notifications/" + EscapeForPath (id) + "/read", true);

    notifications.erase (found);
}

void PSInternet::Thread_Handle_Notifications()
{
    Serve (seenNotificationRequest,
           { .startLine = "Seen Notification API => ",
             .requestName = "seenNotificationRequest Thread_Handle_Notifications",
             .statusLine = "RequestSeen Notification API Result Code = ",
             .onReply = [this] (const TReply& reply) { CheckForBadToken (seenNotificationRequest, reply); } });

    const auto onReply = [this] (const TReply& reply)
    {
        if (reply.statusCode != HttpStatus::ok)
            return CheckForBadToken (getNotificationsRequest, reply);

        if (WantsVerboseLog())
            Log (reply.text);

        if (reply.json.hasProperty ("data"))
            OnNotifications (reply.json["data"]);
    };

    Serve (getNotificationsRequest, { .startLine = "Get Notifications API => ",
                                      .requestName = "getNotificationsRequest Thread_Handle_Notifications",
                                      .statusLine = "Get Notifications API Result Code = ",
                                      .onReply = onReply });
}

void PSInternet::OnNotifications (const juce::var& data)
{
    notifications.clear();

    for (const auto& element : FirstElementsOf (data))
    {
        const auto text = [&] (const char* key, int most = mostStoreTextCharacters)
        { return JsonText (element[key], most).value_or (""); };

        const TNotification notification { .id = text ("id"),
                                           .title = text ("title"),
                                           .description = text ("description", mostStoreDescriptionCharacters),
                                           .imageID = text ("image_id"),
                                           .imageURL = text ("image_url"),
                                           .link = element.hasProperty ("link") ? text ("link") : websiteURL,
                                           .manufacturerID = text ("manufacturer_id"),
                                           .productID = text ("product_id") };

        if (! JsonBool (element["has_read"]).value_or (false) && notification.id.isNotEmpty()
            && notification.imageID.isNotEmpty() && notification.link.isNotEmpty())
            notifications.push_back (notification);
    }

    sendActionMessage (notifications.empty() ? MSG_NO_NOTIFICATIONS_RECEIVED : MSG_NOTIFICATION_RECEIVED);
}
