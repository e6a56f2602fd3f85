/*
 * Checks the page description's unit conversions, its paper-size table and its range checks.
 * Dimensions are held as integers in tenths of a millimetre and converted through the current unit
 * on every read and write. A default page reads back as 279.4 by 215.9 mm with a 10 mm left margin
 * and no column space.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/PageDescription.h"

TEST(PageDescription, StandardPageReadsBackInEveryUnit)
{
    struct Case {
        int unit;
        const char* name;
        // Expected readings of the default page in each unit. Native 2794 is 279.4 mm, which is 11
        // inches, 1056 pixels at 96 per inch, or 110 characters at ten per inch. The margin of 100
        // tenths is 10 mm, or 100/254 of an inch.
        double length, width, margin;
    };
    const Case cases[] = {
        {TPageDescription::MM, "MM", 279.4, 215.9, 10.0},
        {TPageDescription::Inches, "Inches", 11.0, 8.5, 100 / 254.0},
        {TPageDescription::Pixels, "Pixels", 1056.0, 816.0, 100 * 96 / 254.0},
        {TPageDescription::Characters, "Characters", 110.0, 85.0, 1000 / 254.0},
        {TPageDescription::Native, "Native", 2794.0, 2159.0, 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPageDescription page;
        page.setUnit(c.unit);
        EXPECT_EQ(TPageDescription::unitName(c.unit), c.name);
        EXPECT_NEAR(page.value(TPageDescription::Length), c.length, 1e-9);
        EXPECT_NEAR(page.value(TPageDescription::Width), c.width, 1e-9);
        EXPECT_NEAR(page.value(TPageDescription::LeftMargin), c.margin, 1e-9);
        EXPECT_EQ(page.value(TPageDescription::ColumnSpace), 0.0);

        // A value written in the unit is stored in tenths of a millimetre and reads back.
        page.setValue(TPageDescription::TopMargin, c.margin * 2);
        // Twice the margin is 20 mm in every unit, so 200 is stored whichever unit wrote it. For
        // example, Inches writes 200/254 and 200 is stored.
        EXPECT_EQ(page.stored(TPageDescription::TopMargin), 200);
        EXPECT_NEAR(page.value(TPageDescription::TopMargin), c.margin * 2, 1e-9);
    }
}

TEST(PageDescription, PaperSizeSetsDimensionsAndCustomKeepsThem)
{
    struct Case {
        int code;
        const char* name;
        int length, width;
    };
    // Each code sets both length and width in tenths of a millimetre. For example, A4 gives 2970
    // by 2100.
    const Case cases[] = {{1, "Letter", 2794, 2159}, {9, "A4", 2970, 2100}, {15, "Quarto", 2750, 2150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPageDescription page;
        page.setPaperSize(c.code);
        EXPECT_EQ(TPageDescription::paperSizeName(c.code), c.name);
        EXPECT_EQ(page.stored(TPageDescription::Length), c.length);
        EXPECT_EQ(page.stored(TPageDescription::Width), c.width);
    }
    TPageDescription page;
    page.setStored(TPageDescription::Width, 1000);
    // Code 27, Custom, leaves a width set earlier in place, where a standard size would replace
    // it.
    page.setPaperSize(27);
    EXPECT_EQ(TPageDescription::paperSizeName(27), "Custom");
    EXPECT_EQ(page.stored(TPageDescription::Width), 1000);
}

TEST(PageDescription, RejectsUnknownCodesAndIndexes)
{
    TPageDescription page;
    // Unit 5, paper size 28, field index 7 and a negative index are all outside the accepted
    // ranges and throw std::out_of_range.
    EXPECT_THROW(page.setUnit(5), std::out_of_range);
    EXPECT_THROW(page.setPaperSize(28), std::out_of_range);
    EXPECT_THROW(page.stored(7), std::out_of_range);
    EXPECT_THROW(page.setValue(-1, 1.0), std::out_of_range);
    // The rejected setUnit left the unit at its default of MM.
    EXPECT_EQ(page.unit(), TPageDescription::MM);
}
