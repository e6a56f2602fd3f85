/*
 * Checks the name-based dispatch layer: objects register properties and methods by name, and get,
 * put, call and callRef find them ignoring case. Unknown members, writes to read-only properties,
 * missing arguments and unknown class names raise DispatchError, whose text must be valid UTF-8.
 * ClassRegistry maps ProgIDs to the factories that CreateOleObject uses.
 */
#include "platform/Dispatch.h"

#include <gtest/gtest.h>

using namespace vyk;

namespace {

// A test object with a read-write Value, a read-only Name and a Next method that adds its argument
// to Value.
class Counter : public DispatchObject {
public:
    Counter() : DispatchObject("TCounter")
    {
        // The setter takes the new value from the last argument.
        addProperty("Value", [this](Args&) { return Variant(value_); },
                    [this](Args& a) { value_ = a.back().toInt(); });
        // No setter is given, so putting Name raises DispatchError, as the failure test expects.
        addProperty("Name", [](Args&) { return Variant("counter"); });
        addMethod("Next", [this](Args& a) {
            // Writes the new value back into the by-reference argument.
            value_ += arg(a, 0, "Next").toInt();
            a[0] = value_;
            return Variant(true);
        });
    }

private:
    int value_ = 0;
};

}  // namespace

TEST(Dispatch, InvokesMembersByNameIgnoringCase)
{
    auto c = std::make_shared<Counter>();
    c->put("value", 5);
    EXPECT_EQ(c->get("VALUE").toInt(), 5);
    // callRef lets Next write the sum, 5 + 3 = 8, back into args[0].
    std::vector<Variant> args{3};
    EXPECT_TRUE(c->callRef("next", args).toBool());
    EXPECT_EQ(args[0].toInt(), 8);
    // call on a property name reads it as get does.
    EXPECT_EQ(c->call("Value").toInt(), 8);
}

TEST(Dispatch, FailedCallsRaiseDispatchError)
{
    auto c = std::make_shared<Counter>();
    EXPECT_THROW(c->call("Missing"), DispatchError);
    EXPECT_THROW(c->put("Name", "x"), DispatchError);
    EXPECT_THROW(c->call("Next"), DispatchError);
    EXPECT_THROW(CreateOleObject("No.Such.Class"), DispatchError);
}

// Error texts that echoed byte strings once reached the wire as invalid UTF-8.
TEST(Dispatch, ErrorTextsAreValidUtf8)
{
    const struct {
        const char* message;
        const char* text;
    } cases[] = {
        {"Provider not found: 测试", "Provider not found: 测试"},
        {"a\xff" "b", "a\uFFFD" "b"},
        {"cut \xe6\xb5", "cut \uFFFD\uFFFD"},
        {"\xed\xa0\x80 surrogate", "\uFFFD\uFFFD\uFFFD surrogate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(DispatchError(c.message).what(), c.text);
        // Both the C-string and std::string constructors must replace bad bytes.
        EXPECT_STREQ(DispatchError(std::string(c.message)).what(), c.text);
    }
}

TEST(Dispatch, RegistryCreatesObjectsByProgId)
{
    // Lookups by ProgID ignore case, and each CreateOleObject call makes a new object.
    ClassRegistry::instance().registerClass("Test.Counter", [] { return std::make_shared<Counter>(); });
    const DispatchPtr a = CreateOleObject("test.counter");
    const DispatchPtr b = CreateOleObject("Test.Counter");
    EXPECT_NE(a, b);
    EXPECT_EQ(a->className(), "TCounter");
    EXPECT_EQ(Variant(a).debugString(), "Dispatch(TCounter)");
    // Unregistered so that the global registry does not carry the test class into other tests.
    ClassRegistry::instance().unregisterClass("Test.Counter");
    EXPECT_FALSE(ClassRegistry::instance().contains("Test.Counter"));
}
