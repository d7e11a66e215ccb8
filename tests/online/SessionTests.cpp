/*
 * Checks an account's session from login to quit: the form that is sent, the order of the requests
 * after it, restarts with a stored token, the login file shared between installations, refused and
 * stalled replies, and what reaches the log and the files. A restart goes through Launch, which
 * quits the running client and starts a new one on the same folders. State therefore passes from
 * one run to the next through the settings file, the shared login files and the store's own
 * tokens. Tests that need a start without some of this change the files after quitting, since
 * quitting saves the settings.
 */
#include "StoreClient.h"

#include "settings/UtilityFunctions.h"
#include "support/BoundedValueTree.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace
{
class StoreSession : public testing::Test, public StoreClient
{
protected:
    // A login writes this file; an installation for all users has the one in the machine folder
    // instead.
    const juce::File userLogin = folders / "user/TamselAudio/Shared/init.data";
    const juce::File machineLogin = folders / "machine/TamselAudio/Shared/init.data";

    /** The listings go out together once the account is known. The cart and the prices are asked for as the two
        listings' replies are read, whichever is read first, so either can reach the store first; the notifications
        come after both. */
    void ExpectTheSessionsOrder (size_t askedBefore = 0) const
    {
        auto asked = Asked();
        // Asked returns a copy of the whole history, so the requests made before the login under
        // test are cut off here. The limit keeps the range valid when fewer have been made.
        asked.erase (asked.begin(), asked.begin() + (std::ptrdiff_t) std::min (askedBefore, asked.size()));
        // The ranges below reach to the sixth entry, so the count has to hold first. A failure
        // here leaves this function and marks the test as failed, but the test itself goes on.
        ASSERT_EQ (asked.size(), 7u) << testing::PrintToString (asked);
        EXPECT_THAT (std::vector (asked.begin(), asked.begin() + 4),
                     ElementsAre ("POST /oauth/token", "GET /api/me",
                                  "GET /api/products?api_version=12&server_api=2&page=1&ecosystem_id=",
                                  "GET /api/library?api_version=12&server_api=2&page=1&ecosystem_id="));
        EXPECT_THAT (
            std::vector (asked.begin() + 4, asked.begin() + 6),
            UnorderedElementsAre ("GET /api/cart", "GET /api/me/product-prices?api_version=12&server_api=2&page=1"));
        EXPECT_EQ (asked.back(), "GET /api/notifications?has_read=false");
    }

    /** So that only the shared login file is left to start from. */
    void ForgetStoredSession()
    {
        // Quitting comes first because it saves the settings and would bring the deleted file
        // back. The file is then written anew, as without a store address nothing starts.
        Quit();
        settingsFile.deleteFile();
        store.WriteSettings (settingsFile);
    }
};
}

TEST_F (StoreSession, ALoginSendsTheExactFormAndThenTheSessionsRequestsInOrder)
{
    ASSERT_TRUE (LogIn());

    // Builds one part of the form: boundary, name, blank line, value.
    const auto field = [] (const juce::String& name, const juce::String& value)
    { return "--PSFormBoundary\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n"; };

    const auto login = store.Requests().at (0);
    // The body is compared as a whole, so the order of the fields, the two leading line breaks and
    // the closing boundary all count.
    EXPECT_EQ (login.body, "\r\n\r\n" + field ("username", store.email) + field ("password", store.password)
                               + field ("machine_name", PSInternet::GetCleanComputerName()) + field ("os", "mac")
                               + field ("machine_id", prefs().GetMachineIdentity()) + field ("grant_type", "password")
                               + field ("client_secret", store.clientSecret) + field ("client_id", store.clientID)
                               + field ("scope", "*") + "--PSFormBoundary--\r\n");
    EXPECT_EQ (login.Header ("Content-Type"), "multipart/form-data; boundary=\"PSFormBoundary\"");

    ExpectTheSessionsOrder();
    EXPECT_TRUE (client().bLoggedIn);
    EXPECT_EQ (client().GetUserInfo().name, "Demo Player");
    // A number in brackets at the end of a computer's name is left out.
    EXPECT_EQ (PSInternet::GetCleanComputerName ("Studio (2)"), "Studio");
}

TEST_F (StoreSession, TheSessionsRequestsKeepTheirOrderWhenEitherListingIsReadLate)
{
    for (const auto* late : { "/api/library", "/api/products" })
    {
        SCOPED_TRACE (late);
        // In the second round the history already holds the first round's requests.
        const auto askedBefore = Asked().size();
        heard.clear();
        store.Script (late, { .delivery = Delivery::stalled });
        // LogIn of the fixture would wait for the whole session, which cannot end while one
        // listing is held.
        client().LogIn (nullptr, StandInStore::email, StandInStore::password);

        // The other listing's reply has been read, and has asked for the next request.
        ASSERT_TRUE (WaitUntil ([&] { return Asked().size() >= askedBefore + 5; }));
        store.Resume();
        ASSERT_TRUE (WaitForSession());
        ExpectTheSessionsOrder (askedBefore);
    }
}

TEST_F (StoreSession, ARefusedLoginKeepsTheOldAccountAndDeletesTheSharedFileButACutReplyDoesNot)
{
    ASSERT_TRUE (LogIn());

    // A cut reply says nothing about the account, so it is told as a missing connection and the
    // shared file stays.
    store.Script ("/oauth/token", { .delivery = Delivery::cut });
    client().LogIn (nullptr, store.email, store.password);
    ASSERT_TRUE (Hears (MSG_RESULT_NO_INTERNET));
    EXPECT_TRUE (userLogin.exists());

    // This is a real refusal: the session ends and the shared file goes, but the stored email is
    // still that of the last account that got in.
    client().LogIn (nullptr, "other@example.test", "wrong");
    ASSERT_TRUE (Hears (MSG_RESULT_LOGIN_FAILED));
    EXPECT_FALSE (client().bLoggedIn);
    EXPECT_EQ (client().GetWebVars().email, store.email);
    EXPECT_FALSE (userLogin.exists());

    // A good status without a token in the reply counts as a refused login.
    store.Script ("/oauth/token", { .body = "{}" });
    client().LogIn (nullptr, store.email, store.password);
    ASSERT_TRUE (Hears (MSG_RESULT_LOGIN_FAILED));
    EXPECT_EQ (client().GetWebVars().accessToken, "");
}

TEST_F (StoreSession, ARestartChecksTheStoredTokenAndOnlyAnOldServerPassesUnchecked)
{
    ASSERT_TRUE (LogIn());

    for (const int status : { 200, 404, 405, 403, 500, 503 })
    {
        SCOPED_TRACE (status);
        // A server that does not know the check answers 404 or 405, and the stored token is then
        // accepted as it is. Other failures leave the client logged out.
        const bool passes = status == 200 || status == 404 || status == 405;
        store.Script ("/token/check", { .status = status });
        Launch();

        ASSERT_TRUE (Hears (passes ? MSG_GOT_USER_INFO : MSG_RESULT_NO_INTERNET));
        EXPECT_EQ (client().bLoggedIn, passes);
        EXPECT_EQ (client().bLoginVerified, passes);
        // A failed check must keep the token, or the next round would have nothing to check.
        EXPECT_NE (client().GetWebVars().accessToken, "");
    }

    EXPECT_EQ (Asked ("/oauth/token").size(), 7u) << "one login and six checks";
    EXPECT_EQ (store.Requests ("/token/check").at (0).body, "{\"machine_id\": \"" + prefs().GetMachineIdentity()
                                                                + "\",\"machine_name\": \""
                                                                + PSInternet::GetCleanComputerName() + "\"}");
}

TEST_F (StoreSession, ARejectedTokenEndsTheSessionButLeavesTheInstalledModule)
{
    // Offered before the login, so the module is already installed when the token is rejected.
    Offer (moduleID, "plugins", ModuleBuild ("one"));
    ASSERT_TRUE (LogIn());
    store.RevokeTokens();
    Launch();

    ASSERT_TRUE (Hears (MSG_RESULT_LOGIN_FAILED));
    EXPECT_EQ (client().GetWebVars().accessToken, "");
    // The catalog is emptied along with the token; the installed file is the one thing that stays.
    EXPECT_EQ (IDs(), "");
    EXPECT_FALSE (userLogin.exists());
    EXPECT_TRUE (moduleFile.exists());
}

TEST_F (StoreSession, NoSecretIsInTheClearInAnyFile)
{
    ASSERT_TRUE (LogIn());
    const auto token = client().GetWebVars().accessToken.toStdString();
    // A start with a name and password is covered as well. Quitting then saves the settings, so
    // the search below sees what was finally written.
    Launch ({ .user = store.email, .password = store.password });
    ASSERT_TRUE (WaitForSession());
    Quit();

    // An empty log would hold no secret either, so this shows that there was something to search.
    ASSERT_TRUE (LogText().contains ("logged in!"));
    EXPECT_EQ (ModeOf (userLogin), 0600);
    EXPECT_EQ (ModeOf (settingsFile), 0600) << "it holds the token";

    for (const auto& file : folders.root.findChildFiles (juce::File::findFiles, true))
    {
        const auto bytes = BytesOf (file);

        for (const auto* secret : { token.c_str(), store.password, store.clientSecret, store.basicAuthCode })
            EXPECT_EQ (std::string (bytes.begin(), bytes.end()).find (secret), std::string::npos)
                << secret << " in " << file.getFullPathName();
    }
}

TEST_F (StoreSession, TheLogNamesRequestsWithoutTheStoresAddress)
{
    const auto address = store.Address();
    // JSON may write a slash with a backslash before it. The address is sent in that form, so a
    // plain search and replace over the raw reply would miss it.
    const auto record = R"({"data": {"roles": ["logs"], "name": ")" + address.replace ("/", "\\/") + R"(/me"}})";
    store.Script ("/api/me", { .body = record.toStdString() });
    ASSERT_TRUE (LogIn());

    // The address also arrives in a header of a failed reply.
    store.Script ("/oauth/token", { .status = 401, .headers = { { "Link", address.toStdString() } } });
    client().LogIn (nullptr, store.email, store.password);
    ASSERT_TRUE (Hears (MSG_RESULT_LOGIN_FAILED));

    // The name holds the full address, which proves that it did reach the client and had to be
    // kept out of the log.
    EXPECT_EQ (client().GetUserInfo().name, address + "/me");
    EXPECT_TRUE (LogText().contains ("Get User Info => /api/me\n"));
    // Only the part after the last slash is looked for, as it reads the same whether or not the
    // slashes are escaped.
    EXPECT_FALSE (LogText().contains (address.fromLastOccurrenceOf ("/", false, false)));
}

TEST_F (StoreSession, TheSharedFileLogsASecondStartInUnlessItIsFromAnotherMachine)
{
    ASSERT_TRUE (LogIn());
    ForgetStoredSession();
    Launch();
    ASSERT_TRUE (WaitForSession());

    // The file is read while it is still there and written back after the quit, so the client that
    // is closing cannot replace the altered copy.
    auto foreign = ReadValueTree (userLogin);
    foreign.setProperty ("bubbaknows", EncryptTextToBase64String ("wobnix30582064127593qmWz", "elsewhere"), nullptr);
    ForgetStoredSession();
    WriteFile (userLogin, ValueTreeToBytes (foreign));
    Launch();

    EXPECT_EQ (client().GetWebVars().email, "");
    EXPECT_EQ (client().GetWebVars().password, "");
}

TEST_F (StoreSession, AnInstallationForAllUsersTakesItsAccountFromTheCommandLineAndLaterStartsOnlyPlay)
{
    Offer (moduleID, "plugins", ModuleBuild ("one"));
    Launch ({ .user = store.email, .password = store.password, .writeSharedLogin = true });
    ASSERT_TRUE (WaitForSession());
    // Group and others must both be able to read this file, while the user's own shared file has
    // mode 0600.
    EXPECT_EQ (ModeOf (machineLogin) & 0044, 0044);
    EXPECT_TRUE ((folders / "machine/TamselAudio/NB-VEX/Plugin/plugindatafile").exists());

    Launch ({ .user = "new@example.test", .password = "other", .writeSharedLogin = true });
    ASSERT_TRUE (Hears (MSG_RESULT_LOGIN_FAILED));
    // The account on the command line is tried even though another is stored, and even though it
    // ends in a refusal.
    EXPECT_TRUE (store.Requests().back().body.contains ("new@example.test"));

    ForgetStoredSession();
    Launch();
    ASSERT_TRUE (Hears (MSG_GOT_USER_INFO));
    // The one library request is from the first launch. The later start, with just the machine's
    // file to go by, gets its user info but lists no library.
    EXPECT_EQ (Asked ("/api/library").size(), 1u);

    // The machine's file goes on holding the dead token.
    store.RevokeTokens();
    Launch();
    ASSERT_TRUE (Hears (MSG_RESULT_LOGIN_FAILED));
    // A dead token in the machine's file must not stand in the way of a new login.
    client().LogIn (nullptr, store.email, store.password);
    EXPECT_TRUE (Hears (MSG_GOT_USER_INFO));
}

TEST_F (StoreSession, WithoutAnAddressNothingStarts)
{
    // The file is deleted after the quit, which would save it again, and is not written anew, so
    // the client has no store address. The name and password given must then lead to no login
    // attempt.
    Quit();
    settingsFile.deleteFile();
    Launch ({ .user = store.email, .password = store.password });

    EXPECT_TRUE (LogText().contains ("No store address is set"));
    EXPECT_FALSE (LogText().contains ("Log In : "));
}

TEST_F (StoreSession, TheNotificationsChoiceSurvivesABadRecordAndIsResentOnceForEachGoodOne)
{
    ASSERT_TRUE (LogIn());
    // A valid record that still says true after the user chose false, as if the store had ignored
    // the choice.
    const std::string ignoring = R"({"data": {"name": "Same", "allow_notifications": true}})";

    heard.clear();
    store.Script ("/me/settings", { .status = 200, .body = "{}" });
    client().UpdateShowNotifications (false);
    // No message tells of this reply, so the log shows when it has been read.
    ASSERT_TRUE (WaitUntil ([] { return LogText().contains (" {}\n"); }));
    EXPECT_EQ (client().GetUserInfo().name, "Demo Player");
    EXPECT_FALSE (prefs().bLocalWantsNotifications);

    store.Script ("/api/me", { .body = ignoring });
    store.Script ("/me/settings", { .body = ignoring });
    ASSERT_TRUE (Sync());
    // One request comes from the choice itself and one from the good record that contradicts it.
    // The reply to the second contradicts it too, but must not set off a third.
    EXPECT_EQ (Asked ("/me/settings").size(), 2u);
    EXPECT_EQ (store.Requests ("/me/settings").back().body, R"({"notifications": false})");
    EXPECT_TRUE (prefs().bAwaitingMessageFromServer);

    // With no reply scripted, the store's own record is read; the waiting ends and the choice is
    // still off.
    ASSERT_TRUE (Sync());
    EXPECT_FALSE (prefs().bAwaitingMessageFromServer);
    EXPECT_FALSE (prefs().bLocalWantsNotifications);
}

TEST_F (StoreSession, AStalledServerHoldsUpNeitherTheLockNorTheQuit)
{
    for (const auto delivery : { Delivery::silent, Delivery::stalled })
    {
        const auto before = Asked().size();
        store.Script ("/oauth/token", { .delivery = delivery });
        client().LogIn (nullptr, store.email, store.password);
        ASSERT_TRUE (WaitUntil ([&] { return Asked().size() > before; }));
        // The message is awaited for the stalled reply alone, since with a silent store none is
        // expected.
        ASSERT_TRUE (delivery == Delivery::silent || Hears (MSG_LOGGING_IN));

        // Either would otherwise last until the stall limit, which the log would show.
        EXPECT_EQ (client().GetWebVars().accessToken, "");
        // Launch quits the running client first, so the quit happens with the login still
        // unanswered.
        Launch();
    }

    EXPECT_FALSE (LogText().contains ("Login err"));
    EXPECT_FALSE (LogText().contains ("killing thread"));
}

TEST_F (StoreSession, AUserRecordThatFailsIsToldAndTheRestOfTheSessionStillBringsTheModule)
{
    Offer (moduleID, "plugins", ModuleBuild ("one"));
    const StandInStore::Fault failures[] = { { .body = R"({"data": []})" }, { .body = "<html>" }, { .status = 500 } };

    for (const auto& fault : failures)
    {
        store.Script ("/api/me", fault);
        // The first failure is met during a login and the other two during a sync. The third has
        // no body, so its label is the status.
        ASSERT_TRUE (&fault == failures ? LogIn() : Sync()) << fault.body.value_or ("500");
        // The count is one in each round because Sync clears the list before it starts.
        EXPECT_EQ (TimesHeard (MSG_USER_INFO_FAIL), 1);
    }

    EXPECT_TRUE (moduleFile.existsAsFile());
    EXPECT_TRUE (LogText().contains ("Get User Info: the reply is not a user record"));
    EXPECT_TRUE (LogText().contains ("Get User Info failed. Error code: 500."));
}

TEST_F (StoreSession, AnAccessTokenThatNoHeaderCanCarryIsNoLogin)
{
    ASSERT_TRUE (LogIn());

    // The three tokens are 8388608 letters long, split by a line break that would begin a header
    // of its own, and a number instead of a text.
    for (const auto& token : { std::string (8 << 20, 'a'), std::string ("a\r\nX-Injected: 1"), std::string ("7") })
    {
        // The 7 goes out without quotation marks to stay a number. The others are escaped, so the
        // line break arrives as part of the token.
        const auto quoted = token == "7" ? token : "\"" + juce::JSON::escapeString (token).toStdString() + "\"";
        store.Script ("/oauth/token", { .body = R"({"access_token": )" + quoted + "}" });
        client().LogIn (nullptr, store.email, store.password);
        ASSERT_TRUE (Hears (MSG_RESULT_LOGIN_FAILED));
        EXPECT_EQ (client().GetWebVars().accessToken, "");
    }

    // After all these refusals an ordinary login must still work.
    ASSERT_TRUE (LogIn());
    EXPECT_TRUE (client().GetWebVars().accessToken.startsWith ("stand-in-token-"));
}
