/*
 * Tests how a report run lays bands out on 1056-dot pages. TPageSpace and THalfPageMap are
 * exercised on their own. The other tests build reports through ReportFixture, generate them, and
 * read back which pages, records and positions each band printed at, found by the name the band
 * was added under. Cases cover breaks by height, first-header and last-footer options, empty or
 * missing data, group breaks, before-print vetoes including stepping the dataset back, the page
 * start, end, detail and attached bands, stretching, half-page sheets, bands taller than a page,
 * and the keep-with options.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "ReportFixture.h"
#include "engine/Evaluator.h"
#include "engine/PageLayout.h"

namespace {

std::vector<std::string> sameGroup(int n, const std::string& g = "A")
{
    // Builds n records that all carry the same group value, so no group break occurs.
    return std::vector<std::string>(static_cast<std::size_t>(n), g);
}

}  // namespace

TEST(PageSpace, PlacesBandsAboveTheReserve)
{
    // The space runs from top 38 to bottom 1018, which is 980 dots.
    TPageSpace space(38, 1018);
    EXPECT_TRUE(space.isEmpty());
    EXPECT_TRUE(space.fits(980));
    EXPECT_FALSE(space.fits(981));
    // fits(h, r) also keeps r dots free below the band: 900 plus 81 is more than 980.
    EXPECT_FALSE(space.fits(900, 81));
    // place returns the top at which the band goes and moves the cursor down by its height.
    EXPECT_EQ(space.place(100), 38);
    EXPECT_EQ(space.place(-5), 138);  // a negative height never moves the cursor back
    // With the cursor at 138, 880 dots remain, and keeping 80 back leaves 800.
    EXPECT_EQ(space.remaining(80), 800);
}

TEST(HalfPageMap, PutsTwoReportPagesOnASheet)
{
    struct Case {
        bool half;
        int page, sheet;
        double offset;
        bool starts;
    };
    // In half-page style, odd pages start a sheet at offset 0 and even pages sit at half of 1056,
    // which is 528, on the same sheet. Without it, each page is its own sheet.
    const Case cases[] = {{true, 1, 1, 0, true},   {true, 2, 1, 528, false}, {true, 3, 2, 0, true},
                          {true, 4, 2, 528, false}, {false, 2, 2, 0, true},   {false, 3, 3, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.half) + " page " + std::to_string(c.page));
        const THalfPageMap map{c.half, 1056};
        EXPECT_EQ(map.sheetOf(c.page), c.sheet);
        EXPECT_EQ(map.offsetOf(c.page), c.offset);
        EXPECT_EQ(map.startsSheet(c.page), c.starts);
        EXPECT_EQ(map.pageLength(), c.half ? 528 : 1056);
    }
}

TEST(Pagination, DetailLinesBreakByHeight)
{
    struct Case {
        const char* name;
        int records, headerHeight, footerHeight;
        std::vector<int> lines;
        int footerChildHeight = 0;
    };
    // Lines are 100 dots on a 1056 page, so 10 fit with 56 spare. A 56-dot header still leaves
    // 1000 for 10 lines, while 57 leaves 999, which holds 9. A 100 header and 100 footer leave
    // 856, which holds 8. A 50 footer with a 50 child reserves 100, leaving 956, which holds 9.
    const std::vector<Case> cases = {
        {"ten lines fill a page", 25, 0, 0, {10, 10, 5}},
        {"header fills the rest exactly", 25, 56, 0, {10, 10, 5}},
        {"header one dot too tall", 25, 57, 0, {9, 9, 7}},
        {"header and footer", 20, 100, 100, {8, 8, 4}},
        {"exactly full", 10, 0, 0, {10}},
        {"page footer's child band prints below it and keeps its room", 25, 0, 50, {9, 9, 7}, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportFixture f;
        f.addRecords(sameGroup(c.records));
        if (c.headerHeight)
            f.addBand(TQRBand::PageHeader, "header", c.headerHeight);
        if (c.footerHeight) {
            auto* footer = f.addBand(TQRBand::PageFooter, "footer", c.footerHeight);
            ReportFixture::addMark(footer, "footer");
            if (c.footerChildHeight) {
                auto* child = f.addBand<TQRChildBand>(TQRBand::Child, "footer child", c.footerChildHeight);
                child->setParentBand(footer);
                ReportFixture::addMark(child, "footer child");
            }
        }
        f.addBand(TQRBand::Detail, "detail", 100);
        ASSERT_TRUE(f.rep.generate()) << f.rep.lastError().toStdString();
        // perPage counts detail prints on each page, in page order.
        EXPECT_EQ(f.perPage("detail"), c.lines);
        EXPECT_EQ(f.rep.printer()->pageCount(), static_cast<int>(c.lines.size()));
        const int total = std::accumulate(c.lines.begin(), c.lines.end(), 0);
        EXPECT_EQ(total, c.records);
        if (c.footerHeight) {
            // The footer and its child stack up from the page bottom on every page.
            EXPECT_EQ(f.topOf(1, "footer"), 1056 - c.footerHeight - c.footerChildHeight);
            if (c.footerChildHeight) {
                EXPECT_EQ(f.topOf(1, "footer child"), 1056 - c.footerChildHeight);
                EXPECT_EQ(f.pages("footer child"), f.pages("footer"));
            }
        }
    }
}

TEST(Pagination, FirstPageHeaderAndLastPageFooterOptions)
{
    struct Case {
        bool firstHeader, lastFooter;
        std::vector<int> headerPages, footerPages;
    };
    // A missing first header or last footer frees room, but 25 lines still take 3 pages: 1056
    // minus 56 leaves 1000, which holds 10 per page.
    const Case cases[] = {{true, true, {1, 2, 3}, {1, 2, 3}},
                          {false, true, {2, 3}, {1, 2, 3}},
                          {true, false, {1, 2, 3}, {1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.firstHeader) + std::to_string(c.lastFooter));
        ReportFixture f;
        f.addRecords(sameGroup(25));
        f.addBand(TQRBand::PageHeader, "header", 28);
        f.addBand(TQRBand::PageFooter, "footer", 28);
        f.addBand(TQRBand::Detail, "detail", 100);
        f.rep.setFirstPageHeader(c.firstHeader);
        f.rep.setLastPageFooter(c.lastFooter);
        ASSERT_TRUE(f.rep.generate());
        EXPECT_EQ(f.pages("header"), c.headerPages);
        EXPECT_EQ(f.pages("footer"), c.footerPages);
    }
}

TEST(Pagination, PrintIfEmpty)
{
    for (const bool printIfEmpty : {true, false}) {
        SCOPED_TRACE(printIfEmpty);
        ReportFixture f;
        f.addBand(TQRBand::Title, "title", 50);
        f.addBand(TQRBand::Detail, "detail", 100);
        f.addBand(TQRBand::Summary, "summary", 50);
        f.rep.setPrintIfEmpty(printIfEmpty);
        ASSERT_TRUE(f.rep.generate());
        // With no records, PrintIfEmpty alone decides whether one page with the title and summary
        // is produced. The detail band never prints.
        EXPECT_EQ(f.rep.printer()->pageCount(), printIfEmpty ? 1 : 0);
        EXPECT_EQ(f.pages("title").size(), printIfEmpty ? 1u : 0u);
        EXPECT_EQ(f.pages("summary").size(), printIfEmpty ? 1u : 0u);
        EXPECT_TRUE(f.pages("detail").empty());
    }
}

TEST(Pagination, ReportWithoutDataSetPrintsOnePageWithEmptyDataTexts)
{
    ReportFixture f;
    f.rep.setDataSet(nullptr);
    auto* title = f.addBand(TQRBand::Title, "title", 50);
    auto* text = new TQRDBText(title);
    text->setDataField("NAME");
    // The sentinel shows that the print hook ran and was handed an empty string for the field of a
    // missing dataset.
    QString printed = "unset";
    text->onPrint = [&](TQRPrintable*, QString& t) { printed = t; };
    f.addBand(TQRBand::Detail, "detail", 100);
    ASSERT_TRUE(f.rep.generate()) << f.rep.lastError().toStdString();
    EXPECT_EQ(f.rep.printer()->pageCount(), 1);
    EXPECT_EQ(printed, "");
    EXPECT_TRUE(f.pages("detail").empty());
}

TEST(Pagination, GroupBreaksCompareTheEvaluatedExpression)
{
    ReportFixture f;
    f.addRecords({"A", "A", "B", "B", "B", "C"});
    // Record numbers in these expectations count from 1.
    auto* group = f.addBand<TQRGroup>(TQRBand::GroupHeader, "group", 30);
    // Case-insensitive field lookup; the expression, not the raw field, decides the break.
    group->setExpression("'K' + g");
    auto* footer = f.addBand(TQRBand::GroupFooter, "footer", 30);
    group->setFooterBand(footer);
    f.addBand(TQRBand::Detail, "detail", 30);
    ASSERT_TRUE(f.rep.generate());
    // Records 1, 3 and 6 are the first of groups A, B and C.
    EXPECT_EQ(f.records("group"), (std::vector<int>{1, 3, 6}));
    EXPECT_EQ(f.records("footer"), (std::vector<int>{2, 5, 6}));  // on each group's last record
    EXPECT_EQ(f.records("detail"), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(Pagination, BadGroupExpressionFailsTheRunWithItsPosition)
{
    ReportFixture f;
    f.addRecords({"A"});
    f.addBand<TQRGroup>(TQRBand::GroupHeader, "group", 30)->setExpression("G +");
    f.addBand(TQRBand::Detail, "detail", 30);
    EXPECT_FALSE(f.rep.generate());
    // The message names both the parse error and where in the expression "G +" the parser stopped.
    EXPECT_EQ(f.rep.lastError(), "Syntax error: unexpected end of expression at position 4");
    // A failed run leaves no pages behind.
    EXPECT_EQ(f.rep.printer()->pageCount(), 0);
}

TEST(Pagination, BandVetoSkipsTheBandAndReportsItUnprinted)
{
    ReportFixture f;
    f.addRecords(sameGroup(6));
    auto* detail = f.addBand(TQRBand::Detail, "detail", 100);
    std::vector<int> unprinted;
    // Odd records are vetoed, so only even records print.
    detail->beforePrint = [&](TQRBand*, bool& print) { print = f.ds.recNo() % 2 == 0; };
    // The handler installed before is kept and called from the new one, so it still sees every
    // band, including the vetoed ones.
    auto logged = detail->afterPrint;
    detail->afterPrint = [&, logged](TQRBand* b, bool ok, int stretch) {
        // afterPrint also runs for a vetoed band, with ok false, which is how records 1, 3 and 5
        // are collected.
        if (!ok)
            unprinted.push_back(f.ds.recNo());
        logged(b, ok, stretch);
    };
    ASSERT_TRUE(f.rep.generate());
    EXPECT_EQ(f.records("detail"), (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(unprinted, (std::vector<int>{1, 3, 5}));
}

TEST(Pagination, StepBackPushesTheRecordToTheNextPage)
{
    ReportFixture f;
    f.addRecords(sameGroup(12));
    auto* detail = f.addBand(TQRBand::Detail, "detail", 100);
    auto* attached = f.addBand(TQRBand::GroupFooter, "attached", 50);
    auto* end = f.addBand(TQRBand::PageFooter, "end", 50);
    end->setBandType(TQRBand::Child);
    f.rep.setPageDetailBand(detail);
    f.rep.setAttachedBand(attached);
    f.rep.setPageEndBand(end);
    bool pushed = false;
    // On the first offer of record 4, the handler vetoes it and steps the dataset back one record.
    // The run then closes page 1 after 3 lines, and record 4 is offered again and prints on page
    // 2. The pushed flag makes this happen only once.
    detail->beforePrint = [&](TQRBand*, bool& print) {
        if (f.ds.recNo() == 4 && !pushed) {
            pushed = true;
            print = false;
            f.ds.prior();
        }
    };
    ASSERT_TRUE(f.rep.generate());
    // Page 1 ends after 3 lines, and the other 9 fit on page 2.
    EXPECT_EQ(f.perPage("detail"), (std::vector<int>{3, 9}));
    EXPECT_EQ(f.records("detail").at(3), 4);
    // The attached band and the page-end band close both pages.
    EXPECT_EQ(f.pages("attached"), (std::vector<int>{1, 2}));
    EXPECT_EQ(f.pages("end"), (std::vector<int>{1, 2}));
}

TEST(Pagination, StepBackOnAnEmptyPageSkipsTheRecordInsteadOfLooping)
{
    ReportFixture f;
    f.addRecords(sameGroup(3));
    auto* detail = f.addBand(TQRBand::Detail, "detail", 100);
    // Record 2 is pushed back on every offer. Because its 1000-dot line always starts a page,
    // pushing it again would never end, so the run drops the record.
    detail->beforePrint = [&](TQRBand*, bool& print) {
        if (f.ds.recNo() == 2) {
            print = false;
            f.ds.prior();
        }
    };
    detail->setHeight(1000);  // one line per page: record 2 always starts a page
    ASSERT_TRUE(f.rep.generate());
    EXPECT_EQ(f.records("detail"), (std::vector<int>{1, 3}));
}

// The voucher shape: a group header that starts every page, its footer attached to the
// detail lines and a sign-off child band that ends every page.
TEST(Pagination, PageStartAndEndBandsRepeatOnEveryPage)
{
    // The data is thirteen records in group A, then two in B.
    ReportFixture f;
    std::vector<std::string> groups = sameGroup(13, "A");
    groups.push_back("B");
    groups.push_back("B");
    f.addRecords(groups);
    auto* head = f.addBand<TQRGroup>(TQRBand::GroupHeader, "head", 100);
    head->setExpression("ClientDataSet1.G");
    auto* detail = f.addBand(TQRBand::Detail, "detail", 100);
    auto* foot = f.addBand(TQRBand::GroupFooter, "foot", 50);
    auto* signoff = f.addBand<TQRChildBand>(TQRBand::Child, "signoff", 50);
    signoff->setParentBand(foot);
    head->setFooterBand(foot);
    f.rep.setPageDetailBand(detail);
    f.rep.setAttachedBand(foot);
    f.rep.setPageStartBand(head);
    f.rep.setPageEndBand(signoff);
    std::vector<std::string> headValues;
    head->beforePrint = [&](TQRBand*, bool&) { headValues.push_back(f.ds.fieldText("G")); };

    ASSERT_TRUE(f.rep.generate());
    // 1056 - 100 (head) - 50 (sign-off kept free) leaves 906; the foot's 50 is the rest below
    // the first line, so 9 lines fit.
    EXPECT_EQ(f.perPage("detail"), (std::vector<int>{9, 4, 2}));
    // The start band reads the current record's group on every page. The change to B starts page
    // 3, even though page 2 had room.
    EXPECT_EQ(headValues, (std::vector<std::string>{"A", "A", "B"}));
    EXPECT_EQ(f.pages("foot"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(f.pages("signoff"), (std::vector<int>{1, 2, 3}));
    // The foot closes each page on its last line: records 9, 13 and 15.
    EXPECT_EQ(f.records("foot"), (std::vector<int>{9, 13, 15}));
}

// The attached band is the blank rest of a block below the detail lines: each record offered on
// a page takes a detail height from it, it starts every page at its designed height, and the
// voucher handler reads and adjusts it (a line that finds it used up goes to the next page and
// gives its slot back; an empty line is vetoed and gives its slot back too).
TEST(Pagination, AttachedBandIsTheRestOfTheLineBlock)
{
    struct Case {
        const char* name;
        int records;
        bool voucherRule;
        int emptyRecord;  // vetoed by the handler, 0 for none
        bool failAtPageEnd;
        std::vector<int> lines, attachedHeights;
        double signoffTop;  // on page 1
    };
    // Case 2 traced: the foot starts at 250, and each printed line takes 100 after the handler has
    // looked at it. Lines see 250, 150 and 50, then record 4 sees -50 and is pushed back with 100
    // returned. Page 1 therefore closes with the foot at 50 and the sign-off at 100 + 300 + 50 =
    // 450. Page 3 receives only record 7, so its foot is 150.
    const std::vector<Case> cases = {
        // 100 (head) + 9 lines + 50 (sign-off) fill the page once the block is used up.
        {"lines take their height from the attached band", 12, false, 0, false, {9, 3}, {-650, -50}, 1000},
        {"a line that finds the attached band used up goes to the next page", 7, true, 0, false,
         {3, 3, 1}, {50, 50, 150}, 450},
        {"an empty line keeps its slot in the block", 7, true, 2, false, {3, 3}, {50, -50}, 450},
        {"a page of empty lines still closes with the whole block", 1, true, 1, false, {}, {250}, 350},
        {"a failed run leaves the attached band at its designed height", 3, true, 0, true, {}, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportFixture f;
        f.addRecords(sameGroup(c.records));
        f.addBand(TQRBand::PageHeader, "head", 100);
        auto* detail = f.addBand(TQRBand::Detail, "detail", 100);
        auto* foot = f.addBand(TQRBand::GroupFooter, "foot", 250);
        auto* signoff = f.addBand<TQRChildBand>(TQRBand::Child, "signoff", 50);
        signoff->setParentBand(foot);
        ReportFixture::addMark(signoff, "signoff");
        if (c.failAtPageEnd)
            (new TQRDBText(signoff))->setDataField("NO_SUCH_FIELD");
        f.rep.setPageDetailBand(detail);
        f.rep.setAttachedBand(foot);
        f.rep.setPageEndBand(signoff);
        int lineNo = 0;
        // lineNo is not reset per page, so after the first two lines only the block's remaining
        // height decides.
        detail->beforePrint = [&](TQRBand*, bool& print) {
            if (f.ds.recNo() == c.emptyRecord) {
                print = false;
                // A vetoed empty line hands back in advance the detail height the run takes for
                // the offered record.
                foot->setHeight(foot->height() + detail->height());
            }
            if (!c.voucherRule)
                return;
            if (foot->height() >= 0 || lineNo < 2) {
                ++lineNo;
            } else {
                print = false;
                foot->setHeight(foot->height() + detail->height());
                // Stepping back pushes the record to the next page. Together with the height
                // returned above, this leaves the block as it was before the record was offered.
                f.ds.prior();
            }
        };
        std::vector<int> attachedHeights;
        // Logs the foot's height each time it prints, which shows how much of the block was left
        // on each page.
        foot->beforePrint = [&](TQRBand* b, bool&) { attachedHeights.push_back(b->height()); };

        EXPECT_EQ(f.rep.generate(), !c.failAtPageEnd);
        // Whether the run succeeded or failed, the foot's height is back at its designed 250
        // afterwards.
        EXPECT_EQ(foot->height(), 250);
        if (c.failAtPageEnd)
            continue;
        EXPECT_EQ(f.perPage("detail"), c.lines);
        EXPECT_EQ(attachedHeights, c.attachedHeights);
        EXPECT_EQ(f.topOf(1, "signoff"), c.signoffTop);
    }
}

TEST(Pagination, StretchedBandsTakeTheirExtraHeight)
{
    ReportFixture f;
    f.addRecords(sameGroup(10));
    auto* detail = f.addBand(TQRBand::Detail, "detail", 100);
    auto* memo = new TQRDBText(detail);
    memo->setGeometry(0, 0, 120, 100);
    memo->setDataField("NAME");
    memo->setWordWrap(true);
    memo->setAutoStretch(true);
    memo->onPrint = [&](TQRPrintable*, QString& text) {
        if (f.ds.recNo() == 1)
            text = QString("word ").repeated(60);
    };
    std::vector<int> stretches;
    auto logged = detail->afterPrint;
    detail->afterPrint = [&, logged](TQRBand* b, bool ok, int stretch) {
        stretches.push_back(stretch);
        logged(b, ok, stretch);
    };
    ASSERT_TRUE(f.rep.generate());
    ASSERT_EQ(stretches.size(), 10u);
    EXPECT_GT(stretches[0], 56);  // enough to push the tenth line over
    EXPECT_EQ(std::count(stretches.begin(), stretches.end(), 0), 9);
    const int firstPage = 1 + (1056 - 100 - stretches[0]) / 100;
    EXPECT_EQ(f.perPage("detail"), (std::vector<int>{firstPage, 10 - firstPage}));

    // Without stretch the same text is clipped to the design height.
    EXPECT_EQ(bandStretch(100, {}), 0);
}

TEST(Pagination, HalfPagePutsTwoReportPagesOnASheet)
{
    struct Case {
        int style, records, reportPages, sheets;
    };
    // A 528-dot half with a 28 footer holds 5 lines, so 25 lines make 5 report pages on 3 sheets
    // and 20 lines make 4 pages on 2 sheets. Full pages hold 10 lines, so 25 lines make 3 pages on
    // 3 sheets.
    const Case cases[] = {{TQuickRep::HalfPage, 25, 5, 3},
                          {TQuickRep::HalfPage, 20, 4, 2},
                          {TQuickRep::FullPage, 25, 3, 3},
                          {TQuickRep::NoPageStyle, 25, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + "/" + std::to_string(c.records));
        ReportFixture f;
        f.addRecords(sameGroup(c.records));
        f.addBand(TQRBand::Detail, "detail", 100);
        f.addBand(TQRBand::PageFooter, "footer", 28);
        f.rep.setPageStyle(c.style);
        ASSERT_TRUE(f.rep.generate());
        const auto footerPages = f.pages("footer");
        EXPECT_EQ(footerPages.size(), static_cast<std::size_t>(c.reportPages));
        EXPECT_EQ(f.rep.printer()->pageCount(), c.sheets);
        // In both styles each sheet keeps the full 1056 height.
        EXPECT_EQ(f.rep.printer()->page(1).boundingRect().height(), 1056);
    }
}

// A band that does not fit moves to the next page before anything runs for it: its
// before-print and its controls' print hooks run once, on the page it prints on.
TEST(Pagination, MovedBandRunsItsHooksOnceOnThePageItPrintsOn)
{
    struct Case {
        const char* name;
        bool stretchedDetail;  // else a group header moves
    };
    const Case cases[] = {{"group header moved to the next page", false},
                          {"stretched detail line moved to the next page", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportFixture f;
        // Page 1 holds the group header and 9 lines of 100: the tenth starts group B, whose
        // header does not fit; or 8 lines, and the ninth stretches past the page bottom.
        f.addRecords(sameGroup(c.stretchedDetail ? 8 : 9, "A"));
        // The tenth record either starts group B with one word, or stays in A with 40 words that
        // stretch its line past the page bottom.
        f.addRecord(c.stretchedDetail ? "A" : "B", QString("word ").repeated(c.stretchedDetail ? 40 : 1));
        f.addRecords(sameGroup(2, c.stretchedDetail ? "A" : "B"));
        auto* group = f.addBand<TQRGroup>(TQRBand::GroupHeader, "group", 100);
        group->setExpression("G");
        auto* detail = f.addBand(TQRBand::Detail, "detail", 100);
        // The cast gives both branches of the conditional the common type TQRBand*.
        TQRBand* moved = c.stretchedDetail ? detail : static_cast<TQRBand*>(group);
        auto* text = new TQRDBText(moved);
        text->setGeometry(0, 0, 120, 20);
        text->setDataField("NAME");
        text->setWordWrap(true);
        text->setAutoStretch(true);
        std::vector<int> hookPages, beforePages;
        text->onPrint = [&](TQRPrintable*, QString&) { hookPages.push_back(f.rep.pageNumber()); };
        moved->beforePrint = [&](TQRBand*, bool&) { beforePages.push_back(f.rep.pageNumber()); };

        ASSERT_TRUE(f.rep.generate()) << f.rep.lastError().toStdString();
        const std::vector<int> printedPages = f.pages(moved->hint().toStdString());
        EXPECT_EQ(printedPages.back(), 2);
        // The hook and before-print lists must match the printed pages exactly, so nothing ran for
        // the band on page 1 before it moved.
        EXPECT_EQ(hookPages, printedPages);
        EXPECT_EQ(beforePages, printedPages);
    }
}

// Top and bottom of the items on a sheet, to hold them inside the page area.
std::pair<double, double> itemExtent(const TQRPrinter& store, int sheet)
{
    double top = 1e9, bottom = -1e9;
    for (const TPageItem& item : store.pageContent(sheet)->items) {
        top = std::min(top, item.rect.top());
        bottom = std::max(bottom, item.rect.bottom());
    }
    return {top, bottom};
}

// A band taller than the page area never leaves a blank page nor draws over the page footer:
// its stretching texts continue on the next pages, a band that cannot stretch is clipped and
// reported.
TEST(Pagination, BandTallerThanThePageSplitsOrIsClipped)
{
    struct Case {
        const char* name;
        bool stretching;
        bool halfPage;
        bool reported;
    };
    const Case cases[] = {
        {"stretching text continues on the next pages", true, false, false},
        {"in half-page style it continues in the next halves", true, true, false},
        {"a band that cannot stretch is clipped", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportFixture f;
        f.rep.setPageStyle(c.halfPage ? TQuickRep::HalfPage : TQuickRep::NoPageStyle);
        auto* header = f.addBand(TQRBand::PageHeader, "header", 50);
        ReportFixture::addMark(header, "header");
        auto* footer = f.addBand(TQRBand::PageFooter, "footer", 50);
        ReportFixture::addMark(footer, "footer");
        // The band is either a 40-dot band with stretching text, or a fixed 1500-dot band that is
        // taller than the whole page.
        auto* detail = f.addBand(TQRBand::Detail, "detail", c.stretching ? 40 : 1500);
        // The report names a clipped band by its object name, which the lastError check below
        // looks for.
        detail->setObjectName("QRDetailBand");
        auto* text = new TQRDBText(detail);
        text->setGeometry(0, 0, 300, 40);
        text->setDataField("NAME");
        text->setWordWrap(true);
        text->setAutoStretch(c.stretching);
        QStringList words;
        // Builds 1500 numbered words, w0001 to w1500, which wrap in a 300-dot text to far more
        // than a page.
        for (int i = 1; i <= 1500; ++i)
            words << QStringLiteral("w%1").arg(i, 4, 10, QChar('0'));
        f.addRecord("A", words.join(' '));

        ASSERT_TRUE(f.rep.generate()) << f.rep.lastError().toStdString();
        const TQRPrinter& store = *f.rep.printer();
        // Three full pages of text and more; one page when clipped.
        const int reportPages = static_cast<int>(f.pages("footer").size());
        EXPECT_EQ(reportPages > 3, c.stretching);
        // In half-page style two report pages share a sheet, so the sheet count is rounded up: 5
        // report pages take 3 sheets.
        EXPECT_EQ(store.pageCount(), c.halfPage ? (reportPages + 1) / 2 : reportPages);
        EXPECT_EQ(f.rep.lastError().contains("QRDetailBand"), c.reported) << f.rep.lastError().toStdString();
        const double pageLength = c.halfPage ? 528 : 1056;
        QString printedText;
        for (int page = 1; page <= reportPages; ++page) {
            SCOPED_TRACE(page);
            const int sheet = c.halfPage ? (page + 1) / 2 : page;
            const double offset = c.halfPage && page % 2 == 0 ? 528 : 0;
            const TPageContent* content = store.pageContent(sheet);
            ASSERT_NE(content, nullptr);
            int bodyItems = 0;
            for (const TPageItem& item : content->items) {
                if (item.rect.top() < offset || item.rect.top() >= offset + pageLength)
                    continue;  // the other half's page
                if (item.text == "header" || item.text == "footer")
                    continue;
                ++bodyItems;
                printedText += item.text + ' ';
                // Between the page header and the page footer of its own page.
                EXPECT_GE(item.rect.top(), offset + 50);
                EXPECT_LE(item.rect.bottom(), offset + pageLength - 50);
            }
            EXPECT_GT(bodyItems, 0);  // never a page without the band
        }
        const QStringList printedWords = printedText.simplified().split(' ');
        // Stretched text must show every word once and in order across the pages. Clipped text
        // must still show its first word.
        if (c.stretching)
            EXPECT_EQ(printedWords, words);
        else
            EXPECT_EQ(printedWords.first(), "w0001");
    }
}

// Keeping a group header with its first detail line and a child band with its parent are band
// options: off, the header may end a page and the child start the next.
TEST(Pagination, KeepWithOptionsMoveTheBandsTogether)
{
    struct Case {
        const char* name;
        bool keepHeader, keepChild;
        std::vector<int> groupPages, childPages;
    };
    // With both options off, B's header ends page 1 and its child starts page 2. Keeping the
    // header with its first line, or the child with its parent, moves B's header to page 2 as
    // well.
    const Case cases[] = {
        {"options off", false, false, {1, 1}, {1, 2}},
        {"header kept with its first line", true, false, {1, 2}, {1, 2}},
        {"child kept with its parent", false, true, {1, 2}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportFixture f;
        std::vector<std::string> groups = sameGroup(8, "A");
        groups.push_back("B");
        f.addRecords(groups);
        auto* group = f.addBand<TQRGroup>(TQRBand::GroupHeader, "group", 50);
        group->setExpression("G");
        group->setKeepWithFirstDetail(c.keepHeader);
        auto* child = f.addBand<TQRChildBand>(TQRBand::Child, "child", 110);
        child->setParentBand(group);
        child->setKeepWithParent(c.keepChild);
        f.addBand(TQRBand::Detail, "detail", 100);
        // Page 1: group A (160) and 8 lines (800) leave 96: group B's header (50) fits, but
        // not with its child (110) nor with its first line.
        ASSERT_TRUE(f.rep.generate()) << f.rep.lastError().toStdString();
        EXPECT_EQ(f.pages("group"), c.groupPages);
        EXPECT_EQ(f.pages("child"), c.childPages);
    }
}
