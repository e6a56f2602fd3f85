/*
 * Unit tests for RelativeDateRule: parsing, writing back and applying, plus FindRelativeRule's
 * lookup by component. A rule is a kind (0 for a range with begin and end shifts, 1 for one
 * shift), the component name, five fields per shift starting with Y or N, and a closing D. Dates
 * are passed as yyyyMMdd strings.
 */
#include "schemes/RelativeDateRule.h"
#include "services/LibStrs.h"

#include <gtest/gtest.h>

using namespace vyk;

namespace {

// Puts kRuleSeparator only between fields, so a text never ends with one.
std::string joined(std::initializer_list<const char*> fields)
{
    std::string out;
    for (const char* f : fields) {
        if (!out.empty())
            out += kRuleSeparator;
        out += f;
    }
    return out;
}

}  // namespace

TEST(RelativeDateRule, RangeRuleMovesTheBeginToTheFirstDayOfThePreviousMonthAndKeepsTheEnd)
{
    const auto rule = RelativeDateRule::parse(
        joined({"0", "splA", "Y", "-1", "1", "1", "0", "N", "0", "0", "0", "0", "D"}));
    ASSERT_TRUE(rule);
    EXPECT_TRUE(rule->range);
    EXPECT_EQ(rule->component, "splA");
    // From 20270215, -1 month reaches January and mode 1 takes its first day, giving 20270101. The
    // end shift is N, so the date is kept.
    EXPECT_EQ(rule->begin.apply("20270215"), "20270101");
    EXPECT_EQ(rule->end.apply("20270215"), "20270215");
}

TEST(RelativeDateRule, TextReadsBackAsTheSameRule)
{
    // Both kinds must come back as the same text from text().
    const std::string range = joined({"0", "splA", "Y", "-1", "1", "2", "0", "N", "3", "0", "0", "-5", "D"});
    const std::string single = joined({"1", "edDate", "Y", "2", "0", "0", "-3", "D"});
    for (const std::string& text : {range, single}) {
        SCOPED_TRACE(text);
        const auto rule = RelativeDateRule::parse(text);
        ASSERT_TRUE(rule);
        EXPECT_EQ(rule->text(), text);
    }
}

TEST(RelativeDateRule, MalformedTextsAreRefused)
{
    // Each text is refused: empty, missing or wrong closing field, a flag other than Y or N, a
    // range with one side, or a kind other than 0 or 1.
    const std::string cases[] = {
        "",
        joined({"1", "edDate", "Y", "2", "0", "0", "-3"}),              // no "D"
        joined({"1", "edDate", "X", "2", "0", "0", "-3", "D"}),         // flag not Y/N
        joined({"0", "splA", "Y", "-1", "1", "1", "0", "D"}),           // range with one side
        joined({"2", "edDate", "Y", "2", "0", "0", "-3", "D"}),         // unknown kind
        joined({"1", "edDate", "Y", "2", "0", "0", "-3", "E"}),         // wrong last field
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(RelativeDateRule::parse(text));
    }
}

TEST(RelativeDateRule, ShiftsThatDoNotMoveLeaveTheDateAlone)
{
    struct Case {
        const char* name;
        RelativeShift shift;
        const char* date;
        const char* expected;
    } cases[] = {
        {"not relative", {false, "-1", "1", "1", "0"}, "20270215", "20270215"},
        {"all zero", {true, "0", "1", "0", "0"}, "20270215", "20270215"},
        {"empty date", {true, "-1", "1", "1", "0"}, "", ""},
        {"weeks and days", {true, "1", "0", "0", "2"}, "20270215", "20270224"},
        {"last day of next month", {true, "1", "1", "2", "0"}, "20270131", "20270228"},
        {"days only", {true, "0", "0", "0", "-15"}, "20270215", "20270131"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.shift.apply(c.date), c.expected);
    }
}

TEST(RelativeDateRule, ANonNumericCountIsReported)
{
    // A count that is not a number throws NumberConversionError and is not read as zero.
    const RelativeShift shift{true, "x", "1", "0", "0"};
    EXPECT_THROW(shift.apply("20270215"), NumberConversionError);
}

TEST(RelativeDateRule, FindsTheRuleOfAComponentIgnoringCase)
{
    // The unparsable first entry is skipped. "SPLa" matches splA, whose second shift is the
    // relative one.
    const std::vector<std::string> rules = {
        "garbage",
        joined({"1", "edDate", "Y", "2", "0", "0", "-3", "D"}),
        joined({"0", "splA", "N", "0", "0", "0", "0", "Y", "1", "1", "2", "0", "D"}),
    };
    const auto rule = FindRelativeRule(rules, "SPLa");
    ASSERT_TRUE(rule);
    EXPECT_TRUE(rule->end.relative);
    EXPECT_FALSE(FindRelativeRule(rules, "edOther"));
}
