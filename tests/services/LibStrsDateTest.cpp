/*
 * Checks the date helpers of LibStrs, where a DateTime holds a day count as a double and text
 * dates are eight-digit year, month and day. For input they cannot read, and for results outside
 * years 1 to 9999, the helpers tested here give an empty string, or zero days in the case of
 * TransDateIn. The exception is UpdateDate, which raises NumberConversionError on a non-numeric
 * argument it reads.
 */
#include "services/LibStrs.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace vyk {
namespace {

// 5 January 2024 is day 45296 after 1899-12-30.
constexpr DateTime kJan5{45296.75};  // with a time of day, which the texts ignore

// Kind 1 writes year, month and day; kind 2 writes month, day and year; kind 3 writes day, month
// and year; kinds 4 and 5 write the year counted from 1911, so 2024 gives 113. An empty separator
// writes the digits run together.
TEST(LibStrsDates, DateAndMonthTextByKind) {
    const struct {
        int kind;
        const char* sep;
        const char* date;
        const char* month;
    } cases[] = {
        {1, "/", "2024/01/05", "2024/01"}, {2, "-", "01-05-2024", "01-2024"},
        {3, ".", "05.01.2024", "01.2024"}, {4, "/", "113/01/05", "113/01"},
        {5, ".", "113.01.05", "113.01"},   {1, "", "20240105", "202401"},
        {1, "/-", "2024/01/05", "2024/01"},  // only the first separator character counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(DateToString(kJan5, c.kind, c.sep), c.date);
        EXPECT_EQ(MonthToString(kJan5, c.kind, c.sep), c.month);
    }
    // A day count of 0 gives empty text rather than the base date.
    EXPECT_EQ(DateToString(DateTime{0}, 1, "/"), "");
    EXPECT_EQ(MonthToString(DateTime{0}, 1, "/"), "");
    // Republic years keep their minimum digit count: 1915 is year 4.
    EXPECT_EQ(DateToString(TransDateIn("19150301"), 4, "/"), "04/03/01");
    EXPECT_EQ(DateToString(TransDateIn("19150301"), 5, "/"), "004/03/01");
}

// TransDateIn gives 0 days for text it rejects, and empty text also gives 0, which CheckDate
// accepts. Worked number: 45296 plus the 26 days left in January plus 29 gives 45351 for the leap
// day. The lowest accepted day is -53688.
TEST(LibStrsDates, TransDateInAndCheckDate) {
    const struct {
        const char* text;
        double day;  // TransDateIn
        bool valid;  // CheckDate
    } cases[] = {
        {"20240105", 45296, true},
        {"20240229", 45351, true},
        {"", 0, true},
        {"2024/13/40", 0, false},
        {"20241340", 0, false},
        {"20240230", 0, false},
        {"17521231", -53689, false},  // a real date, below the range CheckDate accepts
        {"17530101", -53688, true},
        {"2024010", 0, false},
        {"2024o105", 0, false},
        {"00000105", 0, false},
        {"202401051", 0, true},   // TransDateIn needs exactly 8; CheckDate tests the first 8
        {"99991231x", 0, false},  // ... and compares the whole text against "99991231"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TransDateIn(c.text).days, c.day);
        EXPECT_EQ(CheckDate(c.text), c.valid);
    }
}

// Units are Y, M and D in either case. A month step that lands past the month's end is held to its
// last day, so 31 January plus one month gives the leap day. Text, byte text and DateTime values
// are read; a plain number, an empty variant, an unknown unit or a bad date gives empty text.
TEST(LibStrsDates, IncDateString) {
    const struct {
        Variant date;
        const char* unit;
        int n;
        const char* expected;
    } cases[] = {
        {Variant("20240131"), "M", 1, "20240229"},
        {Variant("20240229"), "Y", 1, "20240229"},  // no 29 Feb in 2025: unchanged
        {Variant("20240229"), "y", 4, "20280229"},
        {Variant("20240331"), "m", -1, "20240229"},
        {Variant("20231231"), "D", 1, "20240101"},
        {Variant(ByteString{"20240105"}), "d", -5, "20231231"},
        {Variant(kJan5), "M", 12, "20250105"},
        {Variant("20240105"), "W", 1, ""},
        {Variant("20240105"), "", 1, ""},
        {Variant("2024/13/40"), "D", 1, ""},
        {Variant(20240105), "D", 1, ""},  // a number is not a date
        {Variant(), "D", 1, ""},
        {Variant("99991231"), "D", 1, ""},  // beyond the last writable year
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.debugString() + " " + c.unit + std::to_string(c.n));
        EXPECT_EQ(IncDateString(c.date, c.unit, c.n), c.expected);
    }
}

// Uses the Gregorian leap rule, so 1900 is not a leap year and 2000 is; a month outside 1 to 12
// gives 0.
TEST(LibStrsDates, DaysOfMonth) {
    EXPECT_EQ(DaysOfMonth(2024, 2), 29);
    EXPECT_EQ(DaysOfMonth(1900, 2), 28);
    EXPECT_EQ(DaysOfMonth(2000, 2), 29);
    EXPECT_EQ(DaysOfMonth(2023, 4), 30);
    EXPECT_EQ(DaysOfMonth(2023, 12), 31);
    EXPECT_EQ(DaysOfMonth(2023, 0), 0);
    EXPECT_EQ(DaysOfMonth(2023, 13), 0);
}

// Arguments are the base, the count, the unit (1 months, 0 weeks), the mode (0 plain, 1 first day,
// 2 last day) and the offset in days. A six-digit base is month text and gives month text back.
// The offset "x" in modes 1 and 2 raises nothing, since only mode 0 reads it. The base is a
// Wednesday, so week mode 1 gives the Sunday before it and mode 2 the Saturday after it. Worked
// number: 2 weeks and -1 day is 14 - 1 = 13 days later.
TEST(LibStrsDates, UpdateDateRules) {
    const struct {
        const char* name;
        const char* base;
        const char* n;
        const char* unit;
        const char* mode;
        const char* offset;
        const char* expected;
    } cases[] = {
        {"month text", "202411", "3", "1", "0", "0", "202502"},
        {"month plus offset days", "20240131", "1", "1", "0", "2", "20240302"},
        {"first of month", "20240515", "-1", "1", "1", "x", "20240401"},
        {"last of month", "20240115", "1", "1", "2", "x", "20240229"},
        {"week: Sunday", "20240515", "0", "0", "1", "0", "20240512"},
        {"week: Saturday", "20240515", "0", "0", "2", "0", "20240518"},
        {"next week's Sunday", "20240515", "1", "0", "1", "x", "20240519"},
        {"weeks and days", "20240515", "2", "0", "0", "-1", "20240528"},
        {"bad base", "2024xx15", "1", "0", "0", "0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UpdateDate(c.base, c.n, c.unit, c.mode, c.offset), c.expected);
    }
}

// Arithmetic far beyond the calendar must not wrap round into a plausible date: years 1 to 9999
// are writable, everything else gives the empty result.
TEST(LibStrsDates, ExtremeArgumentsGiveTheEmptyResult) {
    // The year 2024 plus 7975 is 9999, the last year that is written; 7976 is one past it. Day
    // counts of NaN, infinity or ±1e15 also give empty text.
    const struct {
        const char* name;
        std::string result;
        const char* expected;
    } cases[] = {
        {"years INT_MAX", IncDateString(Variant("20240131"), "Y", INT_MAX), ""},
        {"years INT_MIN", IncDateString(Variant("20240131"), "Y", INT_MIN), ""},
        {"months INT_MAX", IncDateString(Variant("20240131"), "M", INT_MAX), ""},
        {"months INT_MIN", IncDateString(Variant("20240131"), "M", INT_MIN), ""},
        {"days INT_MAX", IncDateString(Variant("20240131"), "D", INT_MAX), ""},
        {"days INT_MIN", IncDateString(Variant("20240131"), "D", INT_MIN), ""},
        {"last writable year", IncDateString(Variant("20240131"), "Y", 7975), "99990131"},
        {"one year beyond", IncDateString(Variant("20240131"), "Y", 7976), ""},
        {"before year 1", IncDateString(Variant("00010101"), "D", -1), ""},
        {"huge day number as date", IncDateString(Variant(DateTime{1e15}), "D", 0), ""},
        {"weeks INT_MAX", UpdateDate("20240515", "2147483647", "0", "0", "0"), ""},
        {"week rule INT_MAX", UpdateDate("20240515", "2147483647", "0", "1", "0"), ""},
        {"offset INT_MAX", UpdateDate("20240515", "0", "0", "0", "2147483647"), ""},
        {"weeks and offset cancel", UpdateDate("20240515", "1", "0", "0", "-7"), "20240515"},
        {"months INT_MAX by rule", UpdateDate("20240515", "2147483647", "1", "0", "0"), ""},
        {"month text INT_MIN", UpdateDate("202405", "-2147483648", "1", "0", "0"), ""},
        {"date of 1e15 days", DateToString(DateTime{1e15}, 1, "/"), ""},
        {"date of -1e15 days", DateToString(DateTime{-1e15}, 1, "/"), ""},
        {"date of NaN", DateToString(DateTime{std::nan("")}, 1, "/"), ""},
        {"date of infinity",
         DateToString(DateTime{std::numeric_limits<double>::infinity()}, 1, "/"), ""},
        {"month of 1e15 days", MonthToString(DateTime{1e15}, 1, "/"), ""},
        {"month of NaN", MonthToString(DateTime{std::nan("")}, 1, "/"), ""},
        {"last day", DateToString(TransDateIn("99991231"), 1, "/"), "9999/12/31"},
        {"first day", DateToString(TransDateIn("00010101"), 1, "/"), "0001/01/01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, c.expected);
    }
}

// The count, the mode and, in mode 0, the offset must be whole decimal numbers; "1.5" is refused
// as well as letters and empty text.
TEST(LibStrsDates, UpdateDateRaisesOnNonNumbersItReads) {
    EXPECT_THROW(UpdateDate("20240515", "x", "1", "0", "0"), NumberConversionError);
    EXPECT_THROW(UpdateDate("20240515", "1", "1", "zz", "0"), NumberConversionError);
    EXPECT_THROW(UpdateDate("20240515", "1", "0", "0", ""), NumberConversionError);
    EXPECT_THROW(UpdateDate("202405", "1.5", "1", "0", "0"), NumberConversionError);
}

}  // namespace
}  // namespace vyk
