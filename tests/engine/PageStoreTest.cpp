/*
 * Tests TQRPrinter, the page store that keeps generated sheets as lists of page items and plays
 * them back as images, QPicture pages, painter output and PDF or PostScript files. Helpers build a
 * sheet with every item kind and a reference image painted directly with drawPageContent. Stored
 * pages are held to that reference at 96 and 192 dpi, with a tolerance for anti-aliasing. Page
 * numbers start at 1, and numbers out of range give null or false results. The file-printing tests
 * run the external qpdf and pdfinfo tools, and the print-support test reads /proc/self/maps.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPicture>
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
    // Sheets are measured in dots at 96 per inch, so 816 by 1056 is 8.5 by 11 inches.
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
    // The 32-pixel image is stretched over a 64-dot square.
    image.graphics().stretchImage = true;
    sheet.items.push_back(image);
    return sheet;
}

// A white image of the given size that says it has dpi dots per inch.
QImage whiteImage(QSize size, int dpi)
{
    QImage image(size, QImage::Format_RGB32);
    // Dots per metre is dpi divided by 0.0254, so 96 dpi gives 3780. A painter on the image takes
    // its logical dpi from this value, which is what scales fonts and played-back pictures.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    return image;
}

// The sheet painted straight onto an image, as the reference the stored pages are held to.
QImage directPaint(const TPageContent& sheet, int dpi)
{
    const double scale = dpi / 96.0;
    // The painter is scaled by dpi/96 because sheets are laid out at 96 dots per inch. At 192 dpi
    // the 816 by 1056 sheet becomes 1632 by 2112 pixels.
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
            // A summed red, green and blue gap above 48, about 16 per channel, counts as a real
            // difference. Smaller gaps are anti-aliased edges.
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 48)
                ++differing;
        }
    // Precondition: both images have the same size, since b is read at a's coordinates.
    return double(differing) / (a.width() * a.height());
}

QImage quarter(const QImage& img)
{
    // Smooth scaling to a quarter blends each 4 by 4 block, so glyphs a pixel or two apart look
    // alike while a shifted or rescaled page still differs.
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

// Marks at known places: a filled block, one bar and a large letter. At any resolution the
// page shows them where their dots scale to, and nothing else.
TEST(PageStore, StoredPageDrawsKnownMarksWhereTheyBelongAtTwoResolutions)
{
    TPageContent sheet;
    sheet.widthDots = 816;
    sheet.heightDots = 1056;
    TPageItem block;
    block.kind = TPageItem::Shape;
    block.rect = QRectF(100, 200, 60, 40);
    block.graphics().pen = QPen(Qt::NoPen);
    block.graphics().brush = QBrush(Qt::black);
    sheet.items.push_back(block);
    TPageItem bar;
    bar.kind = TPageItem::Bars;
    bar.graphics().bars.emplace_back(300, 400, 8, 60);
    sheet.items.push_back(bar);
    TPageItem letter;
    letter.rect = QRectF(500, 600, 100, 100);
    letter.text = QStringLiteral("W");
    letter.font = QFont(QStringLiteral("DejaVu Sans"));
    letter.font.setPixelSize(60);
    letter.alignment = Qt::AlignCenter;
    sheet.items.push_back(letter);
    TQRPrinter store;
    store.addPage(sheet);

    for (const int dpi : {96, 192}) {
        SCOPED_TRACE(dpi);
        const double s = dpi / 96.0;
        const QImage page = store.renderPage(1, dpi);
        // renderPage sizes the image as the sheet's dots times dpi/96, rounded.
        ASSERT_EQ(page.size(), QSize(qRound(816 * s), qRound(1056 * s)));
        // Takes sheet coordinates in dots and reads the scaled pixel. At 192 dpi the point (130,
        // 220) reads pixel (260, 440).
        auto isInk = [&](double x, double y) { return qGray(page.pixel(qRound(x * s), qRound(y * s))) < 128; };
        EXPECT_TRUE(isInk(130, 220));   // inside the block
        EXPECT_TRUE(isInk(101, 201));
        EXPECT_TRUE(isInk(159, 239));
        EXPECT_FALSE(isInk(98, 220));   // just outside it
        EXPECT_FALSE(isInk(162, 220));
        EXPECT_FALSE(isInk(130, 242));
        EXPECT_TRUE(isInk(304, 430));   // the bar
        EXPECT_FALSE(isInk(310, 430));
        EXPECT_FALSE(isInk(304, 462));
        // Ink outside the three marks: none; inside the letter's box: a letter's worth.
        const QRectF marks[] = {{100, 200, 60, 40}, {300, 400, 8, 60}, {500, 600, 100, 100}};
        int letterInk = 0, strayInk = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                if (qGray(page.pixel(x, y)) >= 128)
                    continue;
                // Converts the pixel back to sheet dots so it can be tested against the mark
                // rectangles.
                const QPointF at(x / s, y / s);
                if (marks[2].contains(at))
                    ++letterInk;
                else if (!marks[0].adjusted(-1, -1, 1, 1).contains(at) && !marks[1].adjusted(-1, -1, 1, 1).contains(at))
                    ++strayInk;
            }
        EXPECT_EQ(strayInk, 0);
        // The bounds grow with area: at 192 dpi, s squared is 4, so the letter must have more than
        // 800 and fewer than 10000 ink pixels.
        EXPECT_GT(letterInk, 200 * s * s);
        EXPECT_LT(letterInk, 2500 * s * s);
    }
}

TEST(PageStore, PagePictureKeepsThePageAtTwoResolutions)
{
    TQRPrinter store;
    const TPageContent sheet = sampleSheet(QStringLiteral("Return slip 0042 with a wrapped second line"));
    store.addPage(sheet);
    const QPicture picture = store.page(1);
    // The picture's bounds span the whole sheet rather than just its ink, so playing it at (0, 0)
    // lines up with the direct paint.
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
        // Total ink within 5% of the direct paint shows that playback neither drops items nor
        // draws them twice.
        EXPECT_NEAR(double(inkPixels(played)) / inkPixels(direct), 1.0, 0.05);
    }
}

TEST(PageStore, PagesOutOfRangeAreEmpty)
{
    TQRPrinter store;
    store.addPage(sampleSheet());
    QImage target(10, 10, QImage::Format_RGB32);
    QPainter painter(&target);
    // 0 and -1 lie before the first page, and 2 lies past the only page.
    for (const int n : {0, 2, -1}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(store.page(n).isNull());
        EXPECT_TRUE(store.renderPage(n, 96).isNull());
        // paintPage reports false when there is no such page to draw.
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
        // Twenty-five lines of 100 dots give 10 per portrait page, so 3 pages, and 8 per landscape
        // page, so 4 pages.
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
        // qpdf --check validates the file's structure. Both its exit code and its success text are
        // checked.
        check.start("qpdf", {"--check", pdf});
        ASSERT_TRUE(check.waitForFinished(30000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
        EXPECT_TRUE(QString::fromUtf8(check.readAllStandardOutput()).contains("No syntax or stream encoding errors"));
        QProcess info;
        info.start("pdfinfo", {pdf});
        ASSERT_TRUE(info.waitForFinished(30000));
        const QString pdfInfo = QString::fromUtf8(info.readAllStandardOutput());
        // pdfinfo reports sizes in points at 72 per inch, so Letter's 8.5 by 11 inches is 612 by
        // 792, and the two are swapped for landscape.
        EXPECT_TRUE(pdfInfo.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(c.pages)))) << pdfInfo.toStdString();
        EXPECT_TRUE(pdfInfo.contains(c.size)) << pdfInfo.toStdString();

        const QString ps = dir.filePath("slips.ps");
        ASSERT_TRUE(store.printToFile(ps, TQRPrinter::PostScript)) << store.lastError().toStdString();
        QFile psFile(ps);
        ASSERT_TRUE(psFile.open(QIODevice::ReadOnly));
        // A PostScript file begins with the %!PS marker.
        EXPECT_TRUE(psFile.read(4) == "%!PS");
    }
}

TEST(PageStore, FailuresToPrintAreReported)
{
    QTemporaryDir dir;
    TQRPrinter empty;
    const QString none = dir.filePath("none.pdf");
    // With no pages, the run fails before any file is opened, so none is left on disk.
    EXPECT_FALSE(empty.printToFile(none, TQRPrinter::Pdf));
    EXPECT_EQ(empty.lastError(), "No pages to print");
    EXPECT_FALSE(QFile::exists(none));

    TQRPrinter store;
    store.addPage(sampleSheet());
    // Output into a folder that does not exist fails at the start of printing, and lastError
    // begins with that reason.
    EXPECT_FALSE(store.printToFile("/nonexistent-folder/x.pdf", TQRPrinter::Pdf));
    EXPECT_TRUE(store.lastError().startsWith("Cannot start printing")) << store.lastError().toStdString();
}

// Writing a PDF is the engine's own: it needs no print support, which would load the widgets.
TEST(PageStore, WritingAPdfLoadsNoPrintSupport)
{
    TQRPrinter store;
    store.addPage(sampleSheet());
    QTemporaryDir dir;
    ASSERT_TRUE(store.printToFile(dir.filePath("page.pdf"), TQRPrinter::Pdf)) << store.lastError().toStdString();
    // On Linux, /proc/self/maps lists every library mapped into the process. The print-support
    // library must not appear after a PDF is written.
    QFile maps("/proc/self/maps");
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    EXPECT_FALSE(maps.readAll().contains("libQt6PrintSupport"));
}
