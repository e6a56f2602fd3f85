/*
 * Shows one page of a page store inside a scroll area. The preview follows the store's signals: a
 * newly generated page can bring the first page into view or redraw the one shown, a clear drops
 * the drawing, and the store's destruction detaches the preview. The page is drawn once into a
 * cached image at the current zoom and device pixel ratio; changing the page, the zoom or the
 * store throws the cache away, and each paint copies only the part of that image the event
 * exposes. Page numbers start at 1, and 0 means no page is shown.
 */
#include "engine/preview/QRPreview.h"

#include <algorithm>
#include <cmath>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include "engine/QRPrinter.h"

namespace {
// The gap lies on every side, so the scrolled content is the page plus twice the gap in each
// direction.
constexpr int kGap = 10;  // grey margin around the page, in screen pixels
}

TQRPreview::TQRPreview(QWidget* parent) : QAbstractScrollArea(parent)
{
    // The dark viewport shows around the white page.
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

void TQRPreview::setPrinter(TQRPrinter* store)
{
    // Drops every connection from the old store to this preview, including the destroyed handler.
    if (store_)
        disconnect(store_, nullptr, this, nullptr);
    store_ = store;
    if (store_) {
        connect(store_, &TQRPrinter::pageAvailable, this, &TQRPreview::onPageAdded);
        connect(store_, &TQRPrinter::cleared, this, &TQRPreview::onCleared);
        // Without this, the preview would keep a pointer to a store that no longer exists.
        connect(store_, &QObject::destroyed, this, [this] { setPrinter(nullptr); });
    }
    // Resetting to 0 first keeps setPageNumber(1) from returning early when page 1 was already
    // shown. With an empty store the target is 0 as well, so nothing is emitted and the explicit
    // invalidate below still clears the old drawing.
    page_ = 0;
    setPageNumber(1);
    invalidate();
}

int TQRPreview::pageCount() const
{
    return store_ ? store_->pageCount() : 0;
}

void TQRPreview::onPageAdded(int n)
{
    // The first page to arrive becomes the page shown.
    if (page_ == 0)
        setPageNumber(1);
    else if (n == page_)
        invalidate();  // the page shown was generated anew
    // The scroll ranges are worked out again from the store's paper size.
    updateScrollBars();
    Q_EMIT pageAvailable(n);
}

void TQRPreview::onCleared()
{
    // Keep the page number: a new run usually brings the same page back.
    invalidate();
}

void TQRPreview::setPageNumber(int n)
{
    const int count = pageCount();
    // With 5 pages, 9 becomes 5 and 0 becomes 1; with no pages the target is always 0.
    const int target = count == 0 ? 0 : std::clamp(n, 1, count);
    if (target == page_)
        return;
    page_ = target;
    // A page change scrolls back to the top left, and pageChanged is emitted only when the page
    // really changed.
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    invalidate();
    Q_EMIT pageChanged(page_);
}

void TQRPreview::setZoom(int percent)
{
    // Out-of-range zooms are clamped, and zoomChanged is emitted only when the zoom changes.
    const int z = std::clamp(percent, MinZoom, MaxZoom);
    if (z == zoom_)
        return;
    zoom_ = z;
    invalidate();
    Q_EMIT zoomChanged(zoom_);
}

QSizeF TQRPreview::pageSizeAtZoom(int zoom) const
{
    if (!store_)
        return {};
    // Treats the store's dots as 96 per inch, so 100% shows the paper at its real size on screen;
    // at 144 logical dpi the factor is 1.5.
    const double screenScale = logicalDpiX() / 96.0;
    return store_->paperSizeDots() * screenScale * zoom / 100.0;
}

void TQRPreview::zoomToFit()
{
    const QSizeF page = pageSizeAtZoom(100);
    if (page.isEmpty())
        return;
    const QSize area = maximumViewportSize() - QSize(2 * kGap, 2 * kGap);
    // Takes the smaller of the two ratios, rounded down. An 800 by 600 area and an 816 by 1056
    // page give min(0.98, 0.568), which becomes 56%.
    setZoom(int(std::floor(100.0 * std::min(area.width() / page.width(), area.height() / page.height()))));
}

void TQRPreview::zoomToWidth()
{
    const QSizeF page = pageSizeAtZoom(100);
    if (page.isEmpty())
        return;
    // A vertical scroll bar will be needed once the page is as wide as the area.
    const int area = maximumViewportSize().width() - 2 * kGap - verticalScrollBar()->sizeHint().width();
    // Rounding down keeps the page from ending one pixel wider than the area.
    setZoom(int(std::floor(100.0 * area / page.width())));
}

void TQRPreview::invalidate()
{
    // A null image makes the next paint draw the page again.
    cache_ = QImage();
    updateScrollBars();
    viewport()->update();
}

void TQRPreview::updateScrollBars()
{
    const QSize total = pageSizeAtZoom(zoom_).toSize() + QSize(2 * kGap, 2 * kGap);
    const QSize view = viewport()->size();
    // The range is whatever the content exceeds the viewport by, and 0 when the page fits.
    horizontalScrollBar()->setRange(0, std::max(0, total.width() - view.width()));
    verticalScrollBar()->setRange(0, std::max(0, total.height() - view.height()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setPageStep(view.height());
}

void TQRPreview::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void TQRPreview::paintEvent(QPaintEvent* event)
{
    // With no store or no page shown, only the dark background appears.
    if (!store_ || page_ == 0)
        return;
    const qreal ratio = devicePixelRatioF();
    const QSize size = pageSizeAtZoom(zoom_).toSize();
    if (cache_.isNull()) {
        // The image is sized in device pixels and tagged with the ratio, so the painter works in
        // logical pixels and text stays sharp on high-density screens.
        cache_ = QImage(size * ratio, QImage::Format_RGB32);
        cache_.setDevicePixelRatio(ratio);
        cache_.fill(Qt::white);
        QPainter pagePainter(&cache_);
        pagePainter.setRenderHint(QPainter::Antialiasing);
        pagePainter.setRenderHint(QPainter::TextAntialiasing);
        // Maps the store's dots onto the page's logical width; both axes use the same factor, so
        // the page keeps its proportions.
        const double scale = double(size.width()) / store_->paperSizeDots().width();
        pagePainter.scale(scale, scale);
        store_->paintPage(page_, pagePainter);
    }
    QPainter painter(viewport());
    // Scrolling moves the page's origin left and up, past the gap.
    const QPoint origin(kGap - horizontalScrollBar()->value(), kGap - verticalScrollBar()->value());
    const QRect target(origin, size);
    // Only the exposed part of the page is copied; the source rectangle is scaled by the ratio
    // because the cache is stored in device pixels.
    const QRect visible = target.intersected(event->rect());
    if (!visible.isEmpty())
        painter.drawImage(visible, cache_, QRectF(QPointF(visible.topLeft() - origin) * ratio,
                                                  QSizeF(visible.size()) * ratio));
}
