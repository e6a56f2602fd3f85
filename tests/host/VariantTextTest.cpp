/*
 * These tests cover the host's text form for variants. ParseVariants turns one line of text into a
 * list of values, and FormatVariant prints a value so that parsing the result gives back an equal
 * value of the same kind. The tests cover each literal form, formatting and parsing back, and the
 * syntax errors reported as VariantSyntaxError with a column.
 */
#include "VariantText.h"

#include <gtest/gtest.h>

using namespace vyk;
using vyhost::FormatVariant;
using vyhost::ParseVariants;

namespace {

// Makes a one-dimensional array with bounds low to low+n-1. For example, low 1 with two items
// gives bounds 1..2, and its elements are then replaced by items.
Variant BasedArray(int low, std::vector<Variant> items)
{
    VariantArray a({{low, low + static_cast<int>(items.size()) - 1}});
    a.elements() = std::move(items);
    return Variant(std::move(a));
}

// Besides equality, the kind is compared: 5000000000 does not fit 32 bits and becomes int64. "inf"
// and "12abc" are not read as numbers and stay strings. "empty" and "null" are different values.
// "@1" sets the lower bound of the array that follows.
TEST(VyhostVariantText, ParsesEachForm)
{
    const struct {
        const char* text;
        Variant value;
    } cases[] = {
        {"SDTest60", "SDTest60"},
        {"\"two words\"", "two words"},
        {R"("q\"b\\r\r")", "q\"b\\r\r"},
        {"796", 796},
        {"-5", -5},
        {"5000000000", Variant(std::int64_t{5000000000})},
        {"1.5", 1.5},
        {"2e3", 2000.0},
        {"inf", "inf"},
        {"12abc", "12abc"},
        {"true", true},
        {"false", false},
        {"null", Variant::null()},
        {"empty", Variant()},
        {"[]", VarArrayOf({})},
        {"[a, 1 [true]]", VarArrayOf({"a", 1, VarArrayOf({true})})},
        {"@1[x, y]", BasedArray(1, {"x", "y"})},
        {"[\"a,b\" \"]\"]", VarArrayOf({"a,b", "]"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto values = ParseVariants(c.text);
        ASSERT_EQ(values.size(), 1u);
        EXPECT_EQ(values[0], c.value);
        EXPECT_EQ(values[0].kind(), c.value.kind());
    }
    // Values are separated by spaces, commas or tabs, in any mix.
    EXPECT_EQ(ParseVariants("  796 SDTest60,\t\"x\"  ").size(), 3u);
    try {
        // The second argument shifts the reported column, so an error in text taken from a longer
        // line is reported at its column on that line.
        ParseVariants("[a", 10);
        ADD_FAILURE() << "no error";
    } catch (const vyhost::VariantSyntaxError& e) {
        EXPECT_STREQ(e.what(), "missing ']' at column 12");
    }
    EXPECT_TRUE(ParseVariants("   ").empty());
}

// The values include a string needing every escape, an int64 beyond 32 bits, the double 2.0 (which
// must not come back as an integer), null against empty, and nested and 1-based arrays.
TEST(VyhostVariantText, PrintedValuesReadBackUnchanged)
{
    const Variant values[] = {
        "SDTest60", "with \"quotes\"\r\nand\ttabs\\", "", 0, -7, Variant(std::int64_t{1} << 40), 2.0, -0.25,
        true, Variant::null(), Variant(),
        VarArrayOf({"796", 3, VarArrayOf({1.5, Variant::null()}), BasedArray(1, {"a"})}),
    };
    for (const Variant& v : values) {
        SCOPED_TRACE(v.debugString());
        const std::string text = FormatVariant(v);
        const auto back = ParseVariants(text);
        ASSERT_EQ(back.size(), 1u) << text;
        EXPECT_EQ(back[0], v) << text;
        EXPECT_EQ(back[0].kind(), v.kind()) << text;
    }
}

// Only part of each message is matched. "@1 [a]" fails because no space is allowed between the
// first index and "[".
TEST(VyhostVariantText, RejectsMalformedText)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"\"open", "unterminated string at column"},
        {"\"bad \\q\"", "unknown escape at column 7"},
        {"[a, b", "missing ']'"},
        {"a ]", "unexpected ']' at column 3"},
        {"@x[a]", "expected @<first index>["},
        {"@1 [a]", "expected @<first index>["},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseVariants(c.text);
            ADD_FAILURE() << "no error";
        } catch (const vyhost::VariantSyntaxError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
