/*
 * Turns one stored report page into a picture file. PagePictureInputOf gathers paper, margins and
 * page style from the report. PagePictureGeometry turns these into pixel sizes and offsets and
 * maps the picture number to a stored sheet. RenderPageImage paints that sheet into a white 16-bit
 * image, and writePicture writes it by kind: BMP through WriteBitmap16, PDF through the PDF
 * library, JPG or GIF through the external picture library. RenderPagePicture chains these steps
 * and turns any failure into false.
 */
#include "preview/PagePicture.h"

#include "engine/QRPrinter.h"
#include "engine/QuickRep.h"
#include "layout/PictureLibrary.h"
#include "layout/libPDF.h"

#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <exception>

namespace vyk {

namespace {

// Converts tenths of a millimetre to dots at 254 tenths per inch: 2159 at 96 dpi is 8.5 inches,
// 816 dots.
int dots(double tenths, int resolution)
{
    return int(std::lround(tenths / 254.0 * resolution));
}

template <class T>
void putLittleEndian(QByteArray& out, T value)
{
    // The bytes go out least significant first whatever the host order.
    const T le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), sizeof(T));
}

bool writePdf(const QImage& picture, const QString& fileName)
{
    TPrintPDF pdf;
    pdf.SetCompress(true);
    // The PDF page takes the picture's pixel size, so the bitmap drawn at the origin fills it
    // exactly.
    pdf.SetPageWidth(picture.width());
    pdf.SetPageHeight(picture.height());
    pdf.SetFileName(fileName);
    pdf.BeginDoc();
    pdf.DrawBitmap(0, 0, picture);
    pdf.EndDoc();
    return true;
}

bool writePicture(const QImage& picture, const TPagePictureSettings& settings, const QString& path,
                  int kind)
{
    switch (kind) {
    case pkBmp:
        return WriteBitmap16(picture, path + QStringLiteral(".bmp"));
    case pkPdf:
        return writePdf(picture, path + QStringLiteral(".pdf"));
    case pkJpg:
    case pkGif:
        // The library gets the path without an extension, and an empty result string counts as
        // failure.
        return !WritePictureThroughLibrary(PictureLibraryPath(settings.clientRoot), picture, kind,
                                           path)
                    .isEmpty();
    default:
        // This covers pkReportPdf too, which is not a page picture.
        return false;
    }
}

}  // namespace

TPagePictureGeometry PagePictureGeometry(const TPagePictureInput& input, int n)
{
    TPagePictureGeometry g;
    g.resolution = input.resolution < 1 ? 96 : input.resolution;
    const int r = g.resolution;
    // The picture keeps the full sheet width even when the left margin is dropped, leaving a white
    // strip of the margin's width on the right.
    g.offsetX = input.keepLeftMargin ? 0 : dots(input.leftMarginTenths, r);
    const int y = input.keepTopMargin ? 0 : dots(input.topMarginTenths, r);
    g.sheet = QSize(dots(input.paperWidthTenths, r), dots(input.paperLengthTenths, r));
    const int h = g.sheet.height();
    if (!input.halfPage) {
        g.storedPage = n;
        // The whole sheet's height: dropping the top margin leaves white paper at the bottom.
        g.picture = g.sheet;
        g.shiftY = y;
    } else if (n % 2 != 0) {
        // Upper half of the sheet.
        g.storedPage = (n + 1) / 2;
        // Example: a sheet 1056 dots high at 96 dpi with a 100-tenth top margin (38 dots) makes
        // picture 3 from stored sheet 2, 528 - 38 = 490 dots high, shifted up 38.
        g.picture = QSize(g.sheet.width(), h / 2 - y);
        g.shiftY = y;
    } else {
        // Lower half: it starts at the middle of the sheet, the top margin is not dropped.
        g.storedPage = (n + 1) / 2;
        // Picture 4 also reads stored sheet 2, since (4 + 1) / 2 is 2 in integer division, and
        // covers 528 dots from the middle down.
        g.picture = QSize(g.sheet.width(), h / 2);
        g.shiftY = h / 2;
    }
    return g;
}

TPagePictureInput PagePictureInputOf(const TQuickRep& report, int resolution, bool keepLeftMargin,
                                     bool keepTopMargin)
{
    TPagePictureInput input;
    input.resolution = resolution;
    input.keepLeftMargin = keepLeftMargin;
    input.keepTopMargin = keepTopMargin;
    input.halfPage = report.pageStyle() == TQuickRep::HalfPage;
    input.paperWidthTenths = report.printer()->paperWidth();
    input.paperLengthTenths = report.printer()->paperLength();
    input.leftMarginTenths = report.page().stored(TPageDescription::LeftMargin);
    input.topMarginTenths = report.page().stored(TPageDescription::TopMargin);
    return input;
}

QImage RenderPageImage(const TQuickRep& report, const TPagePictureInput& input, int n)
{
    const TPagePictureGeometry g = PagePictureGeometry(input, n);
    const TQRPrinter& store = *report.printer();
    // An empty size, as when a dropped top margin reaches half the sheet height on an upper half,
    // also gives a null image.
    if (g.storedPage < 1 || g.storedPage > store.pageCount() || g.picture.isEmpty())
        return QImage();
    // Drawn at 32 bits, Qt's native raster format, and reduced to 16 bits once: drawing
    // straight into a 16-bit image converts every blended span and takes twice as long.
    QImage canvas(g.picture, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QSizeF paper = store.paperSizeDots();
        painter.translate(-g.offsetX, -g.shiftY);
        // The scale applies before the translation: the store's paper dots become sheet pixels,
        // which are then moved up and left by the offsets.
        painter.scale(g.sheet.width() / paper.width(), g.sheet.height() / paper.height());
        store.paintPage(g.storedPage, painter);
    }
    QImage picture = canvas.convertToFormat(QImage::Format_RGB16);
    // At 96 dpi this is lround(3779.53) = 3780 dots per metre.
    const int dotsPerMeter = int(std::lround(g.resolution / 0.0254));
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);
    return picture;
}

bool WriteBitmap16(const QImage& picture, const QString& fileName)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB16);
    // Rows are padded to four bytes: a width of 3 needs 6 bytes and is stored in 8.
    const quint32 stride = (quint32(image.width()) * 2 + 3) & ~3u;
    // The file header, the info header and the three 32-bit colour masks.
    const quint32 headers = 14 + 40 + 12;
    const quint32 pixels = stride * quint32(image.height());
    QByteArray out;
    out.reserve(int(headers + pixels));
    out.append("BM", 2);
    putLittleEndian<quint32>(out, headers + pixels);
    putLittleEndian<quint32>(out, 0);
    putLittleEndian<quint32>(out, headers);
    putLittleEndian<quint32>(out, 40);
    putLittleEndian<qint32>(out, image.width());
    putLittleEndian<qint32>(out, image.height());  // positive: rows bottom to top
    putLittleEndian<quint16>(out, 1);
    putLittleEndian<quint16>(out, 16);
    putLittleEndian<quint32>(out, 3);  // bit fields: the 5-6-5 masks follow the header
    putLittleEndian<quint32>(out, pixels);
    putLittleEndian<qint32>(out, image.dotsPerMeterX());
    putLittleEndian<qint32>(out, image.dotsPerMeterY());
    putLittleEndian<quint32>(out, 0);
    putLittleEndian<quint32>(out, 0);
    for (const quint32 mask : {0xF800u, 0x07E0u, 0x001Fu})
        putLittleEndian<quint32>(out, mask);
    // Adds the pixel area, which the loop below fills row by row, filler bytes included.
    out.resize(qsizetype(headers + pixels));
    char* target = out.data() + headers;
    // The last scanline goes first, matching the positive height.
    for (int row = image.height() - 1; row >= 0; --row, target += stride) {
        // Rows end on four-byte boundaries; the filler bytes stay zero.
        qToLittleEndian<quint16>(image.constScanLine(row), image.width(), target);
        std::memset(target + image.width() * 2, 0, stride - quint32(image.width()) * 2);
    }
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves the target untouched.
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size() && file.commit();
}

bool RenderPagePicture(const TQuickRep& report, const TPagePictureSettings& settings,
                       const QString& path, int kind, int n)
{
    // Only std::exception is caught; any other exception reaches the caller.
    try {
        const QImage picture = RenderPageImage(
            report,
            PagePictureInputOf(report, settings.resolution, settings.keepLeftMargin, settings.keepTopMargin),
            n);
        return !picture.isNull() && writePicture(picture, settings, path, kind);
    } catch (const std::exception&) {
        // A picture that cannot be written is a failed export; the caller carries on.
        return false;
    }
}

}  // namespace vyk
