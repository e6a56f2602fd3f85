#include "platform/rpc/WireFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace vyk::rpc {
namespace {

// Bytes of a string literal, embedded zeros included.
template <std::size_t N>
std::string bytes(const char (&text)[N])
{
    return std::string(text, N - 1);
}

std::string bodyOf(const Message& m)
{
    return encodeFrame(m).substr(kFrameHeaderBytes);
}

Message invokeWith(std::vector<Variant> args)
{
    Message m;
    m.type = MsgType::Invoke;
    m.id = 7;
    m.handle = 3;
    m.text = "Echo";
    m.kind = InvokeKind::PropertyPut;
    m.args = std::move(args);
    return m;
}

TEST(RpcWire, FrameHeaderAnnouncesBodyLengthAndMessageFieldsSurvive)
{
    const std::string frame = encodeFrame(invokeWith({1, "x"}));
    ASSERT_GT(frame.size(), kFrameHeaderBytes);
    EXPECT_EQ(frameBodyLength(frame.data()), frame.size() - kFrameHeaderBytes);
    const Message back = decodeBody(frame.data() + kFrameHeaderBytes, frame.size() - kFrameHeaderBytes);
    EXPECT_EQ(back.type, MsgType::Invoke);
    EXPECT_EQ(back.id, 7u);
    EXPECT_EQ(back.handle, 3u);
    EXPECT_EQ(back.text, "Echo");
    EXPECT_EQ(back.kind, InvokeKind::PropertyPut);
    ASSERT_EQ(back.args.size(), 2u);
    EXPECT_EQ(back.args[1], Variant("x"));
}

TEST(RpcWire, DispatchWithoutHandleTableIsRefusedWhenEncoding)
{
    class Dummy : public DispatchObject {
    public:
        Dummy() : DispatchObject("TDummy") {}
    };
    EXPECT_THROW(encodeFrame(invokeWith({Variant(DispatchPtr(std::make_shared<Dummy>()))})), DispatchError);
}

// A valid body with one byte changed or cut must be refused, never crash or allocate wildly.
TEST(RpcWire, MalformedBodiesAreRefused)
{
    const std::string good = bodyOf(invokeWith({VarArrayCreate({0, 1, 0, 1}), "text"}));
    struct Case {
        const char* name;
        std::string body;
    };
    const Case cases[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() - 3)},
        {"trailing bytes", good + '\xc0'},
        {"not an array", bytes("\xa3" "abc")},
        {"unknown message type", bytes("\x93\x09\x01\x02")},
        {"wrong field count", bytes("\x93\x03\x01\x01")},
        // [3, 1, 1, "E", 0, [array of 2^32-1 elements]]: the count is a lie, no allocation follows
        {"huge array count", bytes("\x96\x03\x01\x01\xa1" "E\x00\xdd\xff\xff\xff\xff")},
        // a Variant array whose bounds say 4 elements but carries 1
        {"bounds mismatch", bytes("\x96\x03\x01\x01\xa1" "E\x00\x91\x92\xc7\x08\x05"
                                  "\x00\x00\x00\x00\x00\x00\x00\x03\x01")},
        {"unknown extension", bytes("\x96\x03\x01\x01\xa1" "E\x00\x91\xd4\x33\x00")},
        {"Int64 of wrong size", bytes("\x96\x03\x01\x01\xa1" "E\x00\x91\xd5\x02\x00\x00")},
        {"map value", bytes("\x96\x03\x01\x01\xa1" "E\x00\x91\x80")},
        {"deep nesting", bytes("\x96\x03\x01\x01\xa1" "E\x00") + std::string(200, '\x91') + '\xc0'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(decodeBody(c.body.data(), c.body.size()), ProtocolError);
    }
}

// Every value counts against the budget: the message array, its six fields, the argument, and
// the array's bounds and elements (nine values besides the nulls).
TEST(WireFormatTest, ValueBudgetCountsEveryValueOfTheMessage)
{
    constexpr std::size_t kBudget = 100;
    const struct {
        std::size_t nulls;
        bool accepted;
    } cases[] = {{0, true}, {kBudget - 9, true}, {kBudget - 8, false}, {10 * kBudget, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nulls);
        const std::string body = bodyOf(invokeWith({VarArrayOf(std::vector<Variant>(c.nulls, Variant::null()))}));
        if (c.accepted)
            EXPECT_EQ(decodeBody(body.data(), body.size(), nullptr, kBudget).args[0].array().elements().size(), c.nulls);
        else
            EXPECT_THROW(decodeBody(body.data(), body.size(), nullptr, kBudget), ProtocolError);
    }
}

}  // namespace
}  // namespace vyk::rpc
