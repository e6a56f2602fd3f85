/*
 * Keeps the generated sheets as item lists in a vector addressed from page 1, and draws them out
 * in 96-dpi dots. page() records a QPicture, renderPage rasterises at a chosen dpi, and paintAll
 * drives any paint device sheet by sheet, which writePdf and printToFile use for files. Each
 * output scales its painter from 96 dpi to its target, then hands the sheet to drawPageContent
 * through paintItems. addPage and clear emit signals so listeners can follow a run, and file
 * output failures are kept in lastError_.
 */
#include "engine/QRPrinter.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include "engine/PageContent.h"
#include "engine/PageDescription.h"

TQRPrinter::TQRPrinter(QObject* parent) : QObject(parent) {}

void TQRPrinter::clear()
{
    pages_.clear();
    Q_EMIT cleared();
}

void TQRPrinter::addPage(TPageContent content)
{
    // The item list is not grown again once stored, so its spare capacity is dropped.
    content.items.shrink_to_fit();
    pages_.push_back(std::move(content));
    // Emitted after the push, so the count is the 1-based number of the page just added.
    Q_EMIT pageAvailable(pageCount());
}

const TPageContent* TQRPrinter::pageContent(int n) const
{
    if (n < 1 || n > pageCount())
        return nullptr;
    return &pages_[static_cast<std::size_t>(n - 1)];
}

QPicture TQRPrinter::page(int n) const
{
    QPicture picture;
    const TPageContent* content = pageContent(n);
    if (!content)
        return picture;
    QPainter painter(&picture);
    paintPage(n, painter);
    painter.end();
    // The bounds come from the sheet size rather than the drawn content, so playback keeps blank
    // margins and the full sheet.
    picture.setBoundingRect(QRect(0, 0, qRound(content->widthDots), qRound(content->heightDots)));
    return picture;
}

void TQRPrinter::setPaper(int widthTenths, int lengthTenths)
{
    paperWidth_ = widthTenths;
    paperLength_ = lengthTenths;
}

QSizeF TQRPrinter::paperSizeDots() const
{
    return QSizeF(TPageDescription::tenthsToDots(paperWidth_), TPageDescription::tenthsToDots(paperLength_));
}

double TQRPrinter::textHeight(const QFont& font, const QString& text) const
{
    // Measured with the font from fontAt96Dpi so the height is in the same dots the pages are laid
    // out in.
    return QFontMetricsF(fontAt96Dpi(font)).boundingRect(text).height();
}

bool TQRPrinter::paintPage(int n, QPainter& painter) const
{
    if (n < 1 || n > pageCount())
        return false;
    // The paper is filled before the items so devices such as pictures and printers show white
    // paper under them.
    painter.fillRect(QRectF(QPointF(0, 0), paperSizeDots()), Qt::white);
    paintItems(n, painter);
    return true;
}

void TQRPrinter::paintItems(int n, QPainter& painter) const
{
    drawPageContent(pages_[static_cast<std::size_t>(n - 1)], painter);
}

QImage TQRPrinter::renderPage(int n, int dpi) const
{
    if (n < 1 || n > pageCount() || dpi < 1)
        return QImage();
    // Example: with a paper of 816 × 1056 dots, 300 dpi gives scale 3.125 and a 2550 × 3300 image.
    const double scale = dpi / 96.0;
    const QSizeF size = paperSizeDots() * scale;
    QImage image(qRound(size.width()), qRound(size.height()), QImage::Format_RGB32);
    // Dots per inch over 0.0254 metre per inch gives dots per metre: 300 dpi becomes 11811.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);  // the whole image is the paper: no second fill in paintPage
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    paintItems(n, painter);
    return image;
}

QPageLayout TQRPrinter::pageLayout() const
{
    // Tenths of a millimetre to millimetres; a 2794 × 2159 paper is 279.4 × 215.9 mm, wider than
    // long, so it is described as a 215.9 × 279.4 size in landscape.
    const double w = paperWidth_ / 10.0, l = paperLength_ / 10.0;
    const bool landscape = w > l;
    const QPageSize size(landscape ? QSizeF(l, w) : QSizeF(w, l), QPageSize::Millimeter);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

bool TQRPrinter::paintAll(QPaintDevice& device, const std::function<bool()>& newPage, const QString& target)
{
    lastError_.clear();
    if (pages_.empty()) {
        // A device always starts with a page; an empty run must not come out as a blank sheet.
        lastError_ = QStringLiteral("No pages to print");
        return false;
    }
    QPainter painter;
    if (!painter.begin(&device)) {
        lastError_ = QStringLiteral("Cannot start printing on %1").arg(target);
        return false;
    }
    // Maps 96-dpi dots onto device units; a 1200-dpi device gets a factor of 12.5 on each axis.
    painter.scale(device.logicalDpiX() / 96.0, device.logicalDpiY() / 96.0);
    for (int n = 1; n <= pageCount(); ++n) {
        // The device holds its first page once begin succeeds, so only later pages advance it.
        if (n > 1)
            newPage();
        paintPage(n, painter);
    }
    return painter.end();
}

bool TQRPrinter::writePdf(const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageLayout(pageLayout());
    writer.setCreator(QStringLiteral("TARN52"));
    // The lambda holds writer by reference, which stays valid because paintAll finishes before
    // this scope ends.
    return paintAll(writer, [&writer] { return writer.newPage(); }, path);
}

bool TQRPrinter::printToFile(const QString& path, FileKind kind)
{
    if (kind == Pdf)
        return writePdf(path);
    // Qt writes no PostScript any more: write a PDF and convert it with poppler's pdftops.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));
    if (!writePdf(pdf))
        return false;
    QProcess convert;
    convert.start(QStringLiteral("pdftops"), {pdf, path});
    // waitForFinished also returns false when pdftops cannot be started, so a missing program
    // lands here as well.
    if (!convert.waitForFinished(60000) || convert.exitStatus() != QProcess::NormalExit
        || convert.exitCode() != 0) {
        lastError_ = QStringLiteral("PostScript conversion failed: %1")
                         .arg(convert.errorString() + QString::fromLocal8Bit(convert.readAllStandardError()));
        return false;
    }
    // Success is reported only when the converter actually left the output file.
    return QFile::exists(path);
}

void TQRPrinter::closePreview()
{
    // The flag is cleared before the signal so its listeners already see the preview as closed.
    showingPreview_ = false;
    Q_EMIT previewClosed();
}
