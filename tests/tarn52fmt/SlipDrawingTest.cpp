#include "tarn52fmt/SlipDrawing.h"

#include <algorithm>
#include <cmath>

#include <QImage>
#include <QPainter>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const TSlipFrame ReceiptFrame{38, 38, 153, 47, 144, 3};
const TSlipFrame ArrivalFrame{38, 38, 154, 48, 528, 12};

QStringList textsOf(const TSlipDrawing& d)
{
    QStringList texts;
    for (const TDrawnText& t : d.texts())
        texts << t.text;
    return texts;
}

const TDrawnText* find(const TSlipDrawing& d, const QString& text)
{
    for (const TDrawnText& t : d.texts())
        if (t.text == text)
            return &t;
    return nullptr;
}

// Columns of the image that hold ink between two x values of the report page, on one line.
bool inkBetween(const QImage& image, double x1, double x2, const QRectF& line)
{
    for (int x = qCeil(x1); x < qFloor(x2); ++x)
        for (int y = qCeil(line.top()); y < qFloor(line.bottom()); ++y)
            if (qGray(image.pixel(x, y)) < 160)
                return true;
    return false;
}

}  // namespace

TEST(SlipDrawing, CarriesTheSlipsFixedTextsInReadingOrder)
{
    const QStringList header = {"制表日期", ":", "页次", ":    /", "委外供应商", ":", "退料日期", ":"};
    struct Case {
        const char* name;
        TSlipDrawing drawing;
        QStringList headings;
        int headerHeight;
    };
    const Case cases[] = {
        {"receipts", ReceiptSlipDrawing(ReceiptFrame),
         {"序号", "品号", "品名", "规格", "原进货量", "退回数量", "单位", "原委外进货单", "原进货日", "备注"}, 153},
        {"arrivals", ArrivalSlipDrawing(ArrivalFrame),
         {"序号", "品号", "品名", "规格", "原到货量", "退回数量", "单位", "原委外到货单", "原到货日", "备注"}, 154},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textsOf(c.drawing), header + c.headings);
        // Column headings sit in the header band, above the first line.
        const double firstLine = 38 + c.headerHeight;
        for (const QString& h : c.headings) {
            const TDrawnText* t = find(c.drawing, h);
            EXPECT_LE(t->rect.bottom(), firstLine) << h.toStdString();
            EXPECT_GT(t->rect.top(), 38 + 99) << h.toStdString();  // below the header fields
        }
        // No two texts share ink space.
        for (std::size_t i = 0; i < c.drawing.texts().size(); ++i)
            for (std::size_t j = i + 1; j < c.drawing.texts().size(); ++j)
                EXPECT_FALSE(c.drawing.texts()[i].rect.intersects(c.drawing.texts()[j].rect))
                    << c.drawing.texts()[i].text.toStdString() << " / " << c.drawing.texts()[j].text.toStdString();
    }
}

// The ruling closes the table below the footer's block or below the lines a page holds, which
// ever reaches further, and rules between lines fall on detail line boundaries.
TEST(SlipDrawing, RulesTheLineBlockOfTheLayout)
{
    for (const TSlipFrame& f : {ReceiptFrame, ArrivalFrame}) {
        SCOPED_TRACE(f.detailHeight);
        const TSlipDrawing d = f.detailHeight == 47 ? ReceiptSlipDrawing(f) : ArrivalSlipDrawing(f);
        double lowest = 0;
        for (const QLineF& l : d.lines()) {
            lowest = std::max({lowest, l.y1(), l.y2()});
            if (l.y1() == l.y2() && l.y1() > f.top + f.headerHeight) {
                const double below = l.y1() - f.top - f.headerHeight;
                const double lines = below / f.detailHeight;
                EXPECT_TRUE(std::abs(lines - std::round(lines)) < 1e-9 || std::abs(below - f.footerHeight) < 1e-9)
                    << below;
            }
        }
        EXPECT_DOUBLE_EQ(lowest, f.top + f.headerHeight + std::max(f.footerHeight, f.lines * f.detailHeight));
    }
}

// Drawn on a page, the page-number colon leads the page number and the slash stands between
// the page number and the total, leaving both fields' places blank.
TEST(SlipDrawing, PageNumberPunctuationLeavesTheNumbersRoom)
{
    struct Case {
        TSlipDrawing drawing;
        int pageNoLeft, pageNoWidth, totalLeft;
    };
    const Case cases[] = {{ReceiptSlipDrawing(ReceiptFrame), 661, 18, 689},
                          {ArrivalSlipDrawing(ArrivalFrame), 642, 31, 684}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageNoLeft);
        QImage page(816, 1056, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        c.drawing.draw(painter, QRectF(0, 0, 816, 1056));
        painter.end();
        const QRectF line = find(c.drawing, ":    /")->rect;
        const double x0 = 38;
        EXPECT_TRUE(inkBetween(page, x0 + c.pageNoLeft - 10, x0 + c.pageNoLeft, line));
        EXPECT_FALSE(inkBetween(page, x0 + c.pageNoLeft, x0 + c.pageNoLeft + c.pageNoWidth, line));
        EXPECT_TRUE(inkBetween(page, x0 + c.pageNoLeft + c.pageNoWidth, x0 + c.totalLeft, line));
        EXPECT_FALSE(inkBetween(page, x0 + c.totalLeft, x0 + c.totalLeft + 17, line));
    }
}
