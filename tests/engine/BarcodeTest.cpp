#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ReportFixture.h"
#include "engine/Barcode.h"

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

// A value the barcode cannot take is reported, and the text under the bars is the text the
// bars encode.
TEST(Barcode, EncodingProblemsAreReportedAndTheEncodedTextPrints)
{
    struct Case {
        const char* name;
        int type;
        const char* value;
        bool bars;
        const char* printed;
        const char* error;  // part of lastError(), empty for none
    };
    const Case cases[] = {
        {"valid EAN", 12, "4006381333931", true, "4006381333931", ""},
        {"EAN with 14 digits", 12, "40063813339310", false, "40063813339310", "bcdSlip: "},
        {"Code 128 drops a character it cannot encode", 0, "TJ退001", true, "TJ001", "bcdSlip: '退'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportFixture f;
        f.addRecord(c.value, "");
        auto* detail = f.addBand(TQRBand::Detail, "detail", 120);
        auto* barcode = new TVyQRDBBarcode(detail);
        barcode->setObjectName("bcdSlip");
        barcode->setBarcodeType(c.type);
        barcode->setDataField("G");
        barcode->setGeometry(0, 0, 200, 105);
        ASSERT_TRUE(f.rep.generate()) << f.rep.lastError().toStdString();
        const TPageContent* page = f.rep.printer()->pageContent(1);
        ASSERT_NE(page, nullptr);
        const bool hasBars = std::any_of(page->items.begin(), page->items.end(),
                                         [](const TPageItem& i) { return i.kind == TPageItem::Bars; });
        EXPECT_EQ(hasBars, c.bars);
        EXPECT_EQ(page->items.back().text, QString::fromUtf8(c.printed));
        if (*c.error)
            EXPECT_TRUE(f.rep.lastError().startsWith(QString::fromUtf8(c.error))) << f.rep.lastError().toStdString();
        else
            EXPECT_EQ(f.rep.lastError(), "");
    }
}
