/*
 * Checks how page pictures are laid out and written: PagePictureGeometry maps a picture number to
 * a stored page, a size, a horizontal offset and a vertical shift from resolution, margins and
 * half-page style. RenderPageImage draws the sheet on white at that place in 16-bit colour,
 * RenderPagePicture writes it as BMP, JPEG, GIF or PDF, and WriteBitmap16 writes 16-bit bitmaps.
 * Failures answer false and leave no file.
 */
#include "preview/PagePicture.h"

#include "PageSheets.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vyk;

namespace {

// Letter with the default 10 mm margins.
TPagePictureInput letterInput(int resolution, bool keepMargins, bool halfPage)
{
    // Margins are in tenths of a millimetre, so 100 is the 10 mm default.
    TPagePictureInput in;
    in.resolution = resolution;
    in.keepLeftMargin = keepMargins;
    in.keepTopMargin = keepMargins;
    in.halfPage = halfPage;
    in.leftMarginTenths = 100;
    in.topMarginTenths = 100;
    return in;
}

bool isBlack(const QImage& image, int x, int y)
{
    // The thresholds leave room for grays near but not exactly black or white.
    return qGray(image.pixel(x, y)) < 16;
}

bool isWhite(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) > 240;
}

}  // namespace

TEST(PagePictureGeometry, ResolutionMarginsAndHalfPages)
{
    struct Case {
        const char* name;
        int resolution;
        bool keepMargins, halfPage;
        int n;
        int storedPage, width, height, offsetX, shiftY;
    };
    // 10 mm is 37.8 dots at 96 dpi and 78.7 at 200 dpi.
    const Case cases[] = {
        {"margins kept", 96, true, false, 2, 2, 816, 1056, 0, 0},
        {"margins dropped", 96, false, false, 1, 1, 816, 1056, 38, 38},
        {"resolution below 1 reads as 96", 0, false, false, 1, 1, 816, 1056, 38, 38},
        {"200 dpi", 200, false, false, 1, 1, 1700, 2200, 79, 79},
        {"upper half of sheet 2", 96, false, true, 3, 2, 816, 528 - 38, 38, 38},
        {"lower half keeps the top margin", 96, false, true, 4, 2, 816, 528, 38, 528},
        {"upper half, margins kept", 96, true, true, 1, 1, 816, 528, 0, 0},
        {"lower half at 200 dpi", 200, true, true, 2, 1, 1700, 1100, 0, 1100},
    };
    // Margins round to whole dots, 37.8 to 38 and 78.7 to 79. Half pages take two pictures per
    // sheet, so picture 3 is the upper half of sheet 2 and picture 4 its lower half; a half is
    // 1056 / 2 = 528 dots, the upper half losing its 38-dot top margin (490 high) and the lower
    // half starting at 528 with full height.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TPagePictureGeometry g = PagePictureGeometry(letterInput(c.resolution, c.keepMargins, c.halfPage), c.n);
        EXPECT_EQ(g.storedPage, c.storedPage);
        EXPECT_EQ(g.picture, QSize(c.width, c.height));
        EXPECT_EQ(g.offsetX, c.offsetX);
        EXPECT_EQ(g.shiftY, c.shiftY);
    }
}

TEST(PagePictureRendering, SheetIsDrawnOnWhiteWhereTheGeometryPutsIt)
{
    struct Case {
        const char* name;
        bool keepMargins, halfPage;
        int n;
        QPoint square;  // where the square's top-left corner lands on the picture
    };
    // The square sits at (200, 700) on the sheet, in its lower half.
    const Case cases[] = {
        {"whole sheet", true, false, 1, {200, 700}},
        {"margins dropped", false, false, 1, {162, 662}},
        {"lower half", false, true, 2, {162, 700 - 528}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQuickRep rep;
        rep.setPageStyle(c.halfPage ? TQuickRep::HalfPage : TQuickRep::NoPageStyle);
        fillStore(rep, 1, 200, 700);
        // Dropping margins moves the square up and left by 38 dots, to (162, 662); in a lower half
        // the shift is 528, so 700 becomes 172 while the left margin is still dropped.
        const QImage picture = RenderPageImage(rep, PagePictureInputOf(rep, 96, c.keepMargins, c.keepMargins), c.n);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.format(), QImage::Format_RGB16);
        // Points inside the square must be black and 3 dots outside white, as must the picture's
        // far corner, so the sheet is both placed right and laid on white.
        EXPECT_TRUE(isBlack(picture, c.square.x() + 2, c.square.y() + 2));
        EXPECT_TRUE(isBlack(picture, c.square.x() + 93, c.square.y() + 93));
        EXPECT_TRUE(isWhite(picture, c.square.x() - 3, c.square.y() - 3));
        EXPECT_TRUE(isWhite(picture, c.square.x() + 99, c.square.y() + 99));
        EXPECT_TRUE(isWhite(picture, picture.width() - 1, picture.height() - 1));
    }
}

TEST(PagePictureRendering, EachKindIsWrittenWithItsSizeAtTwoResolutions)
{
    TQuickRep rep;
    fillStore(rep, 1);
    QTemporaryDir dir;
    struct Kind {
        int kind;
        const char* extension;
    };
    const Kind kinds[] = {{pkBmp, ".bmp"}, {pkJpg, ".jpg"}, {pkGif, ".gif"}, {pkPdf, ".pdf"}};
    for (const int dpi : {96, 200}) {
        TPagePictureSettings settings;
        settings.resolution = dpi;
        settings.keepLeftMargin = false;
        settings.keepTopMargin = false;
        settings.clientRoot = TARN52_BINARY_DIR;
        // Letter at 96 dpi is 816 by 1056 and at 200 dpi 1700 by 2200.
        const QSize size = dpi == 96 ? QSize(816, 1056) : QSize(1700, 2200);
        for (const Kind& k : kinds) {
            SCOPED_TRACE(std::to_string(dpi) + k.extension);
            const QString base = dir.filePath(QString("TARN52_%1_%2").arg(dpi).arg(k.kind));
            ASSERT_TRUE(RenderPagePicture(rep, settings, base, k.kind, 1));
            const QString file = base + k.extension;
            ASSERT_TRUE(QFile::exists(file));
            if (k.kind == pkPdf) {
                QFile pdf(file);
                ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
                const QByteArray body = pdf.readAll();
                // The page box and the embedded image both carry the picture's pixel size.
                EXPECT_TRUE(body.contains(QString("/MediaBox [ 0 0 %1 %2]").arg(size.width()).arg(size.height()).toLatin1()));
                EXPECT_TRUE(body.contains(QString("/Width %1\r\n/Height %2").arg(size.width()).arg(size.height()).toLatin1()));
                QProcess check;
                check.start("qpdf", {"--check", file});
                ASSERT_TRUE(check.waitForFinished(30000));
                EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
                continue;
            }
            QImageReader reader(file);
            EXPECT_EQ(reader.size(), size);
            const QImage image = reader.read();
            if (k.kind != pkGif) {  // GIF keeps no resolution
                // Dots per metre times 0.0254 gives dots per inch, so the stored resolution must
                // match the requested dpi within 1.
                EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, dpi, 1.0);
            }
        }
        // The bitmap keeps the picture's 16 bits per pixel.
        QFile bmp(dir.filePath(QString("TARN52_%1_0.bmp").arg(dpi)));
        ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
        // Byte 28 of a BMP file is the bit count in its info header, after the 14-byte file
        // header.
        EXPECT_EQ(bmp.read(30).at(28), 16);
    }
}

TEST(PagePictureRendering, BitmapKeepsTheColoursOfTheSixteenBitPicture)
{
    // Seven pixels of two bytes make 14 bytes a row, which BMP pads to 16.
    QImage picture(7, 3, QImage::Format_RGB16);  // odd width: rows are padded to 4 bytes
    picture.fill(Qt::white);
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    picture.setPixel(6, 2, qRgb(255, 0, 0));
    picture.setPixel(3, 1, qRgb(0, 255, 0));  // six bits of green, which 5-5-5 would lose
    // Green 4 keeps one step in six bits (4 >> 2 = 1) but would become 0 in five bits (4 >> 3 =
    // 0).
    picture.setPixel(4, 1, qRgb(0, 4, 0));
    QTemporaryDir dir;
    const QString file = dir.filePath("p.bmp");
    ASSERT_TRUE(WriteBitmap16(picture, file));
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_EQ(raw.read(30).at(28), 16);
    // Qt reads the five and six bits back without filling the low bits: allow for that.
    const QImage back(file);
    ASSERT_EQ(back.size(), picture.size());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) {
            const QRgb a = back.pixel(x, y), b = picture.pixel(x, y);
            // Five-bit red and blue may read back up to 7 low, six-bit green up to 3.
            EXPECT_NEAR(qRed(a), qRed(b), 7) << x << "," << y;
            EXPECT_NEAR(qGreen(a), qGreen(b), 3) << x << "," << y;
            EXPECT_NEAR(qBlue(a), qBlue(b), 7) << x << "," << y;
        }
    // A folder that does not exist makes the write answer false.
    EXPECT_FALSE(WriteBitmap16(picture, "/nonexistent-folder/p.bmp"));
}

TEST(PagePictureRendering, FailuresAnswerFalseAndWriteNothing)
{
    TQuickRep rep;
    fillStore(rep, 1);
    QTemporaryDir dir;
    TPagePictureSettings settings;
    settings.clientRoot = TARN52_BINARY_DIR;
    struct Case {
        const char* name;
        QString path;
        int kind, n;
    };
    // The store holds only page 1, so page 2 and picture 0 are out of range, and kind 7 matches
    // none of the written kinds.
    const Case cases[] = {
        {"no such page", dir.filePath("a"), pkBmp, 2},
        {"no picture 0", dir.filePath("b"), pkBmp, 0},
        {"unknown kind", dir.filePath("c"), 7, 1},
        {"bitmap into a missing folder", "/nonexistent-folder/d", pkBmp, 1},
        {"PDF into a missing folder", "/nonexistent-folder/e", pkPdf, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(RenderPagePicture(rep, settings, c.path, c.kind, c.n));
    }
    // None of the failing calls leaves a file in the folder.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}
