/*
 * Runs TfrmVRFormat through whole report generations and checks how it pages vouchers, numbers
 * their pages and shows markers, totals, notes and sign-off lines. TestVoucherForm loads rows into
 * ClientDataSet1, binds them, generates QuickRep1 and overrides the band hooks. After the base
 * handler has run, each hook records the page numbers, markers and printed lines. The tests
 * compare those records, or the rendered page texts, with expected tables. Every case builds a
 * fresh form, so no paging state carries between cases. The last two tests read their rows through
 * a demo company served from a temporary SQLite folder.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>

#include <algorithm>
#include <stdexcept>

#include "FormatFixture.h"

#include "engine/Bands.h"
#include "engine/DataSetLike.h"
#include "engine/VyQRDBText.h"
#include "format/VRFormat.h"
#include "platform/Dispatch.h"
#include "platform/rpc/TSocketConnection.h"
#include "server/object/ServerObjects.h"
#include "services/LibStrs.h"

namespace {

// A voucher layout over rows (K voucher key, LINE, AMT): the key groups the vouchers, each line
// prints its LINE, the footer prints AMT as a total (text type 4). It records, for every page,
// the page numbers and markers as the footer closes the page, and every printed line.
class TestVoucherForm : public TfrmVRFormat {
public:
    // One entry per footer print, taken after the base footer handler has filled the captions and
    // set the markers' enabled states.
    struct Page {
        std::string numbers;  // "page/pages"
        bool nextPage = false;
        bool noData = false;
    };
    std::vector<Page> pages;
    // A page where no line printed still gets an empty entry when a later page grows the outer
    // vector.
    std::vector<std::vector<std::string>> lines;  // per report page: LINE + "@" + lblSeq
    // Counts FetchVoucherSignOff calls, which the override below makes instead of fetching
    // anything.
    int signOffFetches = 0;
    // Field read for each recorded line; DemoVoucherForm points it at its own detail field so the
    // record matches what the band prints.
    std::string lineField = "LINE";
    TVyQRDBText* txtLine;
    TVyQRDBText* txtAmount;

    // Groups by K, prints LINE in the detail band and AMT in the group footer with text type 4.
    TestVoucherForm()
    {
        QRGroup->setExpression(QStringLiteral("ClientDataSet1.K"));
        txtLine = new TVyQRDBText(QRDetailBand);
        txtLine->setDataField(QStringLiteral("LINE"));
        txtLine->setGeometry(48, 2, 200, 13);
        txtAmount = new TVyQRDBText(QRGroupFooter);
        txtAmount->setDataField(QStringLiteral("AMT"));
        txtAmount->setGeometry(500, 2, 100, 13);
        txtAmount->setTextType(4);
    }

    // Heights of a layout whose footer block holds footer ÷ detail + 1 lines.
    void setHeights(int header, int detail, int footer, int signOff)
    {
        QRGroup->setHeight(header);
        QRDetailBand->setHeight(detail);
        // With footer 40 and detail 20 the block reckons 40 ÷ 20 + 1 = 3 lines.
        QRGroupFooter->setHeight(footer);
        GroupFooterChildBand->setHeight(signOff);
    }

    // Row i gets LINE = key + (i + 1), counted over the whole run, so {"A","A","B"} yields A1, A2,
    // B3. Every AMT is 12.50. An ASSERT in this void helper returns only from run, so the caller's
    // checks still execute after a failed generate.
    void run(const std::vector<std::string>& keys)
    {
        std::vector<std::vector<std::string>> rows;
        for (std::size_t i = 0; i < keys.size(); ++i)
            rows.push_back({keys[i], keys[i] + std::to_string(i + 1), "12.50"});
        LoadRows(*ClientDataSet1, {"K", "LINE", "AMT"}, rows);
        BindReportData();
        ASSERT_TRUE(QuickRep1->generate()) << QuickRep1->lastError().toStdString();
    }

protected:
    // The base runs first so lblSeq already holds this line's sequence number; bands that were not
    // printed are not recorded.
    void QRDetailBandAfterPrint(TQRBand* band, bool printed, int stretch) override
    {
        TfrmVRFormat::QRDetailBandAfterPrint(band, printed, stretch);
        if (!printed)
            return;
        // pageNumber is 1-based. Growing the vector up to it keeps the index page - 1 valid even
        // when earlier pages printed no line.
        const std::size_t page = static_cast<std::size_t>(QuickRep1->pageNumber());
        if (lines.size() < page)
            lines.resize(page);
        lines[page - 1].push_back(QuickRep1->dataSet()->fieldText(lineField) + "@" + lblSeq->caption().toStdString());
    }

    // Recording after the base handler captures the captions and markers the page actually prints
    // with.
    void QRGroupFooterBeforePrint(TQRBand* band, bool& printBand) override
    {
        TfrmVRFormat::QRGroupFooterBeforePrint(band, printBand);
        pages.push_back({(lblPageNo->caption() + "/" + lblTotalPage->caption()).toStdString(),
                         lblNextPage->isEnabled(), lblNoData->isEnabled()});
    }

    void FetchVoucherSignOff() override { ++signOffFetches; }
};

// Page numbers in footer order, one per report page.
std::vector<std::string> Numbers(const TestVoucherForm& f)
{
    std::vector<std::string> out;
    for (const auto& p : f.pages)
        out.push_back(p.numbers);
    return out;
}

// Next-page marker states in footer order, parallel to Numbers.
std::vector<bool> NextPageMarkers(const TestVoucherForm& f)
{
    std::vector<bool> out;
    for (const auto& p : f.pages)
        out.push_back(p.nextPage);
    return out;
}

}  // namespace

// Footer 40 and detail 20: three lines a page.
TEST(VRFormat, PagesNumberedWithinEachVoucher)
{
    using Lines = std::vector<std::vector<std::string>>;
    // In the restart case, A's two lines fit one page and B's four split 3 + 1. LINE keeps the run
    // index (B3), while lblSeq restarts at 0001 for B.
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        std::vector<std::string> numbers;
        std::vector<bool> nextPage;
        Lines lines;
    } cases[] = {
        {"exactly lines-per-page records", {"A", "A", "A"}, {"1/1"}, {false}, {{"A1@0001", "A2@0002", "A3@0003"}}},
        {"one record more",
         {"A", "A", "A", "A"},
         {"1/2", "2/2"},
         {true, false},
         {{"A1@0001", "A2@0002", "A3@0003"}, {"A4@0004"}}},
        {"page numbers restart with each voucher",
         {"A", "A", "B", "B", "B", "B"},
         {"1/1", "1/2", "2/2"},
         {false, true, false},
         {{"A1@0001", "A2@0002"}, {"B3@0001", "B4@0002", "B5@0003"}, {"B6@0004"}}},
        {"three pages",
         {"A", "A", "A", "A", "A", "A", "A"},
         {"1/3", "2/3", "3/3"},
         {true, true, false},
         {{"A1@0001", "A2@0002", "A3@0003"}, {"A4@0004", "A5@0005", "A6@0006"}, {"A7@0007"}}},
        {"one-line vouchers", {"A", "B", "C"}, {"1/1", "1/1", "1/1"}, {false, false, false},
         {{"A1@0001"}, {"B2@0001"}, {"C3@0001"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestVoucherForm f;
        f.setHeights(100, 20, 40, 60);
        f.run(c.keys);
        // PageCounter must equal the number of footer prints, which is the report page count
        // summed over all vouchers.
        EXPECT_EQ(f.Paging().LinesPerPage(), 3);
        EXPECT_EQ(Numbers(f), c.numbers);
        EXPECT_EQ(NextPageMarkers(f), c.nextPage);
        EXPECT_EQ(f.lines, c.lines);
        EXPECT_EQ(f.PageCounter(), static_cast<int>(c.numbers.size()));
    }
}

// A layout without a group expression prints all records as one voucher.
TEST(VRFormat, WithoutAGroupExpressionTheRunIsOneVoucher)
{
    TestVoucherForm f;
    // With the expression cleared, every record has the same empty group value, so the four
    // records form one voucher. That gives 3 + 1 lines, numbers 1/2 and 2/2, and lblSeq running
    // 0001 to 0003 across the key change.
    f.QRGroup->setExpression(QString());
    f.setHeights(100, 20, 40, 60);
    f.run({"A", "A", "B", "B"});
    EXPECT_EQ(Numbers(f), (std::vector<std::string>{"1/2", "2/2"}));
    EXPECT_EQ(f.lines, (std::vector<std::vector<std::string>>{{"A1@0001", "A2@0002", "B3@0003"}, {"B4@0004"}}));
}

// The slip layout's heights on a Letter half page with 10 mm margins: the footer block reckons
// four lines, but header, four lines and sign-off band do not fit in the half page. The page
// holds three, and the voucher's page numbers say so.
TEST(VRFormat, LinesPerPageNeverExceedWhatThePageHolds)
{
    struct Case {
        const char* name;
        int records;
        std::vector<std::string> numbers;
        std::vector<std::size_t> linesPerPage;
    } cases[] = {
        {"three lines", 3, {"1/1"}, {3}},
        {"four lines", 4, {"1/2", "2/2"}, {3, 1}},
        {"seven lines", 7, {"1/3", "2/3", "3/3"}, {3, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestVoucherForm f;
        // Footer 144 over detail 47 reckons 144 ÷ 47 + 1 = 4 lines, yet LinesPerPage reports 3,
        // the count the half page holds after header and sign-off.
        f.setHeights(153, 47, 144, 119);
        f.run(std::vector<std::string>(static_cast<std::size_t>(c.records), "A"));
        EXPECT_EQ(f.Paging().LinesPerPage(), 3);
        EXPECT_EQ(Numbers(f), c.numbers);
        std::vector<std::size_t> perPage;
        for (const auto& page : f.lines)
            perPage.push_back(page.size());
        EXPECT_EQ(perPage, c.linesPerPage);
    }
}

// On a full page the footer block is the limit: the line that finds it used up is pushed to
// the next page by the detail band itself.
TEST(VRFormat, FullPageStepsTheLineAfterTheBlockToTheNextPage)
{
    TestVoucherForm f;
    // On a full page, footer 528 over detail 48 gives 528 ÷ 48 + 1 = 12 lines, so the 13th record
    // opens page 2 and reads 2/2.
    f.QuickRep1->setPageStyle(TQuickRep::FullPage);
    f.setHeights(154, 48, 528, 129);
    f.run(std::vector<std::string>(13, "A"));
    EXPECT_EQ(f.Paging().LinesPerPage(), 12);
    EXPECT_EQ(Numbers(f), (std::vector<std::string>{"1/2", "2/2"}));
    ASSERT_EQ(f.lines.size(), 2u);
    EXPECT_EQ(f.lines[0].size(), 12u);
    EXPECT_EQ(f.lines[1], (std::vector<std::string>{"A13@0013"}));
}

TEST(VRFormat, TotalsPrintAsAsterisksOnNonFinalPages)
{
    // Four records split 3 + 1 in both runs. Page 1 shows the asterisk string in place of the
    // total unless totals print on every page, and the last page always shows 12.50.
    for (bool everyPage : {false, true}) {
        SCOPED_TRACE(everyPage ? "totals every page" : "totals on the last page");
        TestVoucherForm f;
        f.setHeights(100, 20, 40, 60);
        f.SetTotalsEveryPage(everyPage);
        f.run({"A", "A", "A", "A"});
        const std::vector<QStringList> pages = PageTexts(*f.QuickRep1);
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(pages[0].contains(QStringLiteral("***********")), !everyPage);
        EXPECT_EQ(pages[0].contains(QStringLiteral("12.50")), everyPage);
        EXPECT_TRUE(pages[1].contains(QStringLiteral("12.50")));
        EXPECT_FALSE(pages[1].contains(QStringLiteral("***********")));
    }
}

TEST(VRFormat, BlankBelowMarkerOnlyWhereALineWouldFit)
{
    TestVoucherForm f;
    f.setHeights(100, 20, 40, 60);
    // Voucher A fills its page with three lines, so that page gets no blank-below marker. B's
    // single line leaves room and gets lblNoData.
    f.run({"A", "A", "A", "B"});
    ASSERT_EQ(f.pages.size(), 2u);
    EXPECT_FALSE(f.pages[0].noData);  // the block is full
    EXPECT_TRUE(f.pages[1].noData);
    const std::vector<QStringList> pages = PageTexts(*f.QuickRep1);
    EXPECT_FALSE(pages[0].contains(QStringLiteral("以下空白//")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("以下空白//")));
}

TEST(VRFormat, SignOffAndNoteLinesOnTheLastPageUnlessEveryPage)
{
    struct Case {
        const char* name;
        bool signInEveryPage, notesEveryPage;
    } cases[] = {{"last page only", false, false}, {"sign-off every page", true, false}, {"notes every page", false, true}};
    // For every case, four records give two pages. The last page always carries sign-off and
    // notes, and the next-page marker appears only on the first page.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestVoucherForm f;
        f.setHeights(100, 20, 40, 60);
        f.SetSignInLines({QStringLiteral("审核: 王")});
        f.SetNoteLines({QStringLiteral("注一"), QStringLiteral("注二")});
        f.SetSignInEveryPage(c.signInEveryPage);
        f.SetNotesEveryPage(c.notesEveryPage);
        f.run({"A", "A", "A", "A"});
        const std::vector<QStringList> pages = PageTexts(*f.QuickRep1);
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(pages[0].contains(QStringLiteral("审核: 王")), c.signInEveryPage);
        EXPECT_EQ(pages[0].contains(QStringLiteral("注二")), c.notesEveryPage);
        EXPECT_TRUE(pages[1].contains(QStringLiteral("审核: 王")));
        EXPECT_TRUE(pages[1].contains(QStringLiteral("注一")));
        EXPECT_TRUE(pages[1].contains(QStringLiteral("注二")));
        EXPECT_TRUE(pages[0].contains(QStringLiteral("接下页...")));
        EXPECT_FALSE(pages[1].contains(QStringLiteral("接下页...")));
    }
}

// A layout that does not design a marker or line never prints it.
TEST(VRFormat, DesignedVisibilityIsKept)
{
    TestVoucherForm f;
    f.setHeights(100, 20, 40, 60);
    f.lblNextPage->setEnabled(false);
    f.lblSignIn2->setEnabled(false);
    // Called after the labels are disabled, so it takes them as not designed. Later runs keep them
    // off even on pages where they would otherwise show.
    f.TakeDesignedVisibility();
    f.SetSignInLines({QStringLiteral("一"), QStringLiteral("二")});
    f.run({"A", "A", "A", "A"});
    const std::vector<QStringList> pages = PageTexts(*f.QuickRep1);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_FALSE(pages[0].contains(QStringLiteral("接下页...")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("一")));
    EXPECT_FALSE(pages[1].contains(QStringLiteral("二")));
}

// A layout's rule for a record without a line: the line is not printed and the footer block
// grows by it, so the slip keeps the height of its blank area.
class EmptyLineVoucherForm : public TestVoucherForm {
protected:
    // Works before calling the base so the base sees printBand false. Each empty record adds one
    // detail height to the footer block.
    void QRDetailBandBeforePrint(TQRBand* band, bool& printBand) override
    {
        if (QuickRep1->dataSet()->fieldText("LINE").empty()) {
            printBand = false;
            QRGroupFooter->setHeight(QRGroupFooter->height() + QRDetailBand->height());
        }
        TfrmVRFormat::QRDetailBandBeforePrint(band, printBand);
    }
};

// Scans only page 1 of the printer output and returns the first matching item's top. It returns -1
// when the text is absent, which the ASSERT_GT checks rule out.
double TopOf(TQuickRep& report, const QString& text)
{
    for (const TPageItem& item : report.printer()->pageContent(1)->items)
        if (item.text == text)
            return item.rect.top();
    return -1;
}

TEST(VRFormat, EmptyDetailKeepsTheBlankArea)
{
    TestVoucherForm withLine;
    withLine.setHeights(100, 20, 40, 60);
    withLine.run({"A"});

    EmptyLineVoucherForm empty;
    empty.setHeights(100, 20, 40, 60);
    // Rows are loaded directly rather than through run, because LINE must be empty for the
    // override to skip it.
    LoadRows(*empty.ClientDataSet1, {"K", "LINE", "AMT"}, {{"A", "", "0"}});
    empty.BindReportData();
    ASSERT_TRUE(empty.QuickRep1->generate()) << empty.QuickRep1->lastError().toStdString();

    EXPECT_TRUE(empty.lines.empty());
    EXPECT_EQ(Numbers(empty), (std::vector<std::string>{"1/1"}));
    // The sign-off band keeps its top. The blank-below marker moves up by 20, one detail height,
    // because no line printed above it.
    const double signOff = TopOf(*withLine.QuickRep1, QStringLiteral("签核栏1"));
    ASSERT_GT(signOff, 0);
    EXPECT_EQ(TopOf(*empty.QuickRep1, QStringLiteral("签核栏1")), signOff);
    EXPECT_EQ(TopOf(*empty.QuickRep1, QStringLiteral("以下空白//")),
              TopOf(*withLine.QuickRep1, QStringLiteral("以下空白//")) - 20);
}

// The voucher after an empty one starts its own page.
TEST(VRFormat, VoucherAfterAnEmptyOneStartsAPage)
{
    // A's record prints no line, yet lines still holds an empty first entry because B's page 2
    // grows the vector.
    EmptyLineVoucherForm f;
    f.setHeights(100, 20, 40, 60);
    LoadRows(*f.ClientDataSet1, {"K", "LINE", "AMT"}, {{"A", "", "0"}, {"B", "B1", "1"}});
    f.BindReportData();
    ASSERT_TRUE(f.QuickRep1->generate()) << f.QuickRep1->lastError().toStdString();
    EXPECT_EQ(Numbers(f), (std::vector<std::string>{"1/1", "1/1"}));
    EXPECT_EQ(f.lines, (std::vector<std::vector<std::string>>{{}, {"B1@0001"}}));
}

// A word-wrapped line that stretched takes its extra height out of the footer block, so the
// sign-off band stays where it is.
TEST(VRFormat, StretchedLineKeepsTheBlockHeight)
{
    // Only the blank-below marker in the footer, as the slips have it.
    TestVoucherForm plain;
    // Footer 60 over detail 20 reckons 4 lines; two records leave room in the block for one
    // wrapped line.
    plain.setHeights(100, 20, 60, 60);
    plain.txtAmount->setEnabled(false);
    plain.run({"A", "A"});

    TestVoucherForm stretched;
    stretched.setHeights(100, 20, 60, 60);
    stretched.txtAmount->setEnabled(false);
    stretched.txtLine->setWidth(130);  // two lines: the stretch fits in the block
    stretched.txtLine->setWordWrap(true);
    stretched.txtLine->setAutoStretch(true);
    LoadRows(*stretched.ClientDataSet1, {"K", "LINE", "AMT"},
             {{"A", "A1 with a name long enough to wrap", "1"}, {"A", "A2", "1"}});
    stretched.BindReportData();
    ASSERT_TRUE(stretched.QuickRep1->generate()) << stretched.QuickRep1->lastError().toStdString();

    // Both runs must place the sign-off band at the same height on page 1.
    const double signOff = TopOf(*plain.QuickRep1, QStringLiteral("签核栏1"));
    ASSERT_GT(signOff, 0);
    EXPECT_EQ(TopOf(*stretched.QuickRep1, QStringLiteral("签核栏1")), signOff);
    EXPECT_EQ(Numbers(stretched), (std::vector<std::string>{"1/1"}));
}

// A stretched line can use up the block before the voucher's reckoned lines are printed: the
// last line goes to a page the header did not count, the footer adds it to the voucher's pages
// and marks the page as continued. No line is lost or printed twice.
TEST(VRFormat, LinesPushedOverByAStretchedLineGetAPageOfTheirOwn)
{
    // Footer 40 over detail 20 reckons 3 lines. The wrapped first line uses up the block after two
    // records, so A3 moves to page 2.
    TestVoucherForm f;
    f.setHeights(100, 20, 40, 60);
    f.txtLine->setWidth(130);
    f.txtLine->setWordWrap(true);
    f.txtLine->setAutoStretch(true);
    LoadRows(*f.ClientDataSet1, {"K", "LINE", "AMT"},
             {{"A", "A1 with a name long enough to wrap", "1"}, {"A", "A2", "1"}, {"A", "A3", "1"}});
    f.BindReportData();
    ASSERT_TRUE(f.QuickRep1->generate()) << f.QuickRep1->lastError().toStdString();
    // The header reckoned one page, so page 1 reads 1/1. The footer then adds a page, making the
    // next read 2/2, and marks page 1 as continued.
    EXPECT_EQ(Numbers(f), (std::vector<std::string>{"1/1", "2/2"}));
    EXPECT_EQ(NextPageMarkers(f), (std::vector<bool>{true, false}));
    ASSERT_EQ(f.lines.size(), 2u);
    EXPECT_EQ(f.lines[0].size(), 2u);
    EXPECT_EQ(f.lines[1], (std::vector<std::string>{"A3@0003"}));
}

// Lines fill lblNote1, lblNote2, ... in order, and a shorter list blanks the captions it does not
// reach. An empty sign-in list blanks lblSignIn1.
TEST(VRFormat, NoteAndSignInLinesReplaceTheCaptions)
{
    TfrmVRFormat f;
    f.SetNoteLines({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    EXPECT_EQ(f.lblNote3->caption(), "c");
    f.SetNoteLines({QStringLiteral("x")});
    EXPECT_EQ(f.lblNote1->caption(), "x");
    EXPECT_EQ(f.lblNote2->caption(), "");
    EXPECT_EQ(f.lblNote3->caption(), "");
    f.SetSignInLines({});
    EXPECT_EQ(f.lblSignIn1->caption(), "");
}

// Kinds 0 to 3 set four different labels. Kinds 4 and -1 are applied after them and the four
// captions still hold, so those kinds change none of them.
TEST(VRFormat, HeaderTextsByKind)
{
    TfrmVRFormat f;
    f.SetHeaderText(0, QStringLiteral("委外验退单"));
    f.SetHeaderText(1, QStringLiteral("20261201"));
    f.SetHeaderText(2, QStringLiteral("以下空白"));
    f.SetHeaderText(3, QStringLiteral("续下页"));
    f.SetHeaderText(4, QStringLiteral("x"));
    f.SetHeaderText(-1, QStringLiteral("x"));
    EXPECT_EQ(f.lblVoucherName->caption(), "委外验退单");
    EXPECT_EQ(f.lblCreateDate1->caption(), "20261201");
    EXPECT_EQ(f.lblNoData->caption(), "以下空白");
    EXPECT_EQ(f.lblNextPage->caption(), "续下页");
}

// The caption is element 1 of CompanyInfo; a list with fewer than two elements leaves it empty.
TEST(VRFormat, CompanyLabelFromTheCompanyRecord)
{
    struct Case {
        const char* name;
        QStringList companyInfo;
        const char* expected;
    } cases[] = {
        {"company name is element 1", {QStringLiteral("C01"), QStringLiteral("范氏塑胶")}, "范氏塑胶"},
        {"one element", {QStringLiteral("C01")}, ""},
        {"no company record", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmVRFormat f;
        TFormatOwnerSettings settings;
        settings.CompanyInfo = c.companyInfo;
        f.SetOwnerSettings(settings);
        f.BindReportData();
        EXPECT_EQ(f.lblCompany->caption().toStdString(), c.expected);
    }
}

// DateType 2 with separator "." renders 20261201 as 12.01.2026 on the page, while lblCreateDate2
// keeps the raw text.
TEST(VRFormat, PreparedAndPrintDates)
{
    TestVoucherForm f;
    TFormatOwnerSettings settings;
    settings.DateType = 2;
    settings.DateFormat = QStringLiteral(".");
    f.SetOwnerSettings(settings);
    f.SetHeaderText(1, QStringLiteral("20261201"));
    // The print date is read between two clock samples, so a run that crosses midnight matches
    // either day.
    const QDate before = QDate::currentDate();
    f.run({"A"});
    const QDate after = QDate::currentDate();
    const std::vector<QStringList> pages = PageTexts(*f.QuickRep1);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("12.01.2026")));
    EXPECT_EQ(f.lblCreateDate2->caption(), "20261201");
    const QString printDate = f.lblPrintDate1->caption();
    EXPECT_TRUE(printDate == before.toString(QStringLiteral("MM.dd.yyyy")) ||
                printDate == after.toString(QStringLiteral("MM.dd.yyyy")))
        << printDate.toStdString();
    EXPECT_EQ(f.lblPrintDate2->caption(), printDate);
    EXPECT_EQ(f.lblPrintTime1->caption().size(), 5);
}

TEST(VRFormat, WorkflowSignOffFetchedOnEachVouchersFirstPage)
{
    struct Case {
        const char* name;
        const char* sys060;
        bool fromWorkflow, available;
        int expected;
    } cases[] = {
        {"all set", "Y", true, true, 2},
        {"link off", "N", true, true, 0},
        {"not from workflow", "Y", false, true, 0},
        {"workflow unavailable", "Y", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestVoucherForm f;
        f.setHeights(100, 20, 40, 60);
        TFormatOwnerSettings settings;
        settings.SysInfo = {QStringLiteral("Sys060=") + QLatin1String(c.sys060)};
        f.SetOwnerSettings(settings);
        f.SetSignOffFromWorkflow(c.fromWorkflow);
        f.SetWorkflowAvailable(c.available);
        // A's four records take 3 + 1 lines over two pages and B takes one, so the fetch happens
        // on two first pages. It happens only with Sys060 = Y, workflow sign-off on and workflow
        // available.
        f.run({"A", "A", "A", "A", "B"});  // A on two pages, B on one
        EXPECT_EQ(f.signOffFetches, c.expected);
    }
}

// Each band's tag and hint, the default half-page style and the links between report and bands.
TEST(VRFormat, SkeletonBandsAndLinks)
{
    TfrmVRFormat f;
    struct Case {
        TQRBand* band;
        int tag;
        const char* hint;
    } cases[] = {{f.QRGroup, 1, "单头"}, {f.QRDetailBand, 2, "单身"}, {f.QRGroupFooter, 3, "单尾"},
                 {f.GroupFooterChildBand, 4, "页脚签核"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        EXPECT_EQ(c.band->tag(), c.tag);
        EXPECT_EQ(c.band->hint().toStdString(), c.hint);
    }
    EXPECT_EQ(f.QuickRep1->pageStyle(), TQuickRep::HalfPage);
    EXPECT_EQ(f.QuickRep1->pageDetailBand(), f.QRDetailBand);
    EXPECT_EQ(f.QuickRep1->attachedBand(), f.QRGroupFooter);
    EXPECT_EQ(f.QuickRep1->pageStartBand(), f.QRGroup);
    EXPECT_EQ(f.QuickRep1->pageEndBand(), f.GroupFooterChildBand);
    EXPECT_EQ(f.QRGroup->footerBand(), f.QRGroupFooter);
    EXPECT_EQ(f.QRGroupFooter->childBand(), f.GroupFooterChildBand);
    EXPECT_TRUE(f.QuickRep1->functions().contains(QStringLiteral("QRSTRINGSBAND1")));
    EXPECT_FALSE(f.lblPrintDate1->isEnabled());
    EXPECT_FALSE(f.lblPrintTime2->isEnabled());
    EXPECT_TRUE(f.lblCompany->font().bold());
    EXPECT_EQ(f.lblCompany->font().pointSize(), 18);
}

namespace {

// A voucher layout over the demo company's inspection returns, one voucher per supplier and
// return date, as the slip layouts read them.
class DemoVoucherForm : public TestVoucherForm {
public:
    DemoVoucherForm()
    {
        // One voucher per distinct concatenation of the two fields.
        QRGroup->setExpression(QStringLiteral("ClientDataSet1.TJ001+ClientDataSet1.TJ005"));
        lineField = "TJ003";
        txtLine->setDataField(QStringLiteral("TJ003"));
        txtAmount->setDataField(QStringLiteral("TJ006"));
    }
    // Routes through FetchReportData, which reads over settings.Connection.
    int OpenReportData(const QString& sql) override { return FetchReportData(sql); }
};

// folder is declared first, so it exists when the constructor builds the URL and is destroyed
// after connection.
struct DemoServer {
    QTemporaryDir folder;
    vyk::TSocketConnection connection;

    explicit DemoServer(int vouchers)
    {
        const std::string url = "sqlite:" + folder.path().toStdString();
        // A nonzero result throws, failing the test before any form is built.
        if (vyk::server::initDemo(url, vouchers, 9) != 0)
            throw std::runtime_error("demo company not created");
        vyk::server::registerServerObjects({url, false, ""});
        vyk::DispatchPtr module = vyk::CreateOleObject("TARN52S.TARN52RDM");
        module->call("Connect", {vyk::VarArrayOf({"TARN52", "DS", vyk::server::kDemoCompany, "c", "MOCTJ"})});
        connection.setLocalServer(module);
    }
};

// ORDER BY starts with the two group fields so each voucher's records are adjacent. The paging
// counts each run of equal group values as its own voucher.
const QString kDemoSql = QStringLiteral(
    "SELECT TJ001, TJ005, TJ002, TJ003, TJ004, TJ006 FROM $$MOCTJ ORDER BY TJ001, TJ005, TJ002, TJ003, TJ004");

}  // namespace

// Every return line of the demo company prints once, in order, and each voucher's pages count
// 1..n with the same n on each of them.
TEST(VRFormat, DemoCompanyPrintsEveryLineOnceWithinItsVoucherPages)
{
    DemoServer server(12);
    DemoVoucherForm f;
    f.setHeights(153, 47, 144, 119);
    TFormatOwnerSettings settings;
    settings.Connection = &server.connection;
    f.SetOwnerSettings(settings);
    f.BindReportData();
    ASSERT_EQ(f.OpenReportData(kDemoSql), 1);
    ASSERT_TRUE(f.QuickRep1->generate()) << f.QuickRep1->lastError().toStdString();

    std::vector<std::string> expected;
    TDataSetLike* data = f.QuickRep1->dataSet();
    // Expected line order is read from the dataset after generate, in the SQL's order.
    for (data->first(); !data->eof(); data->next())
        expected.push_back(data->fieldText("TJ003"));
    std::vector<std::string> printed;
    std::size_t pageIndex = 0;
    int pagesOfVoucher = 0;
    // lines[k] is paired with pages[k], which relies on exactly one footer record per report page.
    for (const auto& page : f.lines) {
        ASSERT_LT(pageIndex, f.pages.size());
        const std::string& numbers = f.pages[pageIndex++].numbers;
        const int page_ = std::stoi(numbers.substr(0, numbers.find('/')));
        const int pages = std::stoi(numbers.substr(numbers.find('/') + 1));
        // Each voucher's first page fixes n, and its later pages must repeat it.
        if (page_ == 1)
            pagesOfVoucher = pages;
        EXPECT_EQ(pages, pagesOfVoucher) << numbers;
        EXPECT_LE(page_, pages) << numbers;
        EXPECT_LE(page.size(), 3u);
        for (const std::string& line : page)
            printed.push_back(line.substr(0, line.find('@')));
    }
    EXPECT_EQ(printed, expected);
    // With 12 vouchers, at least one must span three pages.
    EXPECT_TRUE(std::any_of(f.pages.begin(), f.pages.end(), [](const auto& p) { return p.numbers == "2/3"; }));
}

TEST(VRFormat, OpenReportDataAnswersDataNoDataOrFailure)
{
    DemoServer server(2);
    DemoVoucherForm f;
    TFormatOwnerSettings settings;
    settings.Connection = &server.connection;
    f.SetOwnerSettings(settings);
    f.BindReportData();
    // 1 means rows were returned, 0 means no rows and leaves ClientDataSet1 inactive, and -1 means
    // the SQL failed.
    EXPECT_EQ(f.OpenReportData(kDemoSql), 1);
    EXPECT_EQ(f.OpenReportData(QStringLiteral("SELECT TJ001 FROM $$MOCTJ WHERE TJ001 = 'none'")), 0);
    EXPECT_FALSE(f.ClientDataSet1->Active());
    EXPECT_EQ(f.OpenReportData(QStringLiteral("SELECT NO_SUCH FROM $$MOCTJ")), -1);
    EXPECT_GT(f.RunFreeSQL(QStringLiteral("SELECT TJ001 FROM $$MOCTJ")), 0);
}
