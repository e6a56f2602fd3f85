/*
 * Checks Variant conversions among empty, integer, 64-bit, double, boolean, text and date values,
 * the VariantError raised when one cannot be made, the calendar range of date text, arrays with
 * their own bounds and dimensions, and copies that compare by value.
 */
#include "platform/Variant.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vyk;

TEST(Variant, ConvertsScalarsBetweenKinds)
{
    struct Case {
        const char* name;
        Variant value;
        std::string text;
        double number;
    };
    const Case cases[] = {
        {"empty", Variant(), "", 0},
        {"integer", Variant(42), "42", 42},
        {"int64", Variant(std::int64_t(1) << 40), "1099511627776", 1099511627776.0},
        {"double", Variant(2.5), "2.5", 2.5},
        {"double sum keeps 15 digits", Variant(0.1 + 0.2), "0.3", 0.30000000000000004},
        {"boolean true is -1", Variant(true), "True", -1},
        {"numeric text", Variant(" 12.75 "), " 12.75 ", 12.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.toString(), c.text);
        EXPECT_DOUBLE_EQ(c.value.toDouble(), c.number);
    }
}

TEST(Variant, FailedConversionRaisesConversionError)
{
    EXPECT_THROW(Variant("12a").toInt(), VariantError);
    // Null refuses integer conversion yet gives the empty string as text, and 1 << 40 lies outside
    // toInt's range.
    EXPECT_THROW(Variant::null().toInt(), VariantError);
    EXPECT_THROW(Variant(std::int64_t(1) << 40).toInt(), VariantError);
    EXPECT_THROW(Variant("2024/13/40").toDate(), VariantError);
    EXPECT_THROW(VarArrayOf({1}).toString(), VariantError);
    EXPECT_EQ(Variant::null().toString(), "");
    EXPECT_EQ(Variant("7").toInt(), 7);
    EXPECT_TRUE(Variant("TRUE").toBool());
}

TEST(Variant, DatesCountDaysSince18991230)
{
    const Variant d = Variant("2024/01/05").toDate();
    EXPECT_DOUBLE_EQ(d.toDouble(), 45296.0);
    // The half day adds the time 12:00:00 to the text; a whole day count formats as the date
    // alone.
    EXPECT_EQ(Variant(DateTime{45296.5}).toString(), "2024/01/05 12:00:00");
    EXPECT_EQ(Variant("1899-12-30").toDate(), DateTime{0});
}

// Dates that are no number or lie beyond the years 100 to 9999 once overflowed the formatting.
TEST(Variant, DatesOutsideTheCalendarAreRefused)
{
    // NaN, infinities and days just past either end of the formattable range are refused by
    // toString and toDate, while debugString still describes them without throwing.
    for (double days : {std::nan(""), HUGE_VAL, 1e300, -1e300, 2958466.0, -657435.0}) {
        SCOPED_TRACE(days);
        EXPECT_THROW(Variant(DateTime{days}).toString(), VariantError);
        EXPECT_THROW(Variant(days).toDate(), VariantError);
        EXPECT_NO_THROW(Variant(DateTime{days}).debugString());
    }
    EXPECT_EQ(Variant(DateTime{2958465.5}).toString(), "9999/12/31 12:00:00");
    EXPECT_EQ(Variant(DateTime{-657434}).toString(), "0100/01/01");
}

TEST(Variant, ArraysKeepTheirOwnBounds)
{
    Variant a = VarArrayCreate({1, 3});
    EXPECT_TRUE(VarIsArray(a));
    EXPECT_EQ(VarArrayLowBound(a, 1), 1);
    EXPECT_EQ(VarArrayHighBound(a, 1), 3);
    // Indexes follow the array's own bounds 1 to 3, so 0 and 4 throw, and debugString shows the
    // bounds first when the low bound is not 0.
    a[1] = "x";
    a[3] = VarArrayOf({std::string(1, '\x04'), "A01", "A09"});
    EXPECT_THROW(a[0], VariantError);
    EXPECT_THROW(a[4], VariantError);
    EXPECT_EQ(a.debugString(), "[1..3: \"x\", Empty, [\"\x04\", \"A01\", \"A09\"]]");

    // Bounds come as low, high pairs per dimension: two dimensions of 2 by 3 cells.
    Variant grid = VarArrayCreate({0, 1, 0, 2});
    grid.at(1, 2) = 211;
    EXPECT_EQ(VarArrayDimCount(grid), 2);
    EXPECT_EQ(VarArrayHighBound(grid, 2), 2);
    EXPECT_EQ(grid.at(1, 2).toInt(), 211);
    EXPECT_THROW(grid.at(2, 0), VariantError);
    EXPECT_EQ(grid.debugString(), "[[Empty, Empty, Empty], [Empty, Empty, 211]]");

    // redim(3) widens the last dimension; existing cells keep their values and the new ones start
    // Empty.
    grid.array().redim(3);
    EXPECT_EQ(grid.at(1, 2).toInt(), 211);
    EXPECT_TRUE(grid.at(1, 3).isEmpty());
}

TEST(Variant, CopiesAreIndependentAndEqualityIsByValue)
{
    Variant a = VarArrayOf({1, "b"});
    Variant b = a;
    EXPECT_EQ(a, b);
    // Writing an element of the copy leaves the original unchanged.
    b[0] = 2;
    EXPECT_NE(a, b);
    EXPECT_EQ(a[0].toInt(), 1);
    // Numbers compare by value across integer, 64-bit and double kinds, but the text "3" does not
    // equal 3, and Empty differs from Null.
    EXPECT_EQ(Variant(3), Variant(3.0));
    EXPECT_EQ(Variant(3), Variant(std::int64_t(3)));
    EXPECT_NE(Variant("3"), Variant(3));
    EXPECT_NE(Variant(), Variant::null());
    EXPECT_EQ(VarTypeCode(Variant("a")), 8);
    EXPECT_EQ(VarTypeCode(Variant(ByteString{"a"})), 256);
}
