/*
 * Tests the application server's TLS mode end to end, with certificates made in a temporary
 * folder: round trips, refusal of plain clients, client-side verification, handshake, call and
 * idle deadlines, shutdown, server configuration errors, and the rule on sending the secret in
 * clear beyond loopback. tlsConfig and trusting build server and client options from certificate
 * files. connectError turns a connection attempt into its error text, or "connected", so cases can
 * compare reasons. TlsTest's members initialise in declaration order: the folder, then the server
 * certificate, then a server that reads it.
 */
#include "RawClient.h"
#include "ServerFixture.h"
#include "TestCertificates.h"
#include "TestObjects.h"

#include "platform/rpc/TSocketConnection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

#include <ifaddrs.h>

namespace vyk::rpc::test {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

// A certificate for this machine's loopback names, as the README makes one.
constexpr const char* kLoopbackNames = "IP:127.0.0.1,DNS:localhost";

ServerConfig tlsConfig(const CertificateFiles& files)
{
    ServerConfig config;
    config.tlsCertificateFile = files.certificate;
    config.tlsKeyFile = files.key;
    return config;
}

RpcClient::Options trusting(const std::string& trustFile)
{
    RpcClient::Options options;
    options.tlsTrustFile = trustFile;
    return options;
}

// Only DispatchError is caught; any other exception escapes and fails the test. On success the new
// client is dropped at once.
std::string connectError(const std::string& host, int port, const std::string& secret,
                         const RpcClient::Options& options)
{
    try {
        RpcClient::connect(host, port, secret, options);
    } catch (const DispatchError& e) {
        return e.what();
    }
    return "connected";
}

class TlsTest : public ::testing::Test {
protected:
    // Declared first, so it is destroyed last, after the server that uses its files has stopped.
    CertificateFolder folder;
    const CertificateFiles server = folder.make("server", "vyappserver", kLoopbackNames);
    TestServer running{tlsConfig(server)};
};

TEST_F(TlsTest, CallsRoundTripOverTls)
{
    const auto client = RpcClient::connect("127.0.0.1", running.port(), kSecret, trusting(server.certificate));
    const DispatchPtr echo = client->createObject(kEchoProgId);
    EXPECT_EQ(echo->call("Echo", {Variant("回单")}), Variant("回单"));
    // Larger than one TLS record in both directions.
    const std::string large(200000, 'x');
    // 200000 bytes exceed the 16 KiB maximum of a TLS record, so the message is split over several
    // records each way.
    EXPECT_EQ(echo->call("Echo", {Variant(large)}), Variant(large));
    // By host name: the certificate names localhost too.
    const auto byName = RpcClient::connect("localhost", running.port(), kSecret, trusting(server.certificate));
    EXPECT_EQ(byName->createObject(kEchoProgId)->call("Echo", {1}), Variant(1));
}

TEST_F(TlsTest, PlainClientIsToldTheServerWantsTlsWhileOthersAreServed)
{
    const auto client = RpcClient::connect("127.0.0.1", running.port(), kSecret, trusting(server.certificate));
    const DispatchPtr echo = client->createObject(kEchoProgId);

    // With no trust file the client connects in plain text. The server answers that it accepts
    // only TLS and goes on serving the first client.
    EXPECT_THAT(connectError("127.0.0.1", running.port(), kSecret, {}), HasSubstr("accepts only TLS"));

    EXPECT_EQ(echo->call("Echo", {2}), Variant(2));
    // The server closes the refused connection on its own thread, so the test polls until only the
    // TLS client's connection remains.
    EXPECT_TRUE(eventually([&] { return running.server().connectionCount() == 1; }));
}

TEST_F(TlsTest, ClientRefusesServersItCannotVerify)
{
    // Same names as the server certificate but a different key, so the trusted file does not match
    // the server.
    const CertificateFiles stranger = folder.make("stranger", "vyappserver", kLoopbackNames);
    const CertificateFiles elsewhere = folder.make("elsewhere", "app.example.invalid", "DNS:app.example.invalid");
    TestServer misnamed(tlsConfig(elsewhere));
    const struct {
        const char* name;
        int port;
        std::string trustFile;
        const char* reason;
    } cases[] = {
        {"certificate not in the trusted file", running.port(), stranger.certificate, "not trusted"},
        {"trusted certificate made out for another host", misnamed.port(), elsewhere.certificate, "another host"},
        {"trusted file missing", running.port(), folder.path() + "/none.crt", "Cannot read the trusted certificate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(connectError("127.0.0.1", c.port, kSecret, trusting(c.trustFile)), HasSubstr(c.reason));
    }
    // After the refusals, a client that trusts the right certificate is still served.
    EXPECT_EQ(RpcClient::connect("127.0.0.1", running.port(), kSecret, trusting(server.certificate))
                  ->createObject(kEchoProgId)
                  ->call("Echo", {3}),
              Variant(3));
}

TEST_F(TlsTest, SocketConnectionTakesItsTrustFileAndTheEnvironmentOverridesIt)
{
    TSocketConnection connection;
    connection.setAddress("127.0.0.1");
    connection.setPort(running.port());
    connection.setServerName(kEchoProgId);
    connection.setSecret(kSecret);
    // With no trust file set, the connection goes plain, and the TLS-only server refuses it.
    EXPECT_THROW(connection.open(), DispatchError);

    connection.setTlsTrustFile(server.certificate);
    connection.open();
    EXPECT_EQ(connection.appServer().toDispatch()->call("Echo", {4}), Variant(4));
    connection.close();

    const CertificateFiles stranger = folder.make("stranger", "vyappserver", kLoopbackNames);
    ::setenv("VYK_APPSERVER_TRUST", stranger.certificate.c_str(), 1);
    EXPECT_THROW(connection.open(), DispatchError);
    ::unsetenv("VYK_APPSERVER_TRUST");
    // A failed open leaves the connection closed.
    EXPECT_FALSE(connection.connected());
}

TEST(TlsDeadlines, PeersThatStallTheTlsHandshakeAreClosedInTime)
{
    CertificateFolder folder;
    ServerConfig config = tlsConfig(folder.make("server", "vyappserver", kLoopbackNames));
    // A short handshake deadline lets both stalled peers be closed well within the roughly two
    // seconds that eventually waits (400 × 5 ms).
    config.handshakeTimeoutMs = 300;
    TestServer running(config);
    const struct {
        const char* name;
        std::string sent;
    } cases[] = {{"sends nothing", ""}, {"stops inside its first TLS record", std::string("\x16\x03\x01\x00", 4)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawClient peer(running.port());
        peer.trySend(c.sent);
        EXPECT_TRUE(peer.closedByServer());
        EXPECT_TRUE(eventually([&] { return running.server().connectionCount() == 0; }));
    }
}

TEST(TlsDeadlines, ClientGivesUpOnServerThatNeverAnswersTheHandshake)
{
    CertificateFolder folder;
    const CertificateFiles files = folder.make("server", "vyappserver", kLoopbackNames);
    // Without run(), the kernel still completes the TCP connection, but no TLS handshake ever
    // happens, so only the client's 200 ms deadline ends the attempt.
    RpcServer silent(tlsConfig(files));  // listens, but never runs
    RpcClient::Options options = trusting(files.certificate);
    options.connectTimeoutMs = 200;
    EXPECT_THAT(connectError("127.0.0.1", silent.listen(), "", options), HasSubstr("no answer within 200 ms"));
}

TEST(TlsDeadlines, CallAndIdleTimeoutsHoldOverTls)
{
    CertificateFolder folder;
    const CertificateFiles files = folder.make("server", "vyappserver", kLoopbackNames);
    ServerConfig config = tlsConfig(files);
    config.idleTimeoutMs = 300;
    TestServer running(config);
    RpcClient::Options options = trusting(files.certificate);
    options.callTimeoutMs = 200;

    const auto slow = RpcClient::connect("127.0.0.1", running.port(), kSecret, options);
    try {
        // Sleep of 3000 ms exceeds the 200 ms call deadline. After the timeout, the client is
        // expected to be disconnected.
        slow->createObject(kEchoProgId)->call("Sleep", {3000});
        ADD_FAILURE() << "the call should have timed out";
    } catch (const DispatchError& e) {
        EXPECT_THAT(e.what(), HasSubstr("did not answer within 200 ms"));
    }
    EXPECT_FALSE(slow->isConnected());

    const auto idle = RpcClient::connect("127.0.0.1", running.port(), kSecret, options);
    const DispatchPtr echo = idle->createObject(kEchoProgId);
    // 800 ms of silence passes the server's 300 ms idle timeout, so the connection is gone before
    // the next call.
    std::this_thread::sleep_for(800ms);
    EXPECT_THROW(echo->call("Echo", {1}), DispatchError);
}

// stop() must not wait for handshake deadlines: peers before or inside the TLS handshake and
// idle TLS clients all go at once.
TEST(TlsShutdown, StopClosesConnectionsInEveryStage)
{
    CertificateFolder folder;
    const CertificateFiles files = folder.make("server", "vyappserver", kLoopbackNames);
    ServerConfig config = tlsConfig(files);
    // A 60 s handshake deadline would hold up destruction if stop() waited for it; the test allows
    // only 10 s.
    config.handshakeTimeoutMs = 60000;
    auto running = std::make_unique<TestServer>(config);
    RawClient silent(running->port());
    RawClient stalled(running->port());
    stalled.send(std::string("\x16\x03\x01\x00", 4));
    const auto idle = RpcClient::connect("127.0.0.1", running->port(), kSecret, trusting(files.certificate));
    const DispatchPtr echo = idle->createObject(kEchoProgId);
    // Three connections: one that sent nothing, one stalled inside the handshake, and one
    // established TLS client.
    ASSERT_TRUE(eventually([&] { return running->server().connectionCount() == 3; }));

    // Destroying the TestServer runs stop() and joins its thread. Doing this asynchronously lets
    // the test bound the wait instead of hanging.
    auto stopped = std::async(std::launch::async, [&] { running.reset(); });
    ASSERT_EQ(stopped.wait_for(10s), std::future_status::ready);
    EXPECT_THROW(echo->call("Echo", {1}), DispatchError);
}

TEST(TlsServerConfig, UnusableCertificateOrKeyIsRefusedWithTheReason)
{
    CertificateFolder folder;
    const CertificateFiles one = folder.make("one", "vyappserver", kLoopbackNames);
    const CertificateFiles other = folder.make("other", "vyappserver", kLoopbackNames);
    const struct {
        const char* name;
        std::string certificate, key;
        const char* reason;
    } cases[] = {
        {"key without certificate", "", one.key, "both a certificate and a key"},
        {"missing certificate", folder.path() + "/none.crt", one.key, "Cannot use the TLS certificate"},
        {"key of another certificate", one.certificate, other.key, "key values mismatch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerConfig config;
        config.tlsCertificateFile = c.certificate;
        config.tlsKeyFile = c.key;
        try {
            // The constructor alone must reject the configuration; reaching ADD_FAILURE means it
            // accepted it.
            RpcServer refused(config);
            ADD_FAILURE() << "the server should refuse its TLS configuration";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.reason));
        }
    }
}

// An IPv4 address of this machine other than loopback, or empty when it has none.
std::string nonLoopbackAddress()
{
    ifaddrs* list = nullptr;
    // A failing getifaddrs yields an empty result, the same as having no such address, so the
    // caller skips.
    if (::getifaddrs(&list) != 0)
        return {};
    std::string found;
    for (const ifaddrs* a = list; a && found.empty(); a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN] = "";
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
        // rfind at position 0 is a prefix test, so every 127.x address is skipped as loopback.
        if (std::string(text).rfind("127.", 0) != 0)
            found = text;
    }
    ::freeifaddrs(list);
    return found;
}

TEST(TlsSecretInClear, SecretGoesBeyondLoopbackOnlyOverTlsOrWhenAllowed)
{
    const std::string address = nonLoopbackAddress();
    if (address.empty())
        GTEST_SKIP() << "this machine has no address beyond loopback";
    CertificateFolder folder;
    // The certificate names only the chosen address, which is the address the client dials.
    const CertificateFiles files = folder.make("server", "vyappserver", "IP:" + address);
    ServerConfig plainConfig;
    plainConfig.host = address;
    TestServer plain(plainConfig);
    ServerConfig tlsServerConfig = tlsConfig(files);
    tlsServerConfig.host = address;
    TestServer tls(tlsServerConfig);

    // The client refuses to send the secret in plain text to an address beyond loopback, unless
    // allowPlainSecret is set or TLS is used.
    EXPECT_THAT(connectError(address, plain.port(), kSecret, {}), HasSubstr("Refusing to send the secret in clear text"));

    RpcClient::Options allowed;
    allowed.allowPlainSecret = true;
    EXPECT_EQ(connectError(address, plain.port(), kSecret, allowed), "connected");
    EXPECT_EQ(connectError(address, tls.port(), kSecret, trusting(files.certificate)), "connected");
}

}  // namespace
}  // namespace vyk::rpc::test
