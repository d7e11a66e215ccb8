/*
 * Sends requests through HttpStream to a local server and checks what is transmitted, which
 * addresses are refused and when a reply counts as a body. Send adds a bearer token to every
 * request and posts when it is given data; Redirect prepares one reply that points elsewhere. The
 * servers record what reaches them, so a test can also show that nothing was sent.
 */
#include "Process.h"
#include "StandInStore.h"
#include "TestFiles.h"

#include "platform/HttpStream.h"

#include <gmock/gmock.h>

namespace
{
class Http : public testing::Test
{
protected:
    static bool KeepGoing (juce::int64, juce::int64) { return true; }

    bool Send (const juce::String& url, const juce::String& postData = {})
    {
        return stream.Connect ({ url, postData.isNotEmpty(), "Authorization: Bearer secret\r\n", postData, {} },
                               KeepGoing);
    }

    void Redirect (const char* path, int status, const juce::String& location)
    {
        server.Script (path, { .status = status, .headers = { { "Location", location.toStdString() } } });
    }

    StandInStore server;
    HttpStream stream;
};
}

TEST_F (Http, SendsTheAddressAsItStandsAndGivesStatusHeadersAndBody)
{
    server.Script ("/a", { .status = 418, .body = "tea", .headers = { { "X-Kind", "green" } } });

    ASSERT_TRUE (Send (server.Address() + "/a/1,2?x=%2b+y&since=1 2&empty="));
    // Only the space is encoded, as %20. The comma, the plus and the existing %2b must arrive
    // unchanged.
    EXPECT_EQ (server.Requests().at (0).target, "/a/1,2?x=%2b+y&since=1%202&empty=");
    // An error status is still a reply: Connect succeeds, and the body can be read.
    EXPECT_EQ (stream.GetStatusCode(), 418);
    EXPECT_EQ (stream.GetResponseHeaders()["x-kind"], "green");
    EXPECT_EQ (stream.ReadAll (100, KeepGoing), "tea");
}

TEST_F (Http, RefusesAnUntrustedCertificateLocalFilesAndPlainHttpBeyondLoopback)
{
    const TemporaryFolders folders;
    const auto certificate = folders / "certificate.pem", key = folders / "key.pem";
    Process::Run ({ "openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-addext",
                    "subjectAltName=IP:127.0.0.1", "-out", certificate.getFullPathName(), "-keyout",
                    key.getFullPathName() });
    ASSERT_TRUE (certificate.existsAsFile());
    const StandInStore impostor (certificate, key);

    EXPECT_FALSE (Send (impostor.Address() + "/api/me"));
    EXPECT_FALSE (Send ("file://" + key.getFullPathName()));

    // This address would reach the server, though it is not one of loopback.
    const auto elsewhere = server.Address().replace ("127.0.0.1", "0.0.0.0");
    EXPECT_FALSE (Send (elsewhere));
    Redirect ("/hop", 302, elsewhere);
    EXPECT_FALSE (Send (server.Address() + "/hop"));

    EXPECT_TRUE (impostor.Requests().empty());
    // The one request is "/hop"; neither the direct call nor the redirect has reached the server
    // by its other address.
    EXPECT_EQ (server.Requests().size(), 1u);
}

TEST_F (Http, ARedirectTakesNoSecretToAnotherServer)
{
    const StandInStore other;
    // A 307 repeats the request with its body, so the same server gets token and password again.
    // The 302 that follows leads to another server and must drop both.
    Redirect ("/first", 307, "/second");
    Redirect ("/second", 302, other.Address() + "/third");

    ASSERT_TRUE (Send (server.Address() + "/first", "password"));
    EXPECT_EQ (server.Requests ("/second").at (0).Header ("Authorization"), "Bearer secret");
    EXPECT_EQ (server.Requests ("/second").at (0).body, "password");
    EXPECT_EQ (other.Requests().at (0).Header ("Authorization"), "");
    EXPECT_EQ (other.Requests().at (0).body, "");

    // Here the 307 would carry the password to the other server, so the request fails and that
    // server still counts one.
    Redirect ("/first", 307, other.Address());
    EXPECT_FALSE (Send (server.Address() + "/first", "password"));
    EXPECT_EQ (other.Requests().size(), 1u);

    for (int i = 0; i < 20; ++i)
        Redirect ("/loop", 302, "/loop");

    EXPECT_FALSE (Send (server.Address() + "/loop"));
    // The first request and ten redirects make eleven; the rest of the twenty replies stay unused.
    EXPECT_EQ (server.Requests ("/loop").size(), 11u);
}

TEST_F (Http, AReplyThatIsCutStallsNeverComesOrOutlastsItsDeadlineIsNoBody)
{
    using enum StandInStore::Delivery;

    // The trickle moves a byte every 100 ms, so only the deadline ends it before its 5 s are over.
    for (const auto delivery : { cut, stalled, silent, trickled })
    {
        server.Script ("/", { .body = std::string (50, 'x'), .delivery = delivery });
        const bool connected = stream.Connect ({ server.Address(), false, {}, {}, {}, 200, 1000 }, KeepGoing);
        // The failure may come from Connect or from ReadAll, depending on how far the reply gets.
        EXPECT_FALSE (connected && stream.ReadAll (1000, KeepGoing)) << (int) delivery;
    }
}
