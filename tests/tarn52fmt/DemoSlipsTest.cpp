// Both slip layouts over the demo company, fetched through the application server object the
// way a run fetches them: page counts, each line once, and a picture of a page of each.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "SlipFixture.h"

#include "engine/Bands.h"
#include "platform/Dispatch.h"
#include "platform/rpc/TClientDataSet.h"
#include "platform/rpc/TField.h"
#include "platform/rpc/TSocketConnection.h"
#include "server/object/ServerObjects.h"
#include "tarn52fmt/TARN52FmtF_1.h"
#include "tarn52fmt/Tarn52Fmt.h"

namespace {

// The slip statements of the two sources (left-join dialect), narrowed to the document kinds of
// each source as the option form narrows them.
const QString kReceiptSql = QStringLiteral(
    "SELECT TJ001,TJ002,TJ003,TJ004,TJ005,TJ006,TJ007, TI004,TI005,TI006,TI007,TI008,TH003,"
    "PURMA.MA002 AS PURMA002,TI001, PURMA.MA003 AS PURMA003,  MOCTJ.CREATOR AS CREATOR,MF002, "
    "TJ008,TI049,TI016,PURMA.MA010 AS PURMA010,PURMA.MA011 AS PURMA011  FROM $$MOCTJ AS MOCTJ"
    " LEFT JOIN $$MOCTI AS MOCTI ON TJ002=TI001 AND TJ003=TI002 AND TJ004=TI003 "
    "LEFT JOIN $$PURMA AS PURMA ON TJ001=MA001 LEFT JOIN $$ADMMF AS ADMMF ON MOCTJ.CREATOR=MF001  "
    "LEFT JOIN $$MOCTH AS MOCTH ON TJ002=TH001 AND TJ003=TH002"
    " WHERE TJ002 IN ('5901','5902','D201','D301') ORDER BY TJ001,TJ005");
// Arrival slips read their lines from MOCCD and their receipt date from MOCCC, where receipt slips
// use MOCTI, and keep only the kinds '5D01' and '5D02'. The ORDER BY TJ001,TJ005 puts the rows of
// one supplier and date next to each other.
const QString kArrivalSql = QStringLiteral(
    "SELECT TJ001,TJ002,TJ003,TJ004,TJ005,TJ006,TJ007, CD004,CD005,CD006,CD007,CD008,TH003,"
    "PURMA.MA002 AS PURMA002,CD001, CC003,PURMA.MA003 AS PURMA003,  MOCTJ.CREATOR AS CREATOR,MF002,  "
    "TJ008,CD019,CD026,PURMA.MA010 AS PURMA010,PURMA.MA011 AS PURMA011  FROM $$MOCTJ AS MOCTJ"
    " LEFT JOIN $$MOCCD AS MOCCD ON TJ002=CD001 AND TJ003=CD002 AND TJ004=CD003 "
    "LEFT JOIN $$PURMA AS PURMA ON TJ001=MA001 LEFT JOIN $$MOCCC AS MOCCC ON TJ002=CC001 AND TJ003=CC002 "
    "LEFT JOIN $$ADMMF AS ADMMF ON MOCTJ.CREATOR=MF001  LEFT JOIN $$MOCTH AS MOCTH ON TJ002=TH001 AND TJ003=TH002"
    " WHERE TJ002 IN ('5D01','5D02') ORDER BY TJ001,TJ005");

using Line = std::tuple<std::string, std::string, std::string>;  // source type, number, line

// The demo company served in-process, as the embedded default serves it.
class DemoCompany : public ::testing::Test {
protected:
    // Builds one demo database in a temporary folder for the whole suite and registers the server
    // objects on its URL. Registration must come after initDemo succeeds, because SetUp's
    // CreateOleObject finds TARN52S.TARN52RDM only through that registration.
    static void SetUpTestSuite()
    {
        // Owned by the suite and deleted in TearDownTestSuite, which removes the database folder
        // with it.
        folder_ = new QTemporaryDir;
        const std::string url = "sqlite:" + folder_->path().toStdString();
        ASSERT_EQ(vyk::server::initDemo(url, 60, 8), 0);
        vyk::server::registerServerObjects({url, false, ""});
    }
    static void TearDownTestSuite() { delete folder_; }

    void SetUp() override
    {
        // Each test gets a fresh module, so a dataset opened in one test cannot leak into the
        // next.
        module_ = vyk::CreateOleObject("TARN52S.TARN52RDM");
        module_->call("Connect", {vyk::VarArrayOf({"TARN52", "DS", vyk::server::kDemoCompany, "c", "MOCTJ"})});
        // Routes the connection to the module in-process, so the forms reach the server without a
        // socket.
        connection_.setLocalServer(module_);
    }

    // Binds the form to the server and opens sql: the run's result code.
    int open(TfrmVRFormat& form, const QString& sql)
    {
        // The settings point at the fixture's connection_, so a form opened here must not outlive
        // the test.
        TFormatOwnerSettings owner;
        owner.Connection = &connection_;
        owner.CompanyInfo = {QStringLiteral("DEMO"), QStringLiteral("示范电子股份有限公司")};
        form.SetOwnerSettings(owner);
        form.BindReportData();
        // Returns 1 when rows came back, 0 when none did and -1 when the server refused the
        // statement, as the last test checks.
        return form.OpenReportData(sql);
    }

    // Vouchers in dataset order: group value -> (line keys of the printable lines, rows).
    static std::vector<std::pair<std::vector<Line>, int>> vouchersOf(vyk::TClientDataSet& ds, bool grouped,
                                                                     const std::string& lineKey)
    {
        // A new voucher starts whenever the key changes. Grouped keys TJ001+TJ005 of A1, A1, B2
        // give vouchers of 2 and 1 rows. Ungrouped, the key is always empty, so every row falls
        // into one voucher.
        std::vector<std::pair<std::vector<Line>, int>> vouchers;
        std::string last;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const std::string key =
                grouped ? ds.FieldByName("TJ001").AsString() + ds.FieldByName("TJ005").AsString() : std::string();
            // The empty() test is needed because the first key can equal the initial empty `last`.
            if (vouchers.empty() || key != last)
                vouchers.emplace_back();
            last = key;
            ++vouchers.back().second;
            // Left-join rows whose lineKey is empty count toward the rows but add no printable
            // line.
            if (!ds.FieldByName(lineKey).AsString().empty())
                vouchers.back().first.emplace_back(ds.FieldByName("TJ002").AsString(), ds.FieldByName("TJ003").AsString(),
                                                   ds.FieldByName("TJ004").AsString());
        }
        return vouchers;
    }

    // The source slip keys of every printed line, read off the pages.
    static std::vector<Line> printedLines(const std::vector<PrintedText>& texts)
    {
        // Keyed by page and rounded top, so the three texts of one printed row merge into one
        // Line, ordered by page and then by height.
        std::map<std::pair<int, int>, Line> lines;
        for (const PrintedText& t : texts) {
            const auto at = std::make_pair(t.page, qRound(t.rect.top()));
            // Removes the 38-dot margin to get band-relative lefts. 472, 510 and 591 are the lefts
            // of txtTJ002, txtTJ003 and txtTJ004 in the receipt layout. Column 472 also prints the
            // date and the note lower in the band. Only a 4-character text without '/' that lands
            // on a new row is taken as the source type.
            const int left = qRound(t.rect.left()) - 38;
            if (left == 472 && lines.count(at) == 0 && t.text.size() == 4 && !t.text.contains('/'))
                std::get<0>(lines[at]) = t.text.toStdString();
            else if (left == 510)
                std::get<1>(lines[at]) = t.text.toStdString();
            else if (left == 591)
                std::get<2>(lines[at]) = t.text.toStdString();
        }
        std::vector<Line> out;
        for (const auto& [at, line] : lines)
            if (!std::get<1>(line).empty())
                out.push_back(line);
        return out;
    }

    // Sorting makes the comparison ignore order, because pages print in page/top order, not
    // dataset order.
    static std::vector<Line> sorted(std::vector<Line> lines)
    {
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    static void savePicture(TQuickRep& report, const QString& name)
    {
        // Renders report page 1 at 96 dpi and saves it next to the binaries. The ASSERT only
        // leaves this helper, not the test.
        const QImage page = report.printer()->renderPage(1, 96);
        ASSERT_FALSE(page.isNull());
        EXPECT_TRUE(page.save(QDir(QStringLiteral(TARN52_BINARY_DIR)).filePath(name)));
    }

    static QTemporaryDir* folder_;
    vyk::DispatchPtr module_;
    vyk::TSocketConnection connection_;
};

QTemporaryDir* DemoCompany::folder_ = nullptr;

int pagesOf(int lines, int perPage)
{
    // Ceiling division with a floor of one page: 7 lines at 3 per page give (7+2)/3 = 3, and 0
    // lines still give 1.
    return std::max(1, (lines + perPage - 1) / perPage);
}

}  // namespace

TEST_F(DemoCompany, ReceiptSlipsPrintEachLineOnceOnTheirPages)
{
    TfrmTarn52Fmt form;
    ASSERT_EQ(open(form, kReceiptSql), 1);
    // Groups on TJ001+TJ005, the same key as the receipt layout's QRGroup expression.
    const auto vouchers = vouchersOf(*form.ClientDataSet1, true, "TI001");
    ASSERT_TRUE(form.QuickRep1->generate()) << form.QuickRep1->lastError().toStdString();
    const auto texts = PrintedTexts(*form.QuickRep1);

    std::vector<Line> expected;
    int reportPages = 0;
    // A slip takes a page for every three lines; rows without a line take none.
    for (const auto& [lines, rows] : vouchers) {
        expected.insert(expected.end(), lines.begin(), lines.end());
        // A voucher without lines still adds one page through pagesOf's minimum.
        reportPages += pagesOf(static_cast<int>(lines.size()), 3);
    }
    EXPECT_EQ(sorted(printedLines(texts)), sorted(expected));
    // The half-page style puts two report pages on a sheet, so 5 report pages fill 3 sheets.
    EXPECT_EQ(form.QuickRep1->printer()->pageCount(), (reportPages + 1) / 2);  // two slips a sheet
    EXPECT_EQ(form.PageCounter(), reportPages);
    savePicture(*form.QuickRep1, QStringLiteral("slip-receipts.png"));
}

TEST_F(DemoCompany, ArrivalSlipsPrintAsOneVoucherOfFullPages)
{
    TfrmTARN52FmtF_1 form;
    ASSERT_EQ(open(form, kArrivalSql), 1);
    // The arrival layout has no group expression, so ungrouped reading must give exactly one
    // voucher.
    const auto vouchers = vouchersOf(*form.ClientDataSet1, false, "CD001");
    ASSERT_EQ(vouchers.size(), 1u);
    ASSERT_TRUE(form.QuickRep1->generate()) << form.QuickRep1->lastError().toStdString();
    const auto texts = PrintedTexts(*form.QuickRep1);

    EXPECT_EQ(sorted(printedLines(texts)), sorted(vouchers[0].first));
    // Counts rows rather than lines: 13 rows at 12 per page give 2 pages.
    const int pages = pagesOf(vouchers[0].second, 12);
    EXPECT_EQ(form.QuickRep1->printer()->pageCount(), pages);
    std::vector<std::string> labels, expectedLabels;
    // 642 is the left of lblPageNo in the arrival layout. The printed page numbers must read 1
    // through pages, in order.
    for (const PrintedText& t : TextsAtLeft(texts, 642))
        labels.push_back(t.text.toStdString());
    for (int p = 1; p <= pages; ++p)
        expectedLabels.push_back(std::to_string(p));
    EXPECT_EQ(labels, expectedLabels);
    savePicture(*form.QuickRep1, QStringLiteral("slip-arrivals.png"));
}

TEST_F(DemoCompany, OpeningTheDataAnswersOneZeroOrMinusOne)
{
    struct Case {
        const char* name;
        QString sql;
        int result;
        bool active;
    };
    const Case cases[] = {
        {"rows", kReceiptSql, 1, true},
        {"no rows", QString(kReceiptSql).replace(QStringLiteral("WHERE "), QStringLiteral("WHERE 1=0 AND ")), 0,
         false},
        {"a statement the server refuses", QStringLiteral("SELECT NOSUCH FROM $$NOSUCHTABLE"), -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmTarn52Fmt receipts;
        TfrmTARN52FmtF_1 arrivals;
        // Both layouts open through the shared TfrmVRFormat base and must answer alike.
        for (TfrmVRFormat* form : std::initializer_list<TfrmVRFormat*>{&receipts, &arrivals}) {
            EXPECT_EQ(open(*form, c.sql), c.result);
            EXPECT_EQ(form->ClientDataSet1->Active(), c.active);
        }
    }
    TfrmTarn52Fmt unbound;
    // This form never got owner settings or BindReportData, so it has no connection to open
    // through.
    EXPECT_EQ(unbound.OpenReportData(kReceiptSql), -1);  // no server connection
}
