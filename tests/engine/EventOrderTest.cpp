#include <gtest/gtest.h>

#include "ReportFixture.h"
#include "engine/Barcode.h"

#include <cmath>

TEST(EventOrder, FollowsThePrintRunOnTheCallingThread)
{
    ReportFixture f;
    f.addRecords({"A", "A"});
    std::vector<std::string> log;
    auto hookBand = [&](TQRBand* band) {
        band->beforePrint = [&](TQRBand* b, bool&) { log.push_back("before " + b->hint().toStdString()); };
        band->afterPrint = [&](TQRBand* b, bool ok, int stretch) {
            log.push_back("after " + b->hint().toStdString() + (ok ? " printed " : " vetoed ")
                          + std::to_string(stretch));
        };
    };
    auto* title = new TQRBand(TQRBand::Title, &f.rep);
    title->setHint("title");
    auto* detail = new TQRBand(TQRBand::Detail, &f.rep);
    detail->setHint("detail");
    hookBand(title);
    hookBand(detail);
    auto* caption = new TQRLabel(title);
    caption->setCaption("Slip");
    caption->onPrint = [&](TQRPrintable*, QString& text) { log.push_back("print " + text.toStdString()); };
    auto* hidden = new TQRLabel(title);
    hidden->setEnabled(false);
    hidden->onPrint = [&](TQRPrintable*, QString&) { log.push_back("disabled control printed"); };
    auto* name = new TQRDBText(detail);
    name->setDataField("NAME");
    name->onPrint = [&](TQRPrintable*, QString& text) { log.push_back("print " + text.toStdString()); };

    f.rep.onBeforePrint = [&](TQuickRep*, bool&) { log.push_back("report before"); };
    f.rep.onStartPage = [&](TQuickRep* r) { log.push_back("start page " + std::to_string(r->pageNumber())); };
    f.rep.onPreview = [&](TQuickRep*, TQRPrinter* store) {
        log.push_back("preview " + std::to_string(store->pageCount()));
    };

    ASSERT_TRUE(f.rep.preview());
    const std::vector<std::string> expected = {
        "report before", "start page 1",
        "before title",  "print Slip",   "after title printed 0",
        "before detail", "print line 1", "after detail printed 0",
        "before detail", "print line 2", "after detail printed 0",
        "preview 1"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(f.rep.printer()->showingPreview());
}

TEST(EventOrder, BeforePrintCanCancelTheRun)
{
    ReportFixture f;
    f.addRecords({"A"});
    f.addBand(TQRBand::Detail, "detail", 20);
    bool previewed = false;
    f.rep.onBeforePrint = [](TQuickRep*, bool& go) { go = false; };
    f.rep.onPreview = [&](TQuickRep*, TQRPrinter*) { previewed = true; };
    EXPECT_FALSE(f.rep.preview());
    EXPECT_EQ(f.rep.lastError(), "Report cancelled");
    EXPECT_FALSE(previewed);
    EXPECT_TRUE(f.printed.empty());
}

TEST(EventOrder, UnknownFieldOrDataSetFailsTheRunWithItsName)
{
    struct Case {
        const char* dataSet;
        const char* field;
        const char* error;
    };
    const Case cases[] = {
        {"", "MISSING", "Field 'MISSING' not found in ClientDataSet1"},
        {"ClientDataSet9", "NAME", "txtName: no dataset 'ClientDataSet9'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        ReportFixture f;
        f.addRecords({"A"});
        auto* detail = f.addBand(TQRBand::Detail, "detail", 20);
        auto* text = new TQRDBText(detail);
        text->setObjectName("txtName");
        text->setDataSetName(c.dataSet);
        text->setDataField(c.field);
        EXPECT_FALSE(f.rep.generate());
        EXPECT_EQ(f.rep.lastError(), c.error);
        EXPECT_EQ(f.rep.printer()->pageCount(), 0);
    }
}

TEST(Barcode, InvalidCharactersGoThroughTheHook)
{
    struct Case {
        int type;
        const char* text;
        const char* replacement;
        const char* expected;
    };
    const Case cases[] = {
        {7, "12A4", "00", "12004"},
        {12, "40-12345", "0", "40012345"},
        {1, "ab-1", " ", "  -1"},
        {0, "S\xc3\xa9-1", " ", "S -1"},  // Code 128 here takes printable ASCII only
        {30, "委外 1", "?", "委外 1"},     // QR Code takes any text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TVyQRDBBarcode barcode;
        barcode.setBarcodeType(c.type);
        barcode.onInvalidChar = [&](TVyQRDBBarcode*, QString& r) { r = QString::fromUtf8(c.replacement); };
        EXPECT_EQ(barcode.encodableText(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected));
    }
}

TEST(Barcode, PrintsBarsAndTextForTheRecord)
{
    ReportFixture f;
    f.addRecords({"A0042"});
    auto* detail = f.addBand(TQRBand::Detail, "detail", 120);
    auto* barcode = new TVyQRDBBarcode(detail);
    barcode->setDataField("G");
    barcode->setGeometry(0, 0, 200, 105);
    barcode->setAutoWidth(true);
    ASSERT_TRUE(f.rep.generate()) << f.rep.lastError().toStdString();
    const TPageContent* page = f.rep.printer()->pageContent(1);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->items.size(), 2u);
    const TPageItem& bars = page->items[0];
    EXPECT_EQ(bars.kind, TPageItem::Bars);
    ASSERT_TRUE(bars.graphic);
    EXPECT_GT(bars.graphic->bars.size(), 10u);
    const TPageItem& text = page->items[1];
    EXPECT_EQ(text.text, "A0042");
    EXPECT_LE(bars.rect.bottom(), text.rect.top() + 0.01);  // text position 5: below the bars
    // With automatic width the bars keep whole-dot modules.
    for (const QRectF& b : bars.graphic->bars)
        EXPECT_NEAR(b.width(), std::round(b.width()), 1e-6);
}
