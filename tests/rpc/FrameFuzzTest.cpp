// Seeded malformed frames of each kind against one server. Every frame must be answered or
// make the server close that connection; the server must neither crash nor fall silent, and
// keeps serving a bystander. A failing frame is named by its kind, seed and index.

#include "RawClient.h"
#include "ServerFixture.h"
#include "TestObjects.h"

#include <msgpack.hpp>

#include <functional>
#include <random>

namespace vyk::rpc::test {
namespace {

constexpr std::uint64_t kPingId = 0x7fffffff;
constexpr int kFramesPerKind = 2000;

std::string withHeader(const std::string& body)
{
    std::string frame(kFrameHeaderBytes, '\0');
    for (int i = 0; i < 4; ++i)
        frame[static_cast<std::size_t>(i)] = static_cast<char>((body.size() >> (24 - 8 * i)) & 0xffu);
    return frame + body;
}

std::string bodyOf(const Message& m) { return encodeFrame(m).substr(kFrameHeaderBytes); }

// Well-formed bodies of every message type, the seeds of the mutating kinds.
std::vector<std::string> wellFormedBodies()
{
    Message hello;
    hello.type = MsgType::Hello;
    hello.id = 1;
    hello.version = kProtocolVersion;
    hello.text = kSecret;
    Message create;
    create.type = MsgType::Create;
    create.id = 2;
    create.text = kEchoProgId;
    Message call;
    call.type = MsgType::Invoke;
    call.id = 3;
    call.handle = 1;
    call.text = "Echo";
    Variant grid = VarArrayCreate({1, 2, 0, 1});
    grid.at(1, 0) = "文字";
    grid.at(2, 1) = DateTime{45000.5};
    call.args = {grid, VarArrayOf({std::int64_t(1) << 40, ByteString{"\xb0\xa1"}, Variant(), Variant::null(), 2.5})};
    Message release;
    release.type = MsgType::Release;
    release.handle = 1;
    Message reply;
    reply.type = MsgType::Reply;
    reply.id = 4;
    reply.ok = true;
    reply.value = "x";
    return {bodyOf(hello), bodyOf(create), bodyOf(call), bodyOf(release), bodyOf(reply)};
}

using Rng = std::mt19937;

std::size_t below(Rng& rng, std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); }

std::string randomBytes(Rng& rng, std::size_t n)
{
    std::string out(n, '\0');
    for (char& c : out)
        c = static_cast<char>(below(rng, 256));
    return out;
}

using Packer = msgpack::packer<std::stringstream>;

// One msgpack value of any type, arrays and extensions included, some of them nonsense.
void packRandom(Packer& pk, Rng& rng, int depth)
{
    switch (below(rng, depth > 3 ? 8 : 10)) {
    case 0: pk.pack_nil(); break;
    case 1: pk.pack(below(rng, 2) == 1); break;
    case 2: pk.pack(std::uint64_t(rng()) << below(rng, 40)); break;
    case 3: pk.pack(-std::int64_t(rng()) << below(rng, 30)); break;
    case 4: pk.pack(double(rng()) / 7.0); break;
    case 5: pk.pack(randomBytes(rng, below(rng, 12))); break;
    case 6: {
        const std::string b = randomBytes(rng, below(rng, 12));
        pk.pack_bin(static_cast<std::uint32_t>(b.size()));
        pk.pack_bin_body(b.data(), static_cast<std::uint32_t>(b.size()));
        break;
    }
    case 7: {
        const std::string e = randomBytes(rng, below(rng, 20));
        pk.pack_ext(e.size(), static_cast<std::int8_t>(below(rng, 8)));
        pk.pack_ext_body(e.data(), static_cast<std::uint32_t>(e.size()));
        break;
    }
    case 8: {
        const std::size_t n = below(rng, 6);
        pk.pack_map(static_cast<std::uint32_t>(n));
        for (std::size_t i = 0; i < 2 * n; ++i)
            packRandom(pk, rng, depth + 1);
        break;
    }
    default: {
        const std::size_t n = below(rng, 7);
        pk.pack_array(static_cast<std::uint32_t>(n));
        for (std::size_t i = 0; i < n; ++i)
            packRandom(pk, rng, depth + 1);
    }
    }
}

// A message array with a real type tag and fields of random types and number.
std::string wrongFields(Rng& rng)
{
    std::stringstream out;
    Packer pk(out);
    const std::size_t fields = below(rng, 8);
    pk.pack_array(static_cast<std::uint32_t>(fields + 1));
    pk.pack(std::uint8_t(1 + below(rng, 5)));
    for (std::size_t i = 0; i < fields; ++i)
        packRandom(pk, rng, 0);
    return out.str();
}

// An Invoke whose array argument has bounds that may not match its elements.
std::string lyingBounds(Rng& rng)
{
    std::stringstream out;
    Packer pk(out);
    pk.pack_array(6);
    pk.pack(std::uint8_t(MsgType::Invoke)).pack(std::uint64_t(5)).pack(std::uint64_t(1)).pack(std::string("Echo")).pack(0);
    pk.pack_array(1);
    const std::size_t elements = below(rng, 6);
    pk.pack_array(static_cast<std::uint32_t>(elements + 1));
    const std::string bounds = randomBytes(rng, 8 * below(rng, 4));
    pk.pack_ext(bounds.size(), 5);
    pk.pack_ext_body(bounds.data(), static_cast<std::uint32_t>(bounds.size()));
    for (std::size_t i = 0; i < elements; ++i)
        pk.pack(int(i));
    return out.str();
}

// An Invoke whose argument nests arrays around the nesting limit.
std::string deepNesting(Rng& rng)
{
    std::stringstream out;
    Packer pk(out);
    pk.pack_array(6);
    pk.pack(std::uint8_t(MsgType::Invoke)).pack(std::uint64_t(6)).pack(std::uint64_t(1)).pack(std::string("Echo")).pack(0);
    const std::size_t depth = 40 + below(rng, 60);
    for (std::size_t i = 0; i < depth; ++i)
        pk.pack_array(below(rng, 2) + 1);
    pk.pack_nil();
    return out.str();
}

struct Kind {
    const char* name;
    std::function<std::string(Rng&)> body;
    bool beforeHandshake = false;
};

std::vector<Kind> kinds()
{
    static const std::vector<std::string> seeds = wellFormedBodies();
    auto seed = [](Rng& rng) { return seeds[below(rng, seeds.size())]; };
    return {
        {"random bytes", [](Rng& rng) { return randomBytes(rng, 1 + below(rng, 64)); }},
        {"truncated message",
         [seed](Rng& rng) {
             const std::string b = seed(rng);
             return b.substr(0, 1 + below(rng, b.size() - 1));
         }},
        {"changed bytes",
         [seed](Rng& rng) {
             std::string b = seed(rng);
             for (std::size_t n = 1 + below(rng, 4); n > 0; --n)
                 b[below(rng, b.size())] = static_cast<char>(below(rng, 256));
             return b;
         }},
        {"fields of wrong types", wrongFields},
        {"array bounds that lie", lyingBounds},
        {"deep nesting", deepNesting},
        {"instead of the handshake",
         [seed](Rng& rng) {
             std::string b = below(rng, 2) == 0 ? seed(rng) : randomBytes(rng, 1 + below(rng, 64));
             b[below(rng, b.size())] = static_cast<char>(below(rng, 256));
             return b;
         },
         true},
    };
}

std::string ping()
{
    Message m;
    m.type = MsgType::Invoke;
    m.id = kPingId;
    m.handle = 0;
    m.text = "Echo";
    return encodeFrame(m);
}

TEST(FrameFuzz, EveryMalformedFrameIsAnsweredOrClosesOnlyItsConnection)
{
    ServerConfig config;
    config.failedHandshakeDelayMs = 0;  // mutated handshakes fail often; that is not the point here
    TestServer running(config);
    const auto bystander = running.connect();
    const DispatchPtr echo = bystander->createObject(kEchoProgId);
    const std::string pingFrame = ping();
    std::uint32_t seed = 20261212;
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        Rng rng(++seed);
        std::unique_ptr<RawClient> raw;
        int silent = 0;
        for (int i = 0; i < kFramesPerKind; ++i) {
            if (!raw) {
                raw = std::make_unique<RawClient>(running.port());
                if (!kind.beforeHandshake) {
                    raw->hello(kSecret);
                    ASSERT_TRUE(raw->receive()) << "seed " << seed << " frame " << i;
                }
            }
            const std::string frame = withHeader(kind.body(rng));
            // A connection that survives the frame must still answer the ping sent behind it.
            const auto outcome = raw->trySend(frame + pingFrame) ? raw->awaitReply(kPingId) : RawClient::Outcome::Closed;
            if (outcome == RawClient::Outcome::Silent)
                ADD_FAILURE() << "no answer and no close: seed " << seed << " frame " << i << " silent " << ++silent;
            if (outcome != RawClient::Outcome::Replied || kind.beforeHandshake)
                raw.reset();
        }
        EXPECT_EQ(echo->call("Echo", {kind.name}), Variant(kind.name));
    }
}

}  // namespace
}  // namespace vyk::rpc::test
