/*
 * Exercises the RPC server end to end, through RpcClient proxies and through RawClient when a test
 * needs frames a proxy would never send. Most tests use ServerFixture's server and its connect();
 * tests that need other limits, timeouts or worker counts start their own TestServer from a
 * ServerConfig. The live object counter liveEchoObjects and the server's connectionCount() are
 * polled with eventually(), since the server releases objects and sessions on its own threads.
 * Refusals are checked in two ways: through the DispatchError text on the client, or by RawClient
 * seeing the server close the socket.
 */
#include "RawClient.h"
#include "ServerFixture.h"
#include "TestObjects.h"

#include "platform/rpc/SocketIo.h"
#include "platform/rpc/WireFormat.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <thread>

namespace vyk::rpc::test {
namespace {

using namespace std::chrono_literals;

// Always id 2; a caller that pipelines several requests sets another id on the returned message.
Message invoke(std::uint64_t handle, const char* name, std::vector<Variant> args)
{
    Message m;
    m.type = MsgType::Invoke;
    m.id = 2;
    m.handle = handle;
    m.text = name;
    m.args = std::move(args);
    return m;
}

// A request to create the echo object.
Message createEcho(std::uint64_t id)
{
    Message m;
    m.type = MsgType::Create;
    m.id = id;
    m.text = kEchoProgId;
    return m;
}

using RpcServerTest = ServerFixture;

TEST_F(RpcServerTest, EveryVariantKindCrossesTheWireUnchanged)
{
    const auto client = connect();
    const DispatchPtr echo = client->createObject(kEchoProgId);
    // Two dimensions, 1..2 by -1..0, as the at() calls below show, so a negative low bound, a
    // nested array and a null element all make the round trip.
    Variant grid = VarArrayCreate({1, 2, -1, 0});
    grid.at(1, -1) = "a";
    grid.at(1, 0) = 2;
    grid.at(2, -1) = Variant::null();
    grid.at(2, 0) = VarArrayOf({1.5, ByteString{"\xb0\xa1"}});
    // One dimension 1..3, with only the middle element set and the others left empty.
    Variant oneBased = VarArrayCreate({1, 3});
    oneBased[2] = std::int64_t(5);
    const Variant values[] = {
        Variant(),          Variant::null(),     Variant(true),
        Variant(false),     Variant(-7),         Variant(2147483647),
        Variant(std::int64_t(-9007199254740993LL)), Variant(std::int64_t(1)),
        Variant(0.1),       Variant(DateTime{45296.75}), Variant(std::string("中文 text")),
        Variant(std::string()), Variant(ByteString{std::string("\xd6\xd0\x00\xce", 4)}),
        VarArrayOf({}),     oneBased,            grid,
    };
    for (const Variant& v : values) {
        SCOPED_TRACE(v.debugString());
        const Variant back = echo->call("Echo", {v});
        // Kinds are checked too: Integer 1 and Int64 1 compare equal but are not the same value.
        EXPECT_EQ(back.kind(), v.kind());
        // Compared as text as well, so a mismatch prints both values readably.
        EXPECT_EQ(back.debugString(), v.debugString());
        EXPECT_EQ(back, v);
    }
}

TEST_F(RpcServerTest, ByReferenceArgumentsComeBack)
{
    const auto client = connect();
    const DispatchPtr echo = client->createObject(kEchoProgId);
    // Swap exchanges the two arguments: a 2 by 3 array goes into the first slot and the string
    // into the second.
    std::vector<Variant> args{"left", VarArrayCreate({0, 1, 0, 2})};
    echo->callRef("Swap", args);
    EXPECT_TRUE(args[0].isArray());
    // The second dimension runs 0..2, so it counts 3 elements.
    EXPECT_EQ(args[0].array().count(2), 3);
    EXPECT_EQ(args[1], Variant("left"));

    std::vector<Variant> out{Variant()};
    // Fill takes an empty variant by reference and must send back a two-dimensional array with a
    // low bound of 1.
    EXPECT_EQ(echo->callRef("Fill", out), Variant(true));
    ASSERT_EQ(VarArrayDimCount(out[0]), 2);
    EXPECT_EQ(VarArrayLowBound(out[0], 1), 1);
    EXPECT_EQ(out[0].at(1, 0), Variant("r1c0"));
    EXPECT_EQ(out[0].at(2, 1), Variant(21));
}

TEST_F(RpcServerTest, ServerFailuresArriveAsDispatchErrorWithTheServersMessage)
{
    const auto client = connect();
    const DispatchPtr echo = client->createObject(kEchoProgId);
    const struct {
        const char* kind;
        const char* message;
    } cases[] = {{"dispatch", "dispatch failure"}, {"variant", "variant failure"}, {"std", "plain failure"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        try {
            echo->call("Fail", {c.kind});
            ADD_FAILURE() << "no error";
        } catch (const DispatchError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_THROW(echo->call("NoSuchMember"), DispatchError);
    EXPECT_THROW(client->createObject("No.Such.Class"), DispatchError);
    // The connection survives failed calls.
    EXPECT_EQ(echo->call("Echo", {3}), Variant(3));
}

TEST_F(RpcServerTest, ObjectsTravelAsHandlesAndAreReleasedWithTheirLastProxy)
{
    const auto client = connect();
    // Read before any object exists, so the checks below count only the objects this test creates.
    const int before = liveEchoObjects;
    {
        const DispatchPtr echo = client->createObject(kEchoProgId);
        const DispatchPtr child = echo->call("Child").toDispatch();
        EXPECT_EQ(child->className(), "TEchoObject");
        child->put("Name", "kid");
        // A proxy sent back reaches the very object on the server.
        EXPECT_EQ(echo->call("NameOf", {Variant(child)}), Variant("kid"));
        EXPECT_EQ(child->get("Name"), Variant("kid"));
        // The echo object and its child both exist on the server; polled because creation and
        // release counting run on server threads.
        EXPECT_TRUE(eventually([&] { return liveEchoObjects == before + 2; }));
    }
    // Dropping both proxies at the end of the scope sends their Releases, and the server must free
    // both objects.
    EXPECT_TRUE(eventually([&] { return liveEchoObjects == before; }));
}

// Releasing the proxy of an object sends a Release that has no reply; a sub-object it handed
// out must still answer the very next call on the same connection.
TEST_F(RpcServerTest, SubObjectAnswersAfterItsParentProxyIsReleased)
{
    RpcClient::Options options;
    options.callTimeoutMs = 5000;  // a lost request fails the test instead of hanging it
    // Connects directly instead of through the fixture, so that the call timeout above applies.
    const auto client = RpcClient::connect("127.0.0.1", port, kSecret, options);
    const int before = liveEchoObjects;
    // Repeated because a Release followed at once by a call on the same connection may only go
    // wrong now and then.
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        DispatchPtr parent = client->createObject(kEchoProgId);
        const DispatchPtr child = parent->call("Child").toDispatch();
        // Sends the parent's Release, which gets no reply, right before the child's call.
        parent.reset();
        // A request lost behind the Release would surface here as a timeout.
        ASSERT_EQ(child->call("Echo", {round}), Variant(round));
    }
    EXPECT_TRUE(client->isConnected());
    EXPECT_TRUE(eventually([&] { return liveEchoObjects == before; }));
}

// Release frames get no reply, whatever handle they name, and the frame sent right behind one
// in the same write is still read and answered.
TEST_F(RpcServerTest, ReleaseOfAnyHandleLeavesTheConnectionServing)
{
    RawClient raw(port);
    raw.hello(kSecret);
    ASSERT_TRUE(raw.receive());
    raw.send(createEcho(2));
    const auto created = raw.receive();
    ASSERT_TRUE(created && created->ok);
    const std::uint64_t echo = 1;  // the session's first handle

    const struct {
        const char* name;
        std::uint64_t handle;
        bool echoValid;  // the echo object is still held afterwards
    } cases[] = {{"never handed out", 999, true}, {"the live object", echo, false}, {"released twice", echo, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Message release;
        release.type = MsgType::Release;
        release.handle = c.handle;
        // Both frames go in one write, so the server must find the Invoke in the bytes still
        // buffered after the Release.
        raw.send(encodeFrame(release) + encodeFrame(invoke(echo, "Echo", {c.name})));
        const auto reply = raw.receive();
        ASSERT_TRUE(reply) << "no answer after the Release";
        // The Release has no reply, so the first frame read is the answer to the Invoke's id 2.
        EXPECT_EQ(reply->id, 2u);
        EXPECT_EQ(reply->ok, c.echoValid);
        EXPECT_EQ(reply->value, c.echoValid ? Variant(c.name)
                                            : Variant("Object handle 1 is not valid in this session"));
    }
}

TEST_F(RpcServerTest, ObjectOfAnotherConnectionIsRefusedWithoutHarm)
{
    const auto a = connect();
    const auto b = connect();
    const DispatchPtr echoA = a->createObject(kEchoProgId);
    const DispatchPtr echoB = b->createObject(kEchoProgId);
    // A proxy from connection b means nothing in a's session, so the call fails.
    EXPECT_THROW(echoA->call("NameOf", {Variant(echoB)}), DispatchError);
    // The failure leaves connection a in service.
    EXPECT_EQ(echoA->call("Echo", {1}), Variant(1));
}

TEST_F(RpcServerTest, ClientsAreRefusedWithoutTheRightSecretOrVersion)
{
    try {
        RpcClient::connect("127.0.0.1", port, "wrong");
        ADD_FAILURE() << "wrong secret accepted";
    } catch (const DispatchError& e) {
        EXPECT_STREQ(e.what(), "Authentication failed");
    }

    RawClient oldVersion(port);
    // A version one above the server's own must be refused with a reply, and then the connection
    // is closed.
    oldVersion.hello(kSecret, kProtocolVersion + 1);
    const auto reply = oldVersion.receive();
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->ok);
    EXPECT_TRUE(oldVersion.closedByServer());

    // A call before the handshake is refused and the connection closed.
    RawClient eager(port);
    // A Create is sent where the Hello should have come first.
    eager.send(createEcho(1));
    const auto refused = eager.receive();
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->ok);
    EXPECT_EQ(refused->value, Variant("Authentication required"));
    EXPECT_TRUE(eager.closedByServer());
}

TEST_F(RpcServerTest, MalformedOrOversizedFramesCloseOnlyTheirConnection)
{
    const auto bystander = connect();
    const DispatchPtr echo = bystander->createObject(kEchoProgId);
    const struct {
        const char* name;
        std::string bytes;
        // Whether a correct Hello is sent before the bytes of the case.
        bool authenticated;
    } cases[] = {
        {"garbage body", std::string("\x00\x00\x00\x03\xc1\xc1\xc1", 7), true},
        {"empty frame", std::string(4, '\0'), true},
        {"oversized header", std::string("\x7f\xff\xff\xff", 4), true},
        {"bounds lie", std::string("\x00\x00\x00\x04\x91\xdd\xff\xff", 8), true},
        {"garbage instead of the handshake", std::string("\x00\x00\x00\x03\xc1\xc1\xc1", 7), false},
        // far below the limit for calls, far above a handshake
        {"large frame before the handshake", std::string("\x00\x01\x00\x00", 4), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh connection per case, since each case is expected to close its own.
        RawClient raw(port);
        if (c.authenticated) {
            raw.hello(kSecret);
            ASSERT_TRUE(raw.receive());
        }
        raw.send(c.bytes);
        EXPECT_TRUE(raw.closedByServer());
        // The bystander's proxy, created before any case ran, must keep answering.
        EXPECT_EQ(echo->call("Echo", {c.name}), Variant(c.name));
    }
}

// Frames sent back to back in one write are each answered, in order.
TEST_F(RpcServerTest, PipelinedFramesAreAllAnswered)
{
    RawClient raw(port);
    Message hello;
    hello.type = MsgType::Hello;
    hello.id = 1;
    hello.version = kProtocolVersion;
    hello.text = kSecret;
    const Message create = createEcho(2);
    // Uses handle 1, which only exists once the Create in the same write has been handled, so the
    // server must process the three frames in the order they were sent.
    Message echo = invoke(1, "Echo", {"third"});
    echo.id = 3;
    raw.send(encodeFrame(hello) + encodeFrame(create) + encodeFrame(echo));
    // Replies must come back with ids 1, 2, 3 in that order.
    for (std::uint64_t id = 1; id <= 3; ++id) {
        const auto reply = raw.receive();
        ASSERT_TRUE(reply) << "reply " << id;
        EXPECT_EQ(reply->id, id);
        EXPECT_TRUE(reply->ok);
    }
}

TEST_F(RpcServerTest, ClientKilledMidCallCostsNothingElse)
{
    const auto bystander = connect();
    const DispatchPtr echo = bystander->createObject(kEchoProgId);
    {
        RawClient victim(port);
        victim.hello(kSecret);
        ASSERT_TRUE(victim.receive());
        victim.send(createEcho(2));
        const auto created = victim.receive();
        ASSERT_TRUE(created && created->ok);
        // Sleep keeps a worker busy for 200 ms, and kill() resets the socket before the reply can
        // be sent.
        victim.send(invoke(1, "Sleep", {200}));
        victim.kill();
    }
    // Answered while the victim's call may still be running.
    EXPECT_EQ(echo->call("Echo", {"still here"}), Variant("still here"));
    // The victim's session goes once its call returns; the bystander stays.
    EXPECT_TRUE(eventually([&] { return server->connectionCount() == 1; }));
    // A Sleep on the bystander still completes, so no worker is left stuck with the dead
    // connection.
    EXPECT_EQ(echo->call("Sleep", {1}), Variant(1));
}

TEST_F(RpcServerTest, TwentyClientsAtOnce)
{
    // 24 clients despite the test's name, each on its own thread.
    constexpr int kClients = 24;
    std::vector<std::future<int>> results;
    for (int i = 0; i < kClients; ++i) {
        results.push_back(std::async(std::launch::async, [this, i] {
            const auto client = connect();
            const DispatchPtr echo = client->createObject(kEchoProgId);
            int sum = 0;
            for (int k = 0; k < 20; ++k) {
                echo->call("Sleep", {1});
                // Each value adds i * 100 + k for k from 0 to 19.
                sum += echo->call("Echo", {i * 100 + k}).toInt();
            }
            return sum;
        }));
    }
    for (int i = 0; i < kClients; ++i)
        EXPECT_EQ(results[i].get(), i * 100 * 20 + 190) << "client " << i;
}

// Requests beyond the byte limit or the value budget are refused with the reason before they
// are decoded; the connection closes and other clients go on.
TEST_F(RpcServerTest, RequestsBeyondTheFrameLimitsAreRefusedWithTheReason)
{
    ServerConfig config;
    config.maxFrameElements = 10000;
    TestServer limited(config);  // and the fixture's 1 MiB frame limit
    const auto bystander = limited.connect();
    const DispatchPtr watcher = bystander->createObject(kEchoProgId);
    const struct {
        const char* name;
        Variant argument;
        const char* reason;
    } cases[] = {
        {"2 MiB text", std::string(2u << 20, 'x'), "is larger than the server's limit of 1048576 bytes"},
        {"20,000 nulls in 20 KB", VarArrayOf(std::vector<Variant>(20000, Variant::null())),
         "holds more than 10000 values"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto client = limited.connect();
        const DispatchPtr echo = client->createObject(kEchoProgId);
        try {
            echo->call("Echo", {c.argument});
            ADD_FAILURE() << "request accepted";
        } catch (const DispatchError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        // The refused request also ends that client's connection.
        EXPECT_FALSE(client->isConnected());
        EXPECT_EQ(watcher->call("Echo", {c.name}), Variant(c.name));
    }
    // Within the budget the same kind of request is served.
    const auto client = limited.connect();
    // 9000 elements, just under the budget, is served and comes back unchanged.
    const Variant nulls = VarArrayOf(std::vector<Variant>(9000, Variant::null()));
    EXPECT_EQ(client->createObject(kEchoProgId)->call("Echo", {nulls}), nulls);
}

// Connections that never authenticate, trickle their handshake or fall silent after it are
// closed, so that held sockets cannot lock real clients out.
TEST(RpcServerDeadlines, SilentConnectionsAreClosedAndFreeTheirPlaces)
{
    ServerConfig config;
    // Four places in total, and both timeouts at 300 ms, so that every kind of stalled connection
    // is closed quickly.
    config.maxConnections = 4;
    config.handshakeTimeoutMs = 300;
    config.idleTimeoutMs = 300;
    TestServer running(config);
    const struct {
        const char* name;
        bool authenticate;
        bool trickle;  // sends a byte of a handshake frame every 100 ms
    } cases[] = {{"no handshake", false, false}, {"trickled handshake", false, true}, {"idle after handshake", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The client of the case before must be gone, or it takes one of the places.
        ASSERT_TRUE(eventually([&] { return running.server().connectionCount() == 0; }));
        std::vector<std::unique_ptr<RawClient>> held;
        // Fills every place, so the final connect can succeed only after the server has closed the
        // held ones.
        for (std::size_t i = 0; i < config.maxConnections; ++i) {
            held.push_back(std::make_unique<RawClient>(running.port()));
            if (c.authenticate) {
                held.back()->hello(kSecret);
                ASSERT_TRUE(held.back()->receive());
            }
        }
        if (c.trickle) {
            // Eight single bytes 100 ms apart, 800 ms in all, well past the 300 ms handshake
            // timeout, so steady trickling must not keep an unauthenticated connection open.
            for (int i = 0; i < 8; ++i) {
                for (auto& h : held)
                    h->trySend(std::string(1, i < 3 ? '\0' : '\x40'));
                std::this_thread::sleep_for(100ms);
            }
        }
        for (auto& h : held)
            EXPECT_TRUE(h->closedByServer());
        // The freed places must be usable by a real client.
        EXPECT_EQ(running.connect()->createObject(kEchoProgId)->call("Echo", {1}), Variant(1));
    }
}

TEST(RpcServerDeadlines, OneAddressHoldsAtMostItsShareOfConnections)
{
    ServerConfig config;
    // Only the per-address limit is changed; the total stays at its default.
    config.maxConnectionsPerAddress = 3;
    TestServer running(config);
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<RawClient>(running.port()));
        held.back()->hello(kSecret);
        ASSERT_TRUE(held.back()->receive());
    }
    RawClient fourth(running.port());
    // A fourth connection from the same address is closed without a handshake.
    EXPECT_TRUE(fourth.closedByServer());

    // Bound to another loopback address, so it counts against a share of its own.
    RawClient otherHost(running.port(), "127.0.0.2");
    otherHost.hello(kSecret);
    const auto welcome = otherHost.receive();
    ASSERT_TRUE(welcome);
    EXPECT_TRUE(welcome->ok);

    // Destroying the RawClient closes its socket; the server notices this on its own thread, so
    // connect is retried until it no longer throws.
    held.pop_back();  // a place of the first address comes free
    EXPECT_TRUE(eventually([&] {
        try {
            return running.connect()->isConnected();
        } catch (const DispatchError&) {
            return false;
        }
    }));
}

TEST(RpcServerDeadlines, ClientsAuthenticateWhileEveryWorkerIsBusy)
{
    ServerConfig config;
    // Two workers, both kept busy by the 1500 ms sleeps below.
    config.workers = 2;
    TestServer running(config);
    std::vector<std::future<Variant>> busy;
    std::vector<DispatchPtr> sleepers;
    for (int i = 0; i < config.workers; ++i)
        sleepers.push_back(running.connect()->createObject(kEchoProgId));
    for (const DispatchPtr& s : sleepers)
        busy.push_back(std::async(std::launch::async, [s] { return s->call("Sleep", {1500}); }));
    // Gives both Sleep calls time to reach the workers before the late client connects.
    std::this_thread::sleep_for(200ms);
    RpcClient::Options quick;
    // 700 ms is far shorter than the remaining sleep, so the handshake must be handled without
    // waiting for a worker.
    quick.connectTimeoutMs = 700;
    const auto late = RpcClient::connect("127.0.0.1", running.port(), kSecret, quick);
    EXPECT_TRUE(late->isConnected());
    // The busy calls still complete with their own values.
    for (auto& b : busy)
        EXPECT_EQ(b.get(), Variant(1500));
}

// After three failed handshakes an address waits its turn (here longer than a handshake may
// take), even with the right secret; another address is not slowed down.
TEST(RpcServerDeadlines, RepeatedFailedSecretsSlowDownTheirAddress)
{
    ServerConfig config;
    // Far longer than handshakeTimeoutMs, so a delayed address cannot finish any handshake within
    // this test.
    config.failedHandshakeDelayMs = 60000;
    config.handshakeTimeoutMs = 1000;
    TestServer running(config);
    // Returns "ok" for an accepted handshake, the refusal text for a rejected one, or "closed"
    // when no reply came at all.
    auto refusal = [&](const char* from, const char* secret) {
        RawClient raw(running.port(), from);
        raw.hello(secret);
        const auto reply = raw.receive();
        return reply ? (reply->ok ? std::string("ok") : reply->value.toString()) : std::string("closed");
    };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(refusal("127.0.0.1", "guess"), "Authentication failed") << "attempt " << i + 1;
    EXPECT_EQ(refusal("127.0.0.1", kSecret), "Too many failed handshakes from this address; try again later");
    // Another address with the right secret gets in at once.
    EXPECT_EQ(refusal("127.0.0.2", kSecret), "ok");
}

TEST(RpcClientTimeout, CallNotAnsweredInTimeFailsAndCloses)
{
    TestServer running;
    RpcClient::Options options;
    // Far shorter than the 3000 ms Sleep called below, so the call is bound to time out.
    options.callTimeoutMs = 200;
    const auto client = RpcClient::connect("127.0.0.1", running.port(), kSecret, options);
    const DispatchPtr echo = client->createObject(kEchoProgId);
    try {
        echo->call("Sleep", {3000});
        ADD_FAILURE() << "no timeout";
    } catch (const DispatchError& e) {
        EXPECT_STREQ(e.what(), "The application server did not answer within 200 ms");
    }
    // A timed-out call also closes the client's connection.
    EXPECT_FALSE(client->isConnected());
}

// What SIGTERM does through stop(): the call in progress answers, idle connections close and
// their sessions are released.
TEST(RpcServerShutdown, StopLetsTheCallInProgressAnswerThenClosesEveryConnection)
{
    auto running = std::make_unique<TestServer>();
    const auto busy = running->connect();
    const auto idle = running->connect();
    const DispatchPtr sleeper = busy->createObject(kEchoProgId);
    const DispatchPtr echo = idle->createObject(kEchoProgId);
    // Both echo objects exist at this point; the check at the end expects the shutdown to free
    // both.
    const int alive = liveEchoObjects;

    auto call = std::async(std::launch::async, [&] { return sleeper->call("Sleep", {300}); });
    // Lets the Sleep call reach the server before it is stopped.
    std::this_thread::sleep_for(100ms);
    // Destroying the TestServer stops it; this runs on another thread so that a stop that hangs
    // fails after 10 s instead of blocking the test.
    auto stopped = std::async(std::launch::async, [&] { running.reset(); });
    ASSERT_EQ(stopped.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(call.get(), Variant(300));
    // The idle connection has been closed, so its proxy can no longer call.
    EXPECT_THROW(echo->call("Echo", {1}), DispatchError);
    EXPECT_EQ(liveEchoObjects, alive - 2);
}

TEST(RpcClientHandshake, ServerThatNeverAnswersCountsAsUnreachable)
{
    RpcServer silent(ServerConfig{});  // listens, but never runs: connections wait in the backlog
    const int silentPort = silent.listen();
    RpcClient::Options options;
    // Short, so the handshake that is never answered fails quickly.
    options.connectTimeoutMs = 200;
    EXPECT_THROW(RpcClient::connect("127.0.0.1", silentPort, "", options), DispatchError);
}

TEST(RpcServerConfig, RefusesToListenBeyondLoopbackWithoutSecret)
{
    ServerConfig open;
    // A non-loopback host with no secret configured must make listen() throw.
    open.host = "0.0.0.0";
    RpcServer server(open);
    EXPECT_THROW(server.listen(), std::runtime_error);

    ServerConfig local;
    RpcServer loopback(local);
    // The default config listens and reports a real port.
    EXPECT_GT(loopback.listen(), 0);
}

TEST(RpcServerConfig, SecretFileGivesItsFirstLineTrimmed)
{
    const std::string path = ::testing::TempDir() + "rpc-secret.txt";
    const struct {
        const char* content;
        const char* secret;  // nullptr: refused
    } cases[] = {{"s3cret\n", "s3cret"}, {"  s3 cret \r\nsecond line\n", "s3 cret"}, {"", nullptr}, {" \n", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        std::ofstream(path) << c.content;
        if (c.secret)
            EXPECT_EQ(readSecretFile(path), c.secret);
        else
            EXPECT_THROW(readSecretFile(path), std::runtime_error);
    }
    std::remove(path.c_str());
    // Once the file is removed, reading it must throw as well.
    EXPECT_THROW(readSecretFile(path), std::runtime_error);
}

TEST(RpcServerConfig, StopEndsRunEvenWhenCalledFirst)
{
    RpcServer server(ServerConfig{});
    server.listen();
    // stop() comes before run(), so run() must notice the earlier stop and return instead of
    // blocking; the 5 s wait turns a hang into a failure.
    server.stop();
    auto done = std::async(std::launch::async, [&] { server.run(); });
    EXPECT_EQ(done.wait_for(5s), std::future_status::ready);
}

}  // namespace
}  // namespace vyk::rpc::test
