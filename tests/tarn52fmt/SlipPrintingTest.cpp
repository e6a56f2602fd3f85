// What the slip layouts print for rows of their statements: paging of the half-page receipt
// slip, the empty-detail rule, date fields and slip-number hyphens.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "SlipFixture.h"

#include "engine/Bands.h"
#include "engine/TextControls.h"
#include "engine/VyQRDBText.h"
#include "tarn52fmt/SlipDrawing.h"
#include "tarn52fmt/TARN52FmtF_1.h"
#include "tarn52fmt/Tarn52Fmt.h"

namespace {

const std::vector<std::string> kReceiptFields = {"TJ001", "TJ002", "TJ003", "TJ004", "TJ005", "TJ006", "TJ007",
                                                 "TI001", "TI004", "TI005", "TI006", "TI007", "TI008", "TI018",
                                                 "PURMA002"};

// The same columns from the arrival lines, in the same order.
const std::vector<std::string> kArrivalFields = {"TJ001", "TJ002", "TJ003", "TJ004", "TJ005", "TJ006", "TJ007",
                                                 "CD001", "CD004", "CD005", "CD006", "CD008", "CD007", "CC003",
                                                 "PURMA002"};

// A receipt row: supplier, return date, line (item code "P" + key + line), line key TI001.
std::vector<std::string> receiptRow(const std::string& supplier, const std::string& date, int line,
                                    const std::string& lineKey = "5901")
{
    const std::string seq = std::to_string(1000 + line).substr(1);
    return {supplier, "5901", "261201001", seq, date, "3", "尺寸超差",
            lineKey, "P" + supplier + "-" + std::to_string(line), "品名", "规格", "10", "PCS", "20261201", "供应商"};
}

// Vouchers of the given line counts: supplier S1, S2, ... all returned on one date.
std::vector<std::vector<std::string>> vouchers(const std::vector<int>& lines)
{
    std::vector<std::vector<std::string>> rows;
    for (std::size_t v = 0; v < lines.size(); ++v)
        for (int l = 1; l <= lines[v]; ++l)
            rows.push_back(receiptRow("S" + std::to_string(v + 1), "20261205", l));
    return rows;
}

template <class Form>
std::vector<PrintedText> run(Form& form, const std::vector<std::string>& fields,
                             const std::vector<std::vector<std::string>>& rows)
{
    LoadRows(*form.ClientDataSet1, fields, rows);
    form.BindReportData();
    EXPECT_TRUE(form.QuickRep1->generate()) << form.QuickRep1->lastError().toStdString();
    return PrintedTexts(*form.QuickRep1);
}

QStringList textsOf(const std::vector<PrintedText>& texts, int page = 0)
{
    QStringList out;
    for (const PrintedText& t : texts)
        if (page == 0 || t.page == page)
            out << t.text;
    return out;
}

// "page/pages" as each report page printed them.
std::vector<std::string> pageLabels(const std::vector<PrintedText>& texts, int pageNoLeft, int totalLeft)
{
    std::map<int, std::string> numbers, totals;
    for (const PrintedText& t : TextsAtLeft(texts, pageNoLeft))
        numbers[t.page] = t.text.toStdString();
    for (const PrintedText& t : TextsAtLeft(texts, totalLeft))
        totals[t.page] = t.text.toStdString();
    std::vector<std::string> labels;
    for (const auto& [page, number] : numbers)
        labels.push_back(number + "/" + totals[page]);
    return labels;
}

double topOf(const std::vector<PrintedText>& texts, int page, const QString& text)
{
    for (const PrintedText& t : texts)
        if (t.page == page && t.text == text)
            return t.rect.top();
    return -1;
}

}  // namespace

// The receipt slip prints half pages: three lines fit between header and sign-off band, so a
// voucher takes ceil(lines / 3) pages, numbered within the voucher, each line once and in
// order, the continued marker on every page but the last.
TEST(ReceiptSlipPaging, VouchersPageInThreesWithinAHalfPage)
{
    struct Case {
        const char* name;
        std::vector<int> lines;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"one line", {1}, {"1/1"}},
        {"a full page", {3}, {"1/1"}},
        {"one line more", {4}, {"1/2", "2/2"}},
        {"two full pages and one", {7}, {"1/3", "2/3", "3/3"}},
        {"vouchers restart their numbers", {2, 5, 3}, {"1/1", "1/2", "2/2", "1/1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmTarn52Fmt form;
        form.SetSignInEveryPage(true);
        const auto texts = run(form, kReceiptFields, vouchers(c.lines));
        EXPECT_EQ(pageLabels(texts, 661, 689), c.labels);

        QStringList expected, items;
        for (std::size_t v = 0; v < c.lines.size(); ++v)
            for (int l = 1; l <= c.lines[v]; ++l)
                expected << QStringLiteral("PS%1-%2").arg(v + 1).arg(l);
        for (const PrintedText& t : TextsAtLeft(texts, 48))
            if (t.text.startsWith('P'))
                items << t.text;
        EXPECT_EQ(items, expected);

        // The continued marker and the sign-off band stand at one place on every page.
        for (std::size_t p = 1; p <= c.labels.size(); ++p) {
            const bool last = c.labels[p - 1].front() == c.labels[p - 1].back();
            EXPECT_EQ(textsOf(texts, static_cast<int>(p)).contains(QStringLiteral("接下页...")), !last) << p;
            EXPECT_DOUBLE_EQ(topOf(texts, static_cast<int>(p), QStringLiteral("签核栏1")),
                             topOf(texts, 1, QStringLiteral("签核栏1")))
                << p;
        }
    }
}

// Line numbers run on across the pages of a voucher and restart with the next.
TEST(ReceiptSlipPaging, LineNumbersRunOnWithinTheVoucher)
{
    TfrmTarn52Fmt form;
    const auto texts = run(form, kReceiptFields, vouchers({4, 1}));
    QStringList seqs;
    for (const PrintedText& t : TextsAtLeft(texts, 5))
        if (t.text.size() == 4)
            seqs << t.text;
    EXPECT_EQ(seqs, (QStringList{"0001", "0002", "0003", "0004", "0001"}));
}

// A slip whose rows have no line key prints header and footer, no detail, and its sign-off
// band where a slip with lines has it; the blank-below marker moves up to the header.
template <class Form>
void expectEmptyDetailKeepsTheBlankArea(const std::vector<std::string>& fields)
{
    std::vector<std::string> empty = receiptRow("S2", "20261205", 1, "");
    empty[8] = "";  // no item either, as the outer join leaves it
    Form withLine, without;
    const auto a = run(withLine, fields, vouchers({1}));
    const auto b = run(without, fields, {empty});

    EXPECT_TRUE(textsOf(a).contains(QStringLiteral("PS1-1")));
    const QStringList emptySlip = textsOf(b);
    EXPECT_TRUE(emptySlip.contains(QStringLiteral("S2")));          // the header printed
    EXPECT_FALSE(emptySlip.contains(QStringLiteral("尺寸超差")));  // no detail line
    EXPECT_FALSE(emptySlip.contains(QStringLiteral("0001")));
    EXPECT_GT(topOf(b, 1, QStringLiteral("签核栏1")), 0);
    EXPECT_DOUBLE_EQ(topOf(b, 1, QStringLiteral("签核栏1")), topOf(a, 1, QStringLiteral("签核栏1")));
    EXPECT_DOUBLE_EQ(topOf(b, 1, QStringLiteral("以下空白//")),
                     topOf(a, 1, QStringLiteral("以下空白//")) - without.QRDetailBand->height());
}

TEST(SlipEmptyDetail, ReceiptSlipKeepsItsBlankArea)
{
    expectEmptyDetailKeepsTheBlankArea<TfrmTarn52Fmt>(kReceiptFields);
}

TEST(SlipEmptyDetail, ArrivalSlipKeepsItsBlankArea)
{
    expectEmptyDetailKeepsTheBlankArea<TfrmTARN52FmtF_1>(kArrivalFields);
}

// A slip without lines closes its own page: the next slip starts on a page with its header.
TEST(SlipEmptyDetail, NextSlipStartsItsOwnPage)
{
    TfrmTarn52Fmt form;
    std::vector<std::string> empty = receiptRow("S1", "20261205", 1, "");
    const auto texts = run(form, kReceiptFields, {empty, receiptRow("S2", "20261205", 1)});
    EXPECT_EQ(pageLabels(texts, 661, 689), (std::vector<std::string>{"1/1", "1/1"}));
    const QStringList first = textsOf(texts, 1), second = textsOf(texts, 2);
    EXPECT_TRUE(first.contains(QStringLiteral("S1")));
    EXPECT_TRUE(first.contains(QStringLiteral("以下空白//")));
    EXPECT_TRUE(second.contains(QStringLiteral("S2")));
    EXPECT_TRUE(second.contains(QStringLiteral("PS2-1")));
}

// The source slip prints as type-number-line: each hyphen shows only after a printed part.
// Dates print in the option form's date kind and separator; an empty date stays empty.
TEST(SlipFields, HyphensFollowTheSlipNumbersParts)
{
    struct Case {
        const char* number;
        const char* line;
        const char* printed;  // hyphen 1, hyphen 2
    };
    const Case cases[] = {{"261201001", "0001", "--"}, {"", "0001", " -"}, {"261201001", "", "- "}, {"", "", "  "}};
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto row = receiptRow("S" + std::to_string(i + 1), "20261205", 1);
        row[2] = cases[i].number;
        row[3] = cases[i].line;
        rows.push_back(row);
    }
    for (const bool arrival : {false, true}) {
        SCOPED_TRACE(arrival ? "arrivals" : "receipts");
        std::unique_ptr<TfrmVRFormat> form;
        if (arrival)
            form = std::make_unique<TfrmTARN52FmtF_1>();
        else
            form = std::make_unique<TfrmTarn52Fmt>();
        // The arrival layout has no group expression: a new page per row shows each alone.
        form->QRGroup->setExpression(QStringLiteral("ClientDataSet1.TJ001"));
        const auto texts = run(*form, arrival ? kArrivalFields : kReceiptFields, rows);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(i);
            QString hyphens;
            for (int left : {499, 581}) {
                QString shown = QStringLiteral(" ");
                for (const PrintedText& t : TextsAtLeft(texts, left))
                    if (t.page == static_cast<int>(i) + 1 && !t.text.isEmpty())
                        shown = t.text;
                hyphens += shown;
            }
            EXPECT_EQ(hyphens, QString::fromLatin1(cases[i].printed));
        }
    }
}

TEST(SlipFields, DatesPrintInTheOptionFormsDateKind)
{
    struct Case {
        int kind;
        const char* separator;
        const char* value;
        const char* printed;
    };
    const Case cases[] = {
        {1, "/", "20261205", "2026/12/05"},
        {3, "-", "20261205", "05-12-2026"},
        {1, "/", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.value);
        TfrmTarn52Fmt receipts;
        TfrmTARN52FmtF_1 arrivals;
        for (TfrmVRFormat* form : std::initializer_list<TfrmVRFormat*>{&receipts, &arrivals}) {
            TFormatOwnerSettings owner;
            owner.DateType = c.kind;
            owner.DateFormat = QString::fromLatin1(c.separator);
            form->SetOwnerSettings(owner);
            auto row = receiptRow("S1", c.value, 1);
            row[13] = c.value;  // the receipt or arrival date
            const bool arrival = form == &arrivals;
            const auto texts = run(*form, arrival ? kArrivalFields : kReceiptFields, {row});
            // The return date in the header (59) and the receipt or arrival date in the line
            // (472, below the source slip's type).
            QStringList dates;
            for (const PrintedText& t : TextsAtLeft(texts, 59))
                if (t.rect.top() > 100)
                    dates << t.text;
            for (const PrintedText& t : TextsAtLeft(texts, 472))
                if (t.text != QStringLiteral("5901") && t.text != QStringLiteral("尺寸超差"))
                    dates << t.text;
            EXPECT_EQ(dates, (QStringList{QString::fromLatin1(c.printed), QString::fromLatin1(c.printed)}));
        }
    }
}

// The receipt statement does not select the receipt date; the slip prints it empty and the
// run goes on.
TEST(SlipFields, AFieldTheStatementLacksPrintsEmpty)
{
    std::vector<std::string> fields = kReceiptFields;
    auto row = receiptRow("S1", "20261205", 1);
    const auto at = std::find(fields.begin(), fields.end(), std::string("TI018")) - fields.begin();
    fields.erase(fields.begin() + at);
    row.erase(row.begin() + at);
    TfrmTarn52Fmt form;
    const auto texts = run(form, fields, {row});
    EXPECT_TRUE(textsOf(texts).contains(QStringLiteral("PS1-1")));
    EXPECT_FALSE(textsOf(texts).contains(QStringLiteral("20261201")));
}

// A page full of lines stays inside the ruled table of the background drawing.
TEST(SlipDrawingOnThePage, AFullPageOfLinesStaysInsideTheRuling)
{
    struct Case {
        const char* name;
        bool arrival;
        int lines;
    };
    for (const Case& c : {Case{"receipts", false, 3}, Case{"arrivals", true, 12}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TfrmVRFormat> form;
        if (c.arrival)
            form = std::make_unique<TfrmTARN52FmtF_1>();
        else
            form = std::make_unique<TfrmTarn52Fmt>();
        const auto texts = run(*form, c.arrival ? kArrivalFields : kReceiptFields, vouchers({c.lines}));
        EXPECT_EQ(pageLabels(texts, form->lblPageNo->left(), form->lblTotalPage->left()),
                  (std::vector<std::string>{"1/1"}));
        const auto* drawing = dynamic_cast<const TSlipDrawing*>(form->QuickRep1->pageBackground().get());
        ASSERT_NE(drawing, nullptr);
        double tableBottom = 0;
        for (const QLineF& l : drawing->lines())
            tableBottom = std::max({tableBottom, l.y1(), l.y2()});
        double lastLineBottom = 0;
        for (const PrintedText& t : TextsAtLeft(texts, form->lblSeq->left()))
            lastLineBottom = std::max(lastLineBottom, t.rect.top() - form->lblSeq->top() + form->QRDetailBand->height());
        EXPECT_LE(lastLineBottom, tableBottom);
        EXPECT_GT(lastLineBottom, tableBottom - form->QRDetailBand->height());  // the table ends with them
    }
}
