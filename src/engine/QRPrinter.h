#pragma once

#include <functional>
#include <vector>

#include <QObject>
#include <QPicture>
#include <QSizeF>
#include <QString>

#include "engine/PageContent.h"

class QPageLayout;
class QPaintDevice;
class QPainter;
class QFont;

// The page store: generated sheets in 96-dpi dots, and their output to PDF or PostScript
// files, pictures and images (printers: TQRPrintJob, in the print target). Every output draws
// through paintPage.
// Sheets are kept as their placed items rather than as recorded pictures: picture playback
// misplaces text runs that fall back to another font (Chinese text in a Latin font), and the
// items draw faster. page(n) records the picture on demand.
class TQRPrinter : public QObject {
    Q_OBJECT
    Q_PROPERTY(int PrinterIndex READ printerIndex WRITE setPrinterIndex)
    Q_PROPERTY(bool ShowingPreview READ showingPreview WRITE setShowingPreview)

public:
    enum FileKind { Pdf, PostScript };

    explicit TQRPrinter(QObject* parent = nullptr);

    void clear();
    void addPage(TPageContent content);
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // Page n (1-based) as a picture; an empty picture when n is out of range.
    QPicture page(int n) const;
    // The placed items of page n; null when n is out of range.
    const TPageContent* pageContent(int n) const;

    // Paper of the stored pages in tenths of a millimetre, and in 96-dpi dots.
    void setPaper(int widthTenths, int lengthTenths);
    int paperWidth() const { return paperWidth_; }
    int paperLength() const { return paperLength_; }
    QSizeF paperSizeDots() const;
    // The paper as a device page: its size, the orientation it implies, no margins.
    QPageLayout pageLayout() const;
    // Canvas metrics: the store draws at 96 dpi, so its scale factors are 1.
    double xFactor() const { return 1.0; }
    double yFactor() const { return 1.0; }
    double textHeight(const QFont& font, const QString& text) const;

    // Draws page n with 1 painter unit = 1/96 inch (the caller scales to its device), on white
    // paper. Returns false when the page does not exist.
    bool paintPage(int n, QPainter& painter) const;
    // Page n drawn at dpi dots per inch; a null image when the page does not exist.
    QImage renderPage(int n, int dpi) const;

    // Draws every stored page on a device whose page layout is already set, one device page
    // each, with newPage advancing it. Returns false with lastError() when nothing can be drawn.
    bool paintAll(QPaintDevice& device, const std::function<bool()>& newPage, const QString& target);

    // Printer index: position in the system's printer list, -1 for the default printer.
    int printerIndex() const { return printerIndex_; }
    void setPrinterIndex(int i) { printerIndex_ = i; }
    bool printToFile(const QString& path, FileKind kind);
    QString lastError() const { return lastError_; }

    bool showingPreview() const { return showingPreview_; }
    void setShowingPreview(bool v) { showingPreview_ = v; }
    void closePreview();

Q_SIGNALS:
    void pageAvailable(int pageNumber);
    // All pages were dropped (a new run starts).
    void cleared();
    void previewClosed();

private:
    bool writePdf(const QString& path);
    void paintItems(int n, QPainter& painter) const;

    std::vector<TPageContent> pages_;
    int paperWidth_ = 2159;
    int paperLength_ = 2794;
    int printerIndex_ = -1;
    bool showingPreview_ = false;
    QString lastError_;
};
