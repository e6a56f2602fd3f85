#pragma once

#include <QAbstractScrollArea>
#include <QImage>

class TQRPrinter;

// Shows the pages of a page store at a zoom in percent (100 = natural size on the screen).
// The shown page is drawn once per page and zoom through the store's paintPage and then only
// copied while scrolling, so large pages scroll smoothly.
class TQRPreview : public QAbstractScrollArea {
    Q_OBJECT
    Q_PROPERTY(int PageNumber READ pageNumber WRITE setPageNumber NOTIFY pageChanged)
    Q_PROPERTY(int Zoom READ zoom WRITE setZoom NOTIFY zoomChanged)

public:
    static constexpr int MinZoom = 5;
    static constexpr int MaxZoom = 800;

    explicit TQRPreview(QWidget* parent = nullptr);

    void setPrinter(TQRPrinter* store);
    TQRPrinter* printer() const { return store_; }
    int pageCount() const;

    int pageNumber() const { return page_; }
    // Goes to page n, kept within 1..page count (0 when there are no pages).
    void setPageNumber(int n);
    int zoom() const { return zoom_; }
    void setZoom(int percent);
    void zoomToFit();
    void zoomToWidth();

Q_SIGNALS:
    // A page became available in the attached store (pages arrive while a report generates).
    void pageAvailable(int pageNumber);
    void pageChanged(int pageNumber);
    void zoomChanged(int percent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onPageAdded(int n);
    void onCleared();
    QSizeF pageSizeAtZoom(int zoom) const;
    void updateScrollBars();
    void invalidate();

    TQRPrinter* store_ = nullptr;
    int page_ = 0;
    int zoom_ = 100;
    QImage cache_;
};
