/*
 * Tests TQRPreview over a TQRPrinter page store that the fixture owns. They cover how the page
 * number is clamped to the stored pages and the pageAvailable signal for each added page. They
 * also check fit and width zoom, worked out from the viewport size and the logical DPI, and the
 * limits on zoom. Finally they check that the viewport paints the stored page's pixels, and still
 * does after the store is cleared and filled again.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "engine/PageContent.h"
#include "engine/QRPrinter.h"
#include "engine/preview/QRPreview.h"

namespace {

// A letter-sized sheet, blank or covered all over in one colour.
TPageContent letterSheet()
{
    TPageContent sheet;
    // 816 x 1056 dots is 8.5 x 11 inches at 96 dots per inch, the scale the zoom test assumes when
    // it divides logical DPI by 96.
    sheet.widthDots = 816;
    sheet.heightDots = 1056;
    return sheet;
}

TPageContent filledSheet(Qt::GlobalColor colour)
{
    TPageContent sheet = letterSheet();
    // One shape covers the whole sheet, so any pixel inside the painted page takes the brush
    // colour.
    TPageItem box;
    box.kind = TPageItem::Shape;
    box.rect = QRectF(0, 0, 816, 1056);
    box.graphics().brush = QBrush(colour);
    // Without an outline, no pen colour can change the pixels along the edge of the page.
    box.graphics().pen = QPen(Qt::NoPen);
    sheet.items.push_back(box);
    return sheet;
}

struct PreviewFixture : ::testing::Test {
    TQRPrinter store;
    void addPages(int n)
    {
        for (int i = 0; i < n; ++i)
            store.addPage(letterSheet());
    }
    // The store in a small preview window at half size, on screen.
    void showAtHalfSize(TQRPreview& preview)
    {
        preview.resize(300, 300);
        // The printer is set before show(), so the first paint already finds the stored page.
        preview.setPrinter(&store);
        preview.setZoom(50);
        preview.show();
    }
};

}  // namespace

TEST_F(PreviewFixture, PageNumberStaysWithinTheStore)
{
    TQRPreview preview;
    preview.setPrinter(&store);
    EXPECT_EQ(preview.pageNumber(), 0);  // no pages yet
    addPages(3);
    EXPECT_EQ(preview.pageNumber(), 1);  // the first page shows as soon as it arrives
    struct Case {
        int asked, shown;
    };
    // A page inside the store stays as asked; 7 with three pages clamps to the last page; 0 and -4
    // clamp to page 1.
    for (const Case c : {Case{2, 2}, Case{7, 3}, Case{0, 1}, Case{-4, 1}}) {
        SCOPED_TRACE(c.asked);
        preview.setPageNumber(c.asked);
        EXPECT_EQ(preview.pageNumber(), c.shown);
    }
}

TEST_F(PreviewFixture, PageAvailableFollowsTheStore)
{
    TQRPreview preview;
    preview.setPrinter(&store);
    QSignalSpy spy(&preview, &TQRPreview::pageAvailable);
    addPages(2);
    ASSERT_EQ(spy.count(), 2);
    // The second emission carries 2, the count after the second page was added.
    EXPECT_EQ(spy.at(1).at(0).toInt(), 2);
}

TEST_F(PreviewFixture, ZoomToFitAndToWidth)
{
    addPages(1);
    TQRPreview preview;
    preview.resize(600, 500);
    preview.setPrinter(&store);
    preview.show();
    const QSize area = preview.maximumViewportSize();
    // This factor turns dots into screen pixels at 100% zoom, e.g. a 1056-dot page is 1056 pixels
    // tall at 96 DPI.
    const double screen = preview.logicalDpiX() / 96.0;

    preview.zoomToFit();
    // The whole page fits the height of the area, which is the tighter side for Letter here.
    const double fit = (area.height() - 20) / (1056 * screen);
    EXPECT_EQ(preview.zoom(), int(fit * 100));
    EXPECT_LE(1056 * screen * preview.zoom() / 100.0, area.height());

    preview.zoomToWidth();
    // Width is the looser side, so fitting the width gives a larger zoom than fitting the whole
    // page.
    EXPECT_GT(preview.zoom(), int(fit * 100));
    EXPECT_LE(816 * screen * preview.zoom() / 100.0, area.width());

    // Values out of range are clamped to the limits and are not refused.
    preview.setZoom(5000);
    EXPECT_EQ(preview.zoom(), TQRPreview::MaxZoom);
    preview.setZoom(0);
    EXPECT_EQ(preview.zoom(), TQRPreview::MinZoom);
}

TEST_F(PreviewFixture, ShowsThePageThroughThePageStore)
{
    store.addPage(filledSheet(Qt::black));
    TQRPreview preview;
    showAtHalfSize(preview);
    // The viewport is grabbed rather than the whole widget, so pixel coordinates are relative to
    // the page area.
    const QImage shot = preview.viewport()->grab().toImage();
    EXPECT_EQ(qGray(shot.pixel(50, 50)), 0);  // inside the black page, past the grey margin
}

TEST_F(PreviewFixture, ShowsTheNewPageAfterTheStoreIsFilledAgain)
{
    store.addPage(filledSheet(Qt::black));
    TQRPreview preview;
    showAtHalfSize(preview);
    EXPECT_EQ(qGray(preview.viewport()->grab().toImage().pixel(50, 50)), 0);
    // After the store is cleared and gets a new first page, the preview must reset to page 1 and
    // repaint from the new content.
    store.clear();
    store.addPage(filledSheet(Qt::white));
    EXPECT_EQ(preview.pageNumber(), 1);
    EXPECT_EQ(qGray(preview.viewport()->grab().toImage().pixel(50, 50)), 255);
}
