#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPicture>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ReportFixture.h"
#include "engine/PageContent.h"

namespace {

// A sheet with each kind of item: text (Latin and CJK, wrapped), a shape, bars and an image.
TPageContent sampleSheet(const QString& caption = QStringLiteral("委外验退件退回单 Return slip 0042 with a wrapped second line"))
{
    TPageContent sheet;
    sheet.widthDots = 816;
    sheet.heightDots = 1056;
    TPageItem text;
    text.rect = QRectF(40, 40, 300, 60);
    text.text = caption;
    text.font = QFont(QStringLiteral("宋体"), 12);
    text.wordWrap = true;
    sheet.items.push_back(text);
    TPageItem shape;
    shape.kind = TPageItem::Shape;
    shape.rect = QRectF(40, 120, 400, 80);
    shape.graphics().pen = QPen(Qt::black, 2);
    sheet.items.push_back(shape);
    TPageItem bars;
    bars.kind = TPageItem::Bars;
    for (int i = 0; i < 20; ++i)
        bars.graphics().bars.emplace_back(60 + i * 6, 220, i % 3 + 1, 50);
    sheet.items.push_back(bars);
    TPageItem image;
    image.kind = TPageItem::Image;
    image.graphics().image = QImage(32, 32, QImage::Format_RGB32);
    image.graphics().image.fill(Qt::blue);
    image.rect = QRectF(500, 40, 64, 64);
    image.graphics().stretchImage = true;
    sheet.items.push_back(image);
    return sheet;
}

// A white image of the given size that says it has dpi dots per inch.
QImage whiteImage(QSize size, int dpi)
{
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    return image;
}

// The sheet painted straight onto an image, as the reference the stored pages are held to.
QImage directPaint(const TPageContent& sheet, int dpi)
{
    const double scale = dpi / 96.0;
    const QSize size(qRound(sheet.widthDots * scale), qRound(sheet.heightDots * scale));
    QImage image = whiteImage(size, dpi);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    drawPageContent(sheet, painter);
    return image;
}

// Share of pixels whose colour differs by more than a small anti-aliasing tolerance.
double differingShare(const QImage& a, const QImage& b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 48)
                ++differing;
        }
    return double(differing) / (a.width() * a.height());
}

QImage quarter(const QImage& img)
{
    return img.scaled(img.width() / 4, img.height() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

int inkPixels(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qGray(img.pixel(x, y)) < 128;
    return n;
}

}  // namespace

TEST(PageStore, StoredPageMatchesADirectPaintAtTwoResolutions)
{
    TQRPrinter store;
    const TPageContent sheet = sampleSheet();
    store.addPage(sheet);
    ASSERT_EQ(store.pageCount(), 1);
    for (const int dpi : {96, 192}) {
        SCOPED_TRACE(dpi);
        const QImage stored = store.renderPage(1, dpi);
        const QImage direct = directPaint(sheet, dpi);
        ASSERT_EQ(stored.size(), direct.size());
        EXPECT_EQ(stored.width(), qRound(816 * dpi / 96.0));
        EXPECT_GT(inkPixels(direct), 1000);  // the comparison is not between blank pages
        EXPECT_EQ(differingShare(stored, direct), 0.0);
    }
    // Text keeps its size across resolutions: twice the dpi, about four times the ink.
    const double ratio = double(inkPixels(store.renderPage(1, 192))) / inkPixels(store.renderPage(1, 96));
    EXPECT_NEAR(ratio, 4.0, 0.8);
}

TEST(PageStore, PagePictureKeepsThePageAtTwoResolutions)
{
    TQRPrinter store;
    const TPageContent sheet = sampleSheet(QStringLiteral("Return slip 0042 with a wrapped second line"));
    store.addPage(sheet);
    const QPicture picture = store.page(1);
    EXPECT_EQ(picture.boundingRect(), QRect(0, 0, 816, 1056));
    for (const int dpi : {96, 192}) {
        SCOPED_TRACE(dpi);
        const QImage direct = directPaint(sheet, dpi);
        QImage played = whiteImage(direct.size(), dpi);
        QPainter painter(&played);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.drawPicture(0, 0, picture);  // a picture scales itself to the device's dpi
        painter.end();
        // Playback places glyphs through its own text path; compare at a quarter of the size
        // so that sub-pixel glyph offsets do not count, while any shift or scale does.
        EXPECT_LT(differingShare(quarter(played), quarter(direct)), 0.004);
        EXPECT_NEAR(double(inkPixels(played)) / inkPixels(direct), 1.0, 0.05);
    }
}

TEST(PageStore, PagesOutOfRangeAreEmpty)
{
    TQRPrinter store;
    store.addPage(sampleSheet());
    QImage target(10, 10, QImage::Format_RGB32);
    QPainter painter(&target);
    for (const int n : {0, 2, -1}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(store.page(n).isNull());
        EXPECT_TRUE(store.renderPage(n, 96).isNull());
        EXPECT_FALSE(store.paintPage(n, painter));
    }
}

TEST(PageStore, PrintsGeneratedPagesToPdfAndPostScriptFiles)
{
    struct Case {
        int orientation;
        int pages;
        const char* size;
    };
    // Landscape Letter holds 8 lines of 100 dots, portrait 10.
    const Case cases[] = {{TQuickRep::Portrait, 3, "612 x 792 pts"}, {TQuickRep::Landscape, 4, "792 x 612 pts"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        ReportFixture f;
        f.addRecords(std::vector<std::string>(25, "A"));
        auto* detail = f.addBand(TQRBand::Detail, "detail", 100);
        auto* text = new TQRDBText(detail);
        text->setDataField("NAME");
        text->setGeometry(10, 10, 300, 30);
        f.rep.setOrientation(c.orientation);
        ASSERT_TRUE(f.rep.generate());
        TQRPrinter& store = *f.rep.printer();
        ASSERT_EQ(store.pageCount(), c.pages);

        QTemporaryDir dir;
        const QString pdf = dir.filePath("slips.pdf");
        ASSERT_TRUE(store.printToFile(pdf, TQRPrinter::Pdf)) << store.lastError().toStdString();
        QProcess check;
        check.start("qpdf", {"--check", pdf});
        ASSERT_TRUE(check.waitForFinished(30000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
        EXPECT_TRUE(QString::fromUtf8(check.readAllStandardOutput()).contains("No syntax or stream encoding errors"));
        QProcess info;
        info.start("pdfinfo", {pdf});
        ASSERT_TRUE(info.waitForFinished(30000));
        const QString pdfInfo = QString::fromUtf8(info.readAllStandardOutput());
        EXPECT_TRUE(pdfInfo.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(c.pages)))) << pdfInfo.toStdString();
        EXPECT_TRUE(pdfInfo.contains(c.size)) << pdfInfo.toStdString();

        const QString ps = dir.filePath("slips.ps");
        ASSERT_TRUE(store.printToFile(ps, TQRPrinter::PostScript)) << store.lastError().toStdString();
        QFile psFile(ps);
        ASSERT_TRUE(psFile.open(QIODevice::ReadOnly));
        EXPECT_TRUE(psFile.read(4) == "%!PS");
    }
}

TEST(PageStore, FailuresToPrintAreReported)
{
    QTemporaryDir dir;
    TQRPrinter empty;
    const QString none = dir.filePath("none.pdf");
    EXPECT_FALSE(empty.printToFile(none, TQRPrinter::Pdf));
    EXPECT_EQ(empty.lastError(), "No pages to print");
    EXPECT_FALSE(QFile::exists(none));

    TQRPrinter store;
    store.addPage(sampleSheet());
    EXPECT_FALSE(store.printToFile("/nonexistent-folder/x.pdf", TQRPrinter::Pdf));
    EXPECT_TRUE(store.lastError().startsWith("Cannot start printing")) << store.lastError().toStdString();
}

TEST(PageStore, PrintingWithoutAPrinterWritesTheFallbackPdf)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed; nothing to fall back from";
    TQRPrinter store;
    store.addPage(sampleSheet());
    store.setPrinterIndex(3);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("fallback.pdf");
    ASSERT_TRUE(store.printToPrinter(pdf)) << store.lastError().toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
}
