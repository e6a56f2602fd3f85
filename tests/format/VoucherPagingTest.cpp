#include <gtest/gtest.h>

#include "format/VoucherPaging.h"

using vyk::TVoucherPaging;

TEST(VoucherPaging, LinesPerPageFromFooterAndDetailHeights)
{
    struct Case {
        const char* name;
        int footer, detail, expected;
    } cases[] = {
        {"main slip layout", 144, 47, 4},
        {"full-page layout", 528, 48, 12},
        {"footer shorter than a line", 19, 20, 1},
        {"footer of exact lines", 40, 20, 3},
        {"no footer", 0, 47, 1},
        {"no detail", 144, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TVoucherPaging::LinesPerPage(c.footer, c.detail), c.expected);
    }
}

TEST(VoucherPaging, LinesThatFitThePageRoom)
{
    struct Case {
        const char* name;
        double room;
        int footer, detail, expected;
    } cases[] = {
        // Letter half page less 10 mm margins, header 153 and sign-off band 119.
        {"main slip layout on a half page", 452.4 - 153 - 119, 144, 47, 3},
        {"full-page layout", 980.4 - 154 - 129, 528, 48, 14},
        {"footer block taller than the room", 100, 144, 47, 1},
        {"room for less than one line", 30, 20, 47, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TVoucherPaging::LinesThatFit(c.room, c.footer, c.detail), c.expected);
    }
}

TEST(VoucherPaging, CountsRunsOfEqualGroupValuesAndLooksUpTheFirst)
{
    TVoucherPaging p;
    p.StartRun(3);
    for (const char* v : {"A", "A", "B", "B", "B", "A"})
        p.CountRecord(v);
    const std::vector<std::pair<std::string, int>> expected = {{"A", 2}, {"B", 3}, {"A", 1}};
    EXPECT_EQ(p.LineCounts(), expected);
    EXPECT_EQ(p.RecordsOf("A"), 2);
    EXPECT_EQ(p.RecordsOf("Z"), 0);

    p.StartRun(3);
    EXPECT_TRUE(p.LineCounts().empty());
}

TEST(VoucherPaging, HeaderStartsVouchersAndCountsTheirPages)
{
    TVoucherPaging p;
    p.StartRun(3);
    for (const char* v : {"A", "A", "A", "A", "B"})
        p.CountRecord(v);

    EXPECT_TRUE(p.EnterHeader("A"));
    EXPECT_EQ(p.PageInVoucher(), 1);
    EXPECT_EQ(p.PagesInVoucher(), 2);
    EXPECT_EQ(p.RecordsInVoucher(), 4);
    EXPECT_FALSE(p.EnterHeader("A"));
    EXPECT_EQ(p.PageInVoucher(), 2);
    EXPECT_TRUE(p.IsLastPage());

    EXPECT_TRUE(p.EnterHeader("B"));
    EXPECT_EQ(p.PageInVoucher(), 1);
    EXPECT_EQ(p.PagesInVoucher(), 1);
    EXPECT_EQ(p.LineNumber(), 0);

    // A value that was never counted has no pages.
    EXPECT_TRUE(p.EnterHeader("Z"));
    EXPECT_EQ(p.PagesInVoucher(), 0);
}

// Without a group expression every record has the empty value: the first header starts the
// one voucher instead of counting on from page 0 of none.
TEST(VoucherPaging, EmptyGroupValueMakesOneVoucher)
{
    TVoucherPaging p;
    p.StartRun(2);
    for (int i = 0; i < 5; ++i)
        p.CountRecord("");
    EXPECT_TRUE(p.EnterHeader(""));
    EXPECT_EQ(p.PageInVoucher(), 1);
    EXPECT_EQ(p.PagesInVoucher(), 3);
    EXPECT_FALSE(p.EnterHeader(""));
    EXPECT_EQ(p.PageInVoucher(), 2);
}

TEST(VoucherPaging, DetailPrintsWhileTheFooterHasRoomOrFewerThanTwoLines)
{
    TVoucherPaging p;
    p.StartRun(1);
    p.CountRecord("A");
    p.EnterHeader("A");
    EXPECT_TRUE(p.AcceptDetail(-10));  // the voucher's first line always prints
    EXPECT_TRUE(p.AcceptDetail(-10));  // and its second
    EXPECT_FALSE(p.AcceptDetail(-1));
    EXPECT_EQ(p.LineNumber(), 2);
    EXPECT_TRUE(p.AcceptDetail(0));
    EXPECT_EQ(p.LineNumber(), 3);
}

// Lines that stretched push records past the reckoned pages: the footer adds the page.
TEST(VoucherPaging, FooterAddsAPageWhenLinesRanOver)
{
    TVoucherPaging p;
    p.StartRun(3);
    for (int i = 0; i < 3; ++i)
        p.CountRecord("A");
    p.EnterHeader("A");
    p.AcceptDetail(10);
    p.AcceptDetail(10);
    p.CloseFooter();  // a stretched line left the third record for the next page
    EXPECT_EQ(p.PagesInVoucher(), 2);
    EXPECT_FALSE(p.IsLastPage());
    p.EnterHeader("A");
    p.AcceptDetail(10);
    p.CloseFooter();
    EXPECT_EQ(p.PagesInVoucher(), 2);
    EXPECT_TRUE(p.IsLastPage());
}
