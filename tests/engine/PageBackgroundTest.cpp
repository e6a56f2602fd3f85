#include <gtest/gtest.h>

#include <algorithm>

#include <QImage>
#include <QPainter>

#include "ReportFixture.h"

namespace {

// Fills the page it is given, so that a rendered sheet shows where it was drawn.
class FillBackground : public TPageBackground {
public:
    void draw(QPainter& painter, const QRectF& page) const override { painter.fillRect(page, Qt::blue); }
};

}  // namespace

// Every report page gets the drawing first, in its own rectangle: the whole sheet, or its
// upper or lower half in the half-page style; bands draw over it.
TEST(PageBackground, IsTheFirstItemOfEveryReportPage)
{
    for (const bool half : {false, true}) {
        SCOPED_TRACE(half ? "half page" : "full page");
        ReportFixture f;
        f.rep.setPageStyle(half ? TQuickRep::HalfPage : TQuickRep::NoPageStyle);
        auto background = std::make_shared<FillBackground>();
        f.rep.setPageBackground(background);
        auto* header = f.addBand<TQRGroup>(TQRBand::GroupHeader, "header", 20);
        header->setExpression("G");
        f.rep.setPageStartBand(header);
        ReportFixture::addMark(header, "head");
        f.addBand(TQRBand::Detail, "detail", 20);
        f.addRecords({"A", "B", "C"});
        ASSERT_TRUE(f.rep.generate()) << f.rep.lastError().toStdString();

        const int sheets = half ? 2 : 3;
        ASSERT_EQ(f.rep.printer()->pageCount(), sheets);
        for (int page = 1; page <= 3; ++page) {
            const int sheet = half ? (page + 1) / 2 : page;
            const double top = half && page % 2 == 0 ? 528 : 0;
            const auto& items = f.rep.printer()->pageContent(sheet)->items;
            const auto bg = std::find_if(items.begin(), items.end(), [&](const TPageItem& i) {
                return i.kind == TPageItem::Background && i.rect.top() == top;
            });
            ASSERT_NE(bg, items.end()) << "page " << page;
            EXPECT_EQ(bg->rect, QRectF(0, top, 816, half ? 528 : 1056));
            EXPECT_EQ(bg->graphic->drawing, background);
            const auto head = std::find_if(items.begin(), items.end(), [&](const TPageItem& i) {
                return i.text == "head" && i.rect.top() >= top;
            });
            EXPECT_LT(bg - items.begin(), head - items.begin()) << "page " << page;
        }
        // The last sheet of the half-page run holds page 3 alone: its lower half stays paper.
        const QImage last = f.rep.printer()->renderPage(sheets, 96);
        EXPECT_EQ(last.pixelColor(400, 100), QColor(Qt::blue));
        EXPECT_EQ(last.pixelColor(400, 900), half ? QColor(Qt::white) : QColor(Qt::blue));
    }
}

TEST(PageBackground, NoneByDefault)
{
    ReportFixture f;
    f.addBand(TQRBand::Detail, "detail", 20);
    f.addRecords({"A"});
    ASSERT_TRUE(f.rep.generate());
    for (const TPageItem& item : f.rep.printer()->pageContent(1)->items)
        EXPECT_NE(item.kind, TPageItem::Background);
    EXPECT_EQ(f.rep.printer()->renderPage(1, 96).pixelColor(400, 900), QColor(Qt::white));
}
