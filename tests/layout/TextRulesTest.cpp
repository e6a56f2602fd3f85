/*
 * Checks the text rules used in printing: capital Chinese amounts built from four-digit groups,
 * the hook chosen by text type, and percent, date, dictionary and bar-code replacement output.
 * kDigits holds the standard digit and unit texts shared by the amount tests, and
 * CapitalDigits::fromLines builds another set from form lines. GroupToChinese and AmountToChinese
 * throw AmountTextError on bad input, while PrintedChinese then prints the value unchanged.
 */
#include "layout/TextRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vyk {
namespace {

// Built once and passed to every conversion; the expected texts below are written in its
// simplified digits and units.
const CapitalDigits kDigits = CapitalDigits::standard();

// A group becomes thousands, hundreds, tens and units. An inner run of zeros is one 零, leading and
// trailing zeros add nothing, and 0000 gives an empty text; for example, 1010 gives 壹仟零壹拾.
TEST(TextRulesGroup, FourDigitGroups) {
    const struct {
        const char* digits;
        const char* text;
    } cases[] = {
        {"1001", "壹仟零壹"}, {"0101", "壹佰零壹"}, {"0000", ""},       {"1234", "壹仟贰佰叁拾肆"},
        {"1010", "壹仟零壹拾"}, {"0010", "壹拾"},   {"9000", "玖仟"},     {"0005", "伍"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        EXPECT_EQ(GroupToChinese(c.digits, kDigits), c.text);
    }
}

// Only exactly four ASCII digits are accepted; shorter, longer, lettered or signed texts throw.
TEST(TextRulesGroup, RejectsAnythingButFourDigits) {
    for (const char* bad : {"", "123", "12345", "12a4", "-123"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(GroupToChinese(bad, kDigits), AmountTextError);
    }
}

// Amounts may carry commas, a minus sign, surrounding spaces and up to two decimals. A whole
// amount ends in 元整, and an amount under one yuan drops the yuan part. For example, 10001 splits
// into groups 0001 and 0001 joined by 万, and the gap between them is one 零.
TEST(TextRulesAmount, CapitalAmounts) {
    const struct {
        const char* amount;
        const char* text;
    } cases[] = {
        {"1,234.50", "壹仟贰佰叁拾肆元伍角"},
        {"100", "壹佰元整"},
        {"0.05", "伍分"},
        {"10001", "壹万零壹元整"},
        {"-3", "负叁元整"},
        {"0", "零元整"},
        {"", "零元整"},
        {"-0", "零元整"},
        {"0.00", "零元整"},
        {"0.5", "伍角"},
        {"12.05", "壹拾贰元零伍分"},
        {"100000000", "壹亿元整"},  // two all-zero groups add neither digits nor units
        {"-0.5", "负伍角"},
        {"12.3", "壹拾贰元叁角"},
        {"12.34", "壹拾贰元叁角肆分"},
        {"12.", "壹拾贰元整"},
        {"100010000", "壹亿零壹万元整"},
        {"100000001", "壹亿零壹元整"},
        {"10010000", "壹仟零壹万元整"},
        {"999999999999.99", "玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
        // Leading zeros are not a group of their own: no 零 in front of the first digit.
        {"00012", "壹拾贰元整"},
        {".5", "伍角"},
        // Only two decimal places are written; what follows them is dropped.
        {"1.999", "壹元玖角玖分"},
        {"0.001", "零元整"},
        {" 7 ", "柒元整"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(AmountToChinese(c.amount, kDigits), c.text);
    }
}

// Every text here throws, including thirteen integer digits, one more than the twelve-digit case
// above; PrintedChinese then returns the input as it came.
TEST(TextRulesAmount, RejectsTextsThatAreNoAmount) {
    // Unchecked, these would index past the digit table or print as a zero amount.
    for (const char* bad : {"abc", "12a", "1.2.3", "--5", "1-2", "-", ".", "1e5",
                            "1000000000000"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(AmountToChinese(bad, kDigits), AmountTextError);
        EXPECT_EQ(PrintedChinese(bad, kDigits), bad);
    }
    EXPECT_EQ(PrintedChinese("100", kDigits), "壹佰元整");
}

// fromLines takes 22 lines in a fixed order: ten digits, 仟 佰 拾, 角 分, the unit line, 萬, 億, the
// yuan, 整, the minus sign and a last line. With only 20 lines it throws std::invalid_argument.
TEST(TextRulesAmount, WritesWithTheTextsTheFormSupplies) {
    std::vector<std::string> lines = {"零", "壹", "貳", "參", "肆", "伍", "陸", "柒", "捌",
                                      "玖", "仟", "佰", "拾", "角", "分", "  ", "萬", "億",
                                      "圓", "整", "負", "人民幣合計"};
    const CapitalDigits traditional = CapitalDigits::fromLines(lines);
    // -20003.5 splits into groups 0002 and 0003, giving 負, 貳萬, one 零 for the inner zeros, 參圓, then
    // 伍角; there is no 整 because a fraction follows.
    EXPECT_EQ(AmountToChinese("-20003.5", traditional), "負貳萬零參圓伍角");
    EXPECT_EQ(GroupToChinese("0002", traditional), "貳");  // the blank unit line prints nothing

    lines.resize(20);
    EXPECT_THROW(CapitalDigits::fromLines(lines), std::invalid_argument);
}

// Types 0 to 5 each select a hook; 6 and negative types give None.
TEST(TextRulesPrint, HookByTextType) {
    const struct {
        int type;
        PrintHook hook;
    } cases[] = {
        {0, PrintHook::None},    {1, PrintHook::Date},       {2, PrintHook::Percent},
        {3, PrintHook::Chinese}, {4, PrintHook::Asterisk},   {5, PrintHook::Dictionary},
        {6, PrintHook::None},    {-1, PrintHook::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(PrintHookOf(c.type), c.hook);
    }
}

// Values are parsed as numbers, multiplied by 100 and printed without trailing zeros, and -0
// prints as 0%. Text that does not parse, and 1e308, come back unchanged.
TEST(TextRulesPrint, Percent) {
    const struct {
        const char* value;
        const char* printed;
    } cases[] = {
        {"0.125", "12.5%"}, {"1", "100%"},     {"0", "0%"},       {"-0", "0%"},
        {"-0.5", "-50%"},   {"0.07", "7%"},    {" 0.3 ", "30%"},  {"2.5e-1", "25%"},
        {"abc", "abc"},     {"", ""},          {"1e308", "1e308"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(PrintedPercent(c.value), c.printed);
    }
}

// Stored dates are yyyymmdd. Kinds 1 to 3 print year-month-day, month-day-year and day-month-year,
// and kind 4 prints the year less 1911, so 2024 gives 113. An empty separator or an impossible
// date leaves the value as stored.
TEST(TextRulesPrint, Dates) {
    const struct {
        const char* value;
        int kind;
        const char* sep;
        const char* printed;
    } cases[] = {
        {"20240105", 1, "/", "2024/01/05"}, {"20240105", 2, "-", "01-05-2024"},
        {"20240105", 3, ".", "05.01.2024"}, {"20240105", 4, "/", "113/01/05"},
        {"20240105", 1, "", "20240105"},
        // Values that are not dates print as they came.
        {"20240230", 1, "/", "20240230"},   {"2024015", 1, "/", "2024015"},
        {"", 1, "/", ""},                   {"abcdefgh", 1, "/", "abcdefgh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(PrintedDate(c.value, c.kind, c.sep), c.printed);
    }
}

// Entries are code, \3 and text, joined by ||. The value is trimmed before lookup, so "B " finds
// Beta and " " finds the entry with an empty code; unknown codes, and texts given in place of
// codes, print as given.
TEST(TextRulesPrint, Dictionary) {
    const std::string dict = "A\3Alpha||B\3Beta||AB\3Both||\3Nothing";
    const struct {
        const char* value;
        const char* printed;
    } cases[] = {
        {"B ", "Beta"},  {"A", "Alpha"},   {"AB", "Both"}, {" ", "Nothing"},
        {"C", "C"},      {"Beta", "Beta"},
        // A code found inside a longer code ("B" in "AB") is no hit.
        {"b", "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(PrintedDictionary(c.value, dict), c.printed);
    }
    // A whole-code match wins even when an earlier entry's code contains the value.
    EXPECT_EQ(PrintedDictionary("B", "AB\3Both||B\3Beta"), "Beta");
    EXPECT_EQ(PrintedDictionary("B", ""), "B");
}

// Types 7 and 22 replace invalid characters with "00", type 12 with "0", and every other type
// tried with a space.
TEST(TextRulesPrint, BarCodeReplacement) {
    const struct {
        int type;
        const char* replacement;
    } cases[] = {{7, "00"}, {22, "00"}, {12, "0"}, {0, " "}, {13, " "}, {-1, " "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(BarCodeInvalidCharReplacement(c.type), c.replacement);
    }
}

}  // namespace
}  // namespace vyk
