/*
 * Checks DateEntry, which derives edit masks and blank texts from a date kind and separator, and
 * turns what the form shows back into stored yyyymmdd dates and yyyymm months. Kinds 1 to 3 are
 * year-first, month-first and day-first layouts; kinds 4 and 5 take Republic years, with two and
 * three year digits in the mask. Round trips use DateToString and MonthToString to produce the
 * display text, so the readers are checked against the formatters. Unreadable text comes back as
 * typed, an unknown kind gives an empty result, and blank text gives either an empty result or a
 * default.
 */
#include "options/DateEntry.h"

#include "services/LibStrs.h"

#include <gtest/gtest.h>

#include <string>

namespace vyk {
namespace {

// A mask has 9 for each digit, the separator, then ;1; and a space as the blank character; the
// blank texts are the masks with spaces in place of digits.
TEST(DateEntry, MasksAndBlanksByKind) {
    const struct {
        int kind;
        const char* sep;
        const char* dateMask;
        const char* monthMask;
        const char* blankDate;
        const char* blankMonth;
    } cases[] = {
        {1, "/", "9999/99/99;1; ", "9999/99;1; ", "    /  /  ", "    /  "},
        {2, "-", "99-99-9999;1; ", "99-9999;1; ", "  -  -    ", "  -    "},
        {3, ".", "99.99.9999;1; ", "99.9999;1; ", "  .  .    ", "  .    "},
        {4, "/", "99/99/99;1; ", "99/99;1; ", "  /  /  ", "  /  "},
        {5, "/", "999/99/99;1; ", "999/99;1; ", "   /  /  ", "   /  "},
        {1, "", "9999/99/99;1; ", "9999/99;1; ", "    /  /  ", "    /  "},  // "/" by default
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " '" + c.sep + "'");
        const DateEntry entry(c.kind, c.sep);
        EXPECT_EQ(entry.dateMask(), c.dateMask);
        EXPECT_EQ(entry.monthMask(), c.monthMask);
        EXPECT_EQ(entry.blankDate(), c.blankDate);
        EXPECT_EQ(entry.blankMonth(), c.blankMonth);
    }
}

// A kind that is not a number falls back to 1, and an empty separator falls back to /; spaces
// around the kind are ignored.
TEST(DateEntry, KindAndSeparatorFromSystemInfo) {
    const DateEntry fallback = DateEntry::fromSystemInfo("x", "");
    EXPECT_EQ(fallback.kind(), 1);
    EXPECT_EQ(fallback.separator(), "/");
    const DateEntry republic = DateEntry::fromSystemInfo(" 5 ", "-");
    EXPECT_EQ(republic.kind(), 5);
    EXPECT_EQ(republic.separator(), "-");
}

// What the form shows for a date must convert back to the stored date, blanks to nothing.
TEST(DateEntry, DisplayedDatesAndMonthsConvertBack) {
    const DateTime may7 = TransDateIn("20240507");
    // The first day of Republic year 1, the lowest year kinds 4 and 5 can show.
    const DateTime republicStart = TransDateIn("19120101");
    const struct {
        int kind;
        const char* sep;
    } cases[] = {{1, "/"}, {2, "-"}, {3, "."}, {4, "/"}, {5, "/"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const DateEntry entry(c.kind, c.sep);
        EXPECT_EQ(entry.displayToDate(DateToString(may7, c.kind, c.sep), false, ""), "20240507");
        EXPECT_EQ(entry.displayToDate(DateToString(republicStart, c.kind, c.sep), false, ""),
                  "19120101");
        EXPECT_EQ(entry.monthToYYYYMM(MonthToString(may7, c.kind, c.sep)), "202405");
        EXPECT_EQ(entry.displayToDate(entry.blankDate(), false, ""), "");
        EXPECT_EQ(entry.monthToYYYYMM(entry.blankMonth()), "");
    }
}

// Parts without leading zeros are padded, but years are not, so 999/01/02 gives 9990102, and
// Republic years add 1911. A letter, a blank part, a sign, a single part, an over-long part or an
// extra separator leaves the trimmed text unconverted.
TEST(DateEntry, DisplayToDateReadsTypedText) {
    const struct {
        const char* name;
        int kind;
        const char* text;
        const char* expected;
    } cases[] = {
        {"unpadded parts", 1, " 2024/5/7 ", "20240507"},
        {"short year stays unpadded", 1, "999/01/02", "9990102"},
        {"Republic year 113", 4, "113/05/07", "20240507"},
        {"Republic year 1", 5, "001/02/03", "19120203"},
        {"month first", 2, "05/07/2024", "20240507"},
        {"day first", 3, "07/05/2024", "20240507"},
        {"invalid token", 1, "2024/5/x", "2024/5/x"},
        {"unfinished day", 1, "2024/05/  ", "2024/05/"},
        {"unfinished month and day", 1, "2024/  /  ", "2024/  /"},
        {"one part only", 1, "20240507", "20240507"},
        {"negative part", 1, "-1/05/07", "-1/05/07"},
        {"signed part", 1, "+2024/05/07", "+2024/05/07"},
        {"part too large", 4, "99999999999/05/07", "99999999999/05/07"},
        {"extra separator kept in day", 1, "2024/05/07/1", "2024/05/07/1"},
        {"unknown kind", 6, "2024/05/07", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DateEntry(c.kind, "/").displayToDate(c.text, false, ""), c.expected);
    }
}

// Empty or blank-mask text takes the default only when the second argument is true. A default of
// -1 means the day after the given date, so 2024-12-31 gives 20250101, and typed dates ignore the
// default.
TEST(DateEntry, EmptyDateTakesTheDefaultOnlyWhenAsked) {
    const DateEntry entry(1, "/");
    const QDate newYearsEve(2024, 12, 31);
    for (const char* empty : {"", "   ", "    /  /  "}) {
        SCOPED_TRACE(std::string("'") + empty + "'");
        EXPECT_EQ(entry.displayToDate(empty, false, "20240101", newYearsEve), "");
        EXPECT_EQ(entry.displayToDate(empty, true, "20240101", newYearsEve), "20240101");
        EXPECT_EQ(entry.displayToDate(empty, true, "-1", newYearsEve), "20250101");  // tomorrow
    }
    EXPECT_EQ(entry.displayToDate("2024/05/07", true, "-1", newYearsEve), "20240507");
    // Without a given day it uses the clock; read it on both sides so midnight cannot split them.
    const QDate before = QDate::currentDate();
    const std::string read = entry.displayToDate("", true, "-1");
    const QDate after = QDate::currentDate();
    EXPECT_TRUE(read == before.addDays(1).toString("yyyyMMdd").toStdString() ||
                read == after.addDays(1).toString("yyyyMMdd").toStdString())
        << read;
}

// Months are read like dates without a day: parts are padded and Republic years converted. A zero
// month or year, a letter or a blank part comes back as typed, while a month above 12 is still
// converted.
TEST(DateEntry, MonthToYYYYMMReadsTypedText) {
    const struct {
        const char* name;
        int kind;
        const char* text;
        const char* expected;
    } cases[] = {
        {"month past 12 is left to the date check", 1, "2024/13", "202413"},
        {"unpadded month", 1, " 2024/5 ", "202405"},
        {"month first", 2, "05/2024", "202405"},
        {"month first, day-first kind", 3, "05/2024", "202405"},
        {"Republic year", 4, "113/05", "202405"},
        {"Republic year, three digits", 5, "001/12", "191212"},
        {"zero month", 1, "2024/00", "2024/00"},
        {"zero year", 4, "0/05", "0/05"},
        {"invalid token", 1, "2024/x", "2024/x"},
        {"unfinished", 1, "2024/  ", "2024/"},
        {"unknown kind", 9, "2024/05", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DateEntry(c.kind, "/").monthToYYYYMM(c.text), c.expected);
    }
    // 202413 passes monthToYYYYMM, but its first day fails CheckDate, which is where such a month
    // is caught.
    EXPECT_FALSE(CheckDate(DateEntry(1, "/").monthToYYYYMM("2024/13") + "01"));
}

}  // namespace
}  // namespace vyk
