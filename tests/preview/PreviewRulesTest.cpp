/*
 * Table tests for the preview window's pure rules. They cover reading zoom and page entries, the
 * range of pictures an export of the current page writes, the paper description shown in the
 * status bar, and export folder and file names.
 */
#include "preview/PreviewRules.h"

#include "engine/QuickRep.h"

#include <gtest/gtest.h>

using namespace vyk;

TEST(PreviewRules, ZoomEntriesAndChoices)
{
    struct Case {
        const char* text;
        int typed, chosen;
    };
    // ZoomOfEntry clamps a typed integer to 20..200, allows surrounding blanks, and falls back to
    // 100 for anything that is not an integer, "12.5" included. ZoomOfChoice keeps the number
    // unclamped, so "500" stays 500 and "-30" stays -30.
    const Case cases[] = {
        {"500", 200, 500}, {"5", 20, 5}, {"abc", 100, 100}, {"", 100, 100},
        {"75", 75, 75}, {" 150 ", 150, 150}, {"-30", 20, -30}, {"12.5", 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ZoomOfEntry(c.text), c.typed);
        EXPECT_EQ(ZoomOfChoice(c.text), c.chosen);
    }
}

TEST(PreviewRules, TypedPageOrTheCurrentOne)
{
    // A typed integer is taken as it is, even 0; any other text keeps the current page, here 2.
    EXPECT_EQ(PageOfEntry("7", 2), 7);
    EXPECT_EQ(PageOfEntry("0", 2), 0);
    EXPECT_EQ(PageOfEntry("seven", 2), 2);
    EXPECT_EQ(PageOfEntry("", 2), 2);
}

TEST(PreviewRules, PicturesOfTheCurrentPage)
{
    struct Case {
        const char* name;
        bool halfPage;
        int page, counter, first, last;
    };
    // With half pages, page 2 covers pictures 3 and 4, trimmed to the counter, so 3 report pages
    // leave only picture 3. Whole pages map a page to the picture of the same number. A counter
    // below the page yields first above last, an empty range.
    const Case cases[] = {
        {"half page 2 writes pictures 3 and 4", true, 2, 4, 3, 4},
        {"half page 2 with 3 report pages writes 3", true, 2, 3, 3, 3},
        {"half page 1", true, 1, 6, 1, 2},
        {"whole pages", false, 2, 3, 2, 2},
        {"counter below the page writes nothing", false, 3, 2, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TPictureRange r = ExportPictureRange(c.halfPage, c.page, c.counter);
        EXPECT_EQ(r.first, c.first);
        EXPECT_EQ(r.last, c.last);
    }
}

TEST(PreviewRules, PaperDescriptionInTheReportsUnit)
{
    const QStringList papers = {"Default", "Letter", "LetterSmall", "Tabloid", "Ledger", "Legal",
                                "Statement", "Executive", "A3", "A4"};
    const QStringList units = {"MM", "Inches", "Pixels", "Characters", "Native"};
    TQuickRep rep;
    // The default report is Letter in millimetres, with the longer side listed first. In Native
    // units A4 shows figures ten times its millimetre sizes.
    EXPECT_EQ(PaperDescription(rep, papers, units), QString::fromUtf8(" 纸张格式 : Letter ( 279.4 x 215.9 / MM ) "));
    rep.setUnits(TPageDescription::Inches);
    EXPECT_EQ(PaperDescription(rep, papers, units), QString::fromUtf8(" 纸张格式 : Letter ( 11 x 8.5 / Inches ) "));
    rep.setPaperSize(TPageDescription::A4);
    rep.setUnits(TPageDescription::Native);
    EXPECT_EQ(PaperDescription(rep, papers, units), QString::fromUtf8(" 纸张格式 : A4 ( 2970 x 2100 / Native ) "));
}

TEST(PreviewRules, ExportNames)
{
    EXPECT_EQ(ExportFolder("/opt/client", "DS"), "/opt/client/c_data/DS");
    EXPECT_EQ(ExportFolder("/opt/client/", "DS"), "/opt/client/c_data/DS");
    // ExportFolder accepts a root with or without a trailing slash. The base joins folder, program
    // id and the timestamp as yyyyMMddhhmmss, and ExportFileOf appends the picture number padded
    // to three digits, so 3 gives "003".
    const QString base = ExportBase("/f", "TARN52", QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)));
    EXPECT_EQ(base, "/f/TARN52_20261213090507");
    EXPECT_EQ(ExportFileOf(base, 3), "/f/TARN52_20261213090507003");
}
