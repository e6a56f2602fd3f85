/*
 * Checks the text and variant helpers of LibStrs. These cover splitting text by a separator of any
 * length, replacement, left padding counted in legacy byte widths, and writing and parsing
 * numbers. They also cover comparing floats, and converting legacy-encoded byte text to wide text
 * inside nested and two-dimensional arrays.
 */
#include "services/LibStrs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace vyk {
namespace {

// Tokens are counted from 1; an index of 0 or past the end gives empty text, and an empty
// separator gives the whole text.
TEST(LibStrsTokens, GetTokenAndNumToken) {
    const struct {
        const char* s;
        const char* sep;
        int n;
        const char* token;
    } tokens[] = {
        {"a,b,c", ",", 1, "a"},   {"a,b,c", ",", 3, "c"},   {"a,b,c", ",", 4, ""},
        {"a,,b", ",", 2, ""},     {"a,,b", ",", 3, "b"},    {"a,b", ",", 0, ""},
        {"", ",", 1, ""},         {"ab::cd", "::", 2, "cd"}, {"abc", "", 1, "abc"},
        {"甲，乙", "，", 2, "乙"},
    };
    for (const auto& c : tokens) {
        SCOPED_TRACE(std::string(c.s) + " #" + std::to_string(c.n));
        EXPECT_EQ(GetToken(c.s, c.sep, c.n), c.token);
    }
    const struct {
        const char* s;
        const char* sep;
        int count;
    } counts[] = {
        {"", ",", 0}, {"a", ",", 1}, {"a,b,", ",", 3}, {"aaa", "aa", 3},  // overlapping hits
        {"a#b#c", "#", 3}, {"x#a#ay", "#a", 3}, {"abc", "", 1},
    };
    for (const auto& c : counts) {
        SCOPED_TRACE(std::string(c.s) + " / " + c.sep);
        EXPECT_EQ(NumToken(c.s, c.sep), c.count);
    }
}

// CutToken returns the text before the first separator and removes both that text and the
// separator from its argument; with no separator it takes everything.
TEST(LibStrsTokens, CutTokenConsumesTextAndSeparator) {
    std::string s = "ab, cd, ef";
    EXPECT_EQ(CutToken(s, ", "), "ab");
    EXPECT_EQ(s, "cd, ef");
    std::string whole = "abc";
    EXPECT_EQ(CutToken(whole, ","), "abc");
    EXPECT_EQ(whole, "");
}

TEST(LibStrsStrings, SwapStr) {
    EXPECT_EQ(SwapStr("Abc", "a", "A", false), "Abc");  // equal ignoring case: untouched
    EXPECT_EQ(SwapStr("a.b.c", ".", "..", false), "a..b..c");  // new text holds the old one
    // True as the last argument trims spaces, tabs and line ends from the result.
    EXPECT_EQ(SwapStr(" \tx-y \r\n", "-", "+", true), "x+y");
    EXPECT_EQ(SwapStr("abc", "", "z", false), "abc");
}

TEST(LibStrsStrings, PadLCountsLegacyBytes) {
    // The optional second value is the pad character as a code, here 48 for '0'; without it the
    // text is padded with spaces.
    EXPECT_EQ(PadL("7", {3, 48}), "007");
    EXPECT_EQ(PadL("12345", {3}), "12345");
    EXPECT_EQ(PadL("ab", {4}), "  ab");
    EXPECT_EQ(PadL("中", {4, 48}), "00中");  // a Chinese character is two bytes wide
    EXPECT_EQ(PadL("x", {}), "x");
}

TEST(LibStrsStrings, ZeroATfirst) {
    EXPECT_EQ(ZeroATfirst(7, 3), "007");
    EXPECT_EQ(ZeroATfirst(-5, 3), "-005");
    EXPECT_EQ(ZeroATfirst(12345, 3), "12345");
    // The sign goes before the zeros, and the lowest 64-bit value comes out whole.
    EXPECT_EQ(ZeroATfirst(INT64_MIN, 1), "-9223372036854775808");
}

TEST(LibStrsStrings, SmallLookups) {
    EXPECT_TRUE(IsLocalAddress("127.0.0.1"));
    // Only the exact text is matched, so a trailing space or a host name fails.
    EXPECT_FALSE(IsLocalAddress("127.0.0.1 "));
    EXPECT_FALSE(IsLocalAddress("localhost"));
    EXPECT_EQ(GetCHTButtonCaption("Yes"), "是(&Y)");
    EXPECT_EQ(GetCHTButtonCaption("NoToAll"), "全否(&o)");
    EXPECT_EQ(GetCHTButtonCaption("yes"), "yes");  // case-sensitive
}

// Surrounding spaces are allowed, but the whole of the rest must be a decimal number; anything
// else returns the default.
TEST(LibStrsStrings, StrToExtDefTakesOnlyWholeDecimalNumbers) {
    const struct {
        const char* s;
        double expected;
    } cases[] = {
        {"12.5", 12.5}, {"-3", -3}, {"+4", 4}, {" 7 ", 7}, {"1e3", 1000}, {".5", 0.5},
        {"", -1}, {"abc", -1}, {"12abc", -1}, {"1,000", -1}, {"1.2.3", -1}, {"inf", -1},
        {"nan", -1}, {"0x10", -1}, {"+-1", -1}, {"1e", -1}, {"-", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_DOUBLE_EQ(StrToExtDef(c.s, -1), c.expected);
    }
}

TEST(LibStrsVariants, CompareFloatRoundsTo15Digits) {
    // The sum 0.1 + 0.2 differs from 0.3 only past the 15th significant digit, so it compares
    // equal. The result is -1, 0 or 1.
    EXPECT_EQ(CompareFloat(0.1 + 0.2, 0.3), 0);
    EXPECT_EQ(CompareFloat(1.0, 1.0001), -1);
    EXPECT_EQ(CompareFloat(2.0, -2.0), 1);
}

TEST(LibStrsVariants, IIFAndEmptyOrNull) {
    EXPECT_EQ(IIF(true, Variant(1), Variant("b")), Variant(1));
    EXPECT_EQ(IIF(false, Variant(1), Variant("b")), Variant("b"));
    EXPECT_TRUE(IsVarEmptyOrNull(Variant()));
    EXPECT_TRUE(IsVarEmptyOrNull(Variant::null()));
    EXPECT_FALSE(IsVarEmptyOrNull(Variant("")));
}

TEST(LibStrsVariants, VyStrToWideStringDecodesLegacyTextEverywhere) {
    const Variant gb(ByteString{"\xD6\xD0"});   // 中 in GBK
    const Variant big5(ByteString{"\xA4\xA4"});  // 中 in BIG5
    EXPECT_EQ(VyStrToWideString(gb, 936), Variant("中"));
    EXPECT_EQ(VyStrToWideString(big5, 950), Variant("中"));
    EXPECT_EQ(VyStrToWideString(Variant(5), 936), Variant(5));

    // Arrays are converted element by element, nested arrays included, and values that are not
    // text are kept as they are.
    const Variant nested = VarArrayOf({gb, Variant(3), VarArrayOf({gb, Variant("x")})});
    EXPECT_EQ(VyStrToWideString(nested, 936),
              VarArrayOf({Variant("中"), Variant(3), VarArrayOf({Variant("中"), Variant("x")})}));

    Variant grid = VarArrayCreate({0, 1, 0, 0});
    grid.at(0, 0) = gb;
    grid.at(1, 0) = Variant(2);
    const Variant wide = VyStrToWideString(grid, 936);
    EXPECT_EQ(wide.at(0, 0), Variant("中"));
    EXPECT_EQ(wide.at(1, 0), Variant(2));
}

TEST(LibStrsVariants, VyStrToWideStringWithAnUnknownCodePageUsesTheSystemOne) {
    setenv("VYK_SYSCODEPAGE", "950", 1);
    // With 1252 the text is decoded with the code page that VYK_SYSCODEPAGE names.
    EXPECT_EQ(VyStrToWideString(Variant(ByteString{"\xA4\xA4"}), 1252), Variant("中"));
    unsetenv("VYK_SYSCODEPAGE");
}

TEST(LibStrsVariants, BLVariantToWideStringJoinsWithCode3) {
    const Variant p = VarArrayOf({Variant(2), Variant("A01"), Variant(5)});
    // The name and each element are each followed by code 3; the first element is the count of the
    // entries after it and is written too.
    EXPECT_EQ(BLVariantToWideString("GetRow", p), "GetRow\x03" "2\x03" "A01\x03" "5\x03");
    // A count larger than the array is held to what is there.
    const Variant shortP = VarArrayOf({Variant(4), Variant("x")});
    EXPECT_EQ(BLVariantToWideString("P", shortP), "P\x03" "4\x03" "x\x03");
    EXPECT_EQ(BLVariantToWideString("P", Variant()), "P\x03");
}

}  // namespace
}  // namespace vyk
