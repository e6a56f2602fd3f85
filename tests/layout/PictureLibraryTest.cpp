/*
 * Checks that pictures written through the dynamically loaded picture library come out with the
 * right extension, format, size and resolution, that GIF output keeps pure black and white exact,
 * and that load failures, over-long paths and bad direct calls are refused. Pages are painted into
 * 16-bit images in memory and handed to vyk::WritePictureThroughLibrary, and the results are read
 * back with QImageReader from a temporary folder. The fixture installs a message responder that
 * records every request and answers OK, so error boxes can be checked without a dialog, and it
 * restores the previous responder afterwards. The last test calls the BMPToFile entry directly
 * through dlopen and dlsym.
 */
#include "layout/PictureLibrary.h"

#include "layout/vybmptofile/VyBmpToFile.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/VclTypes.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The library where the build tree, used as a client root, keeps it.
QString libraryPath()
{
    // The binary directory fixed at compile time serves as the client root from which the library
    // path is formed.
    return vyk::PictureLibraryPath(TARN52_BINARY_DIR);
}

// A Letter page picture at `dpi` as the preview renders it: 16 bits per pixel, black ruling
// and anti-aliased text on white.
QImage letterPage(int dpi)
{
    // Letter is 8.5 by 11 inches, so at 96 dpi the page is 96 * 17 / 2 = 816 by 1056 pixels, and
    // at 200 dpi it is 1700 by 2200; the integer math is exact for both.
    QImage page(dpi * 17 / 2, dpi * 11, QImage::Format_RGB16);
    // Dots per metre is dpi divided by 0.0254 metres per inch, rounded: 96 dpi gives 3780, the
    // value the BMP and JPEG checks compare against within 1.
    page.setDotsPerMeterX(qRound(dpi / 0.0254));
    page.setDotsPerMeterY(qRound(dpi / 0.0254));
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setPen(QPen(Qt::black, 2));
    // A frame drawn with a 2-pixel pen, starting half an inch from the left and top, one inch high
    // and as wide as the page less one inch.
    painter.drawRect(dpi / 2, dpi / 2, page.width() - dpi, dpi);
    painter.setFont(QFont("Noto Sans CJK SC", 12));
    painter.drawText(dpi, dpi, QString::fromUtf8("委外进货检验退货单 TARN52"));
    return page;
}

// The page with a colour photograph pasted beside the text: far more than 256 colours.
QImage pageWithPhoto()
{
    QImage page = letterPage(96);
    QPainter painter(&page);
    // Red and green come from x and y, so every pixel differs. Even after pasting into the 16-bit
    // page, more than 256 colours remain, which forces the GIF writer to map colours onto a
    // palette.
    QImage photo(128, 128, QImage::Format_RGB32);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            photo.setPixel(x, y, qRgb(x * 2, y * 2, 255 - x - y / 2));
    // Placed at (400, 300), below the frame and text near the top.
    painter.drawImage(400, 300, photo);
    return page;
}

// Gives each test a fresh temporary folder and a record of every message box raised while it runs.
class PictureLibrary : public testing::Test {
protected:
    void SetUp() override
    {
        // SetMessageResponder hands back the responder that was active before. TearDown puts it
        // back so that other tests do not keep this capture.
        previous_ = SetMessageResponder([this](const TMessageRequest& request) {
            messages_.push_back(request);
            return int(mrOk);
        });
    }
    void TearDown() override { SetMessageResponder(previous_); }

    // Lists only regular files directly in the folder, so subfolders such as C_VYBIN are not
    // counted.
    QStringList writtenFiles() const { return QDir(dir_.path()).entryList(QDir::Files); }

    QTemporaryDir dir_;
    std::vector<TMessageRequest> messages_;

private:
    TMessageResponder previous_;
};

}  // namespace

// For each resolution and each of kinds 0, 1 and 2, writes the page and checks the returned path,
// the format QImageReader detects and the pixel size. The base name includes the dpi, so the
// second resolution does not overwrite the first one's files.
TEST_F(PictureLibrary, WritesEachKindWithItsExtensionSizeAndResolution)
{
    struct Kind {
        int kind;
        const char* extension;
        const char* format;
        bool keepsResolution;  // GIF has no resolution field
    };
    // Kinds 0, 1 and 2 are BMP, JPEG and GIF; the format strings are the names QImageReader
    // reports for them.
    const Kind kinds[] = {{0, ".bmp", "bmp", true}, {1, ".jpg", "jpeg", true}, {2, ".gif", "gif", false}};
    for (const int dpi : {96, 200}) {
        const QImage page = letterPage(dpi);
        for (const Kind& k : kinds) {
            SCOPED_TRACE(std::string(k.format) + " at " + std::to_string(dpi) + " dpi");
            const QString base = dir_.filePath(QString("TARN52_20261212223000%1").arg(dpi));
            const QString written = vyk::WritePictureThroughLibrary(libraryPath(), page, k.kind, base);
            EXPECT_EQ(written, base + k.extension);
            QImageReader reader(written);
            EXPECT_EQ(reader.format(), k.format);
            EXPECT_EQ(reader.size(), QSize(dpi * 17 / 2, dpi * 11));
            if (k.keepsResolution) {
                // The stored resolution may differ from the page's by 1 dot per metre.
                EXPECT_NEAR(reader.read().dotsPerMeterX(), page.dotsPerMeterX(), 1);
            }
        }
    }
    // None of the six writes raised a message box.
    EXPECT_TRUE(messages_.empty());
    // Loaded for each picture and freed after.
    EXPECT_EQ(dlopen(QFile::encodeName(libraryPath()).constData(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

// A GIF read back must equal the source wherever the source pixel is pure black or white. Every
// other colour must lie within the case's tolerance, measured as Euclidean RGB distance rounded
// up.
TEST_F(PictureLibrary, GifKeepsBlackTextAndRulingExact)
{
    struct Case {
        const char* name;
        QImage page;
        int tolerance;  // largest distance in RGB space allowed for other colours
    };
    const Case cases[] = {
        {"page of at most 256 colours keeps every colour", letterPage(96), 0},
        // No colour is farther than half the cube's step on each axis from a palette entry.
        {"page with a photograph maps colours to the nearest entry", pageWithPhoto(), 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString written =
            vyk::WritePictureThroughLibrary(libraryPath(), c.page, 2, dir_.filePath("page"));
        // Both images are converted to 32-bit RGB so that pixel() values compare directly,
        // whatever the GIF's palette format or the page's 16-bit format.
        const QImage gif = QImage(written).convertToFormat(QImage::Format_RGB32);
        const QImage source = c.page.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(gif.size(), source.size());
        int blackPixels = 0;
        int worst = 0;
        for (int y = 0; y < source.height(); ++y) {
            for (int x = 0; x < source.width(); ++x) {
                const QRgb want = source.pixel(x, y);
                const QRgb got = gif.pixel(x, y);
                // Pure black and white must survive exactly; the first mismatch stops the case and
                // reports its coordinates.
                if (want == qRgb(0, 0, 0) || want == qRgb(255, 255, 255)) {
                    blackPixels += want == qRgb(0, 0, 0);
                    ASSERT_EQ(got, want) << "at " << x << "," << y;
                    continue;
                }
                const int dr = qRed(got) - qRed(want);
                const int dg = qGreen(got) - qGreen(want);
                const int db = qBlue(got) - qBlue(want);
                // For example, a pixel off by 3, 4 and 0 gives sqrt(25) = 5, and a distance of 4.1
                // rounds up to 5.
                worst = std::max(worst, int(std::ceil(std::sqrt(dr * dr + dg * dg + db * db))));
            }
        }
        // More than 1000 black pixels shows that the frame and text were drawn and really
        // compared, rather than the check passing on a blank page.
        EXPECT_GT(blackPixels, 1000);
        EXPECT_LE(worst, c.tolerance);
    }
}

// Covers three load failures: no file at the path, a file that is not a shared object, and a real
// shared object without BMPToFile. Each must return an empty path and raise exactly one error box
// whose text starts with the case's message.
TEST_F(PictureLibrary, LoadFailuresAreReportedInAnErrorBox)
{
    // A text file where the library would be, so dlopen finds a file but cannot load it.
    QFile notALibrary(dir_.filePath("C_VYBIN/VyBmpToFile.so"));
    ASSERT_TRUE(QDir(dir_.path()).mkdir("C_VYBIN"));
    ASSERT_TRUE(notALibrary.open(QIODevice::WriteOnly));
    notALibrary.write("not a shared object");
    notALibrary.close();
    // dladdr on strlen yields the file name of the C library, a loadable object that has no
    // BMPToFile symbol.
    Dl_info libc{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&std::strlen), &libc), 0);

    struct Case {
        const char* name;
        QString library;
        QString message;  // the start of the text shown
    };
    const QString missing = dir_.filePath("nowhere/C_VYBIN/VyBmpToFile.so");
    const Case cases[] = {
        {"missing file", missing, "Can't found DLL file " + missing},
        {"not a shared object", notALibrary.fileName(), "Load DLL Error "},
        {"no BMPToFile entry", QFile::decodeName(libc.dli_fname), "Get Library Procedure Address Error!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        // Kind 1 asks for a JPEG; every failure must return an empty QString.
        EXPECT_EQ(vyk::WritePictureThroughLibrary(c.library, letterPage(96), 1, dir_.filePath("p")), QString());
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_TRUE(messages_[0].text.startsWith(c.message)) << messages_[0].text.toStdString();
        EXPECT_EQ(messages_[0].type, TMsgDlgType::mtError);
    }
    // No case wrote a picture. The C_VYBIN folder exists but is not listed by writtenFiles.
    EXPECT_TRUE(writtenFiles().isEmpty());
}

// The base path may be at most 250 encoded bytes. Exactly 250 is written; one byte more, or a path
// short in characters but long in bytes, fails before any load is tried.
TEST_F(PictureLibrary, PathsLongerThan250BytesFailWithoutLoadingTheLibrary)
{
    const QString folder = dir_.filePath(QString(100, u'f'));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The name fills the rest: 250 minus the folder's encoded bytes, minus one for the slash.
    const QString longest = folder + "/" + QString(250 - int(QFile::encodeName(folder).size()) - 1, u'n');
    ASSERT_EQ(QFile::encodeName(longest).size(), 250);

    // The limit applies to the base path, so the returned name may reach 254 bytes with ".jpg"
    // added.
    EXPECT_EQ(vyk::WritePictureThroughLibrary(libraryPath(), letterPage(96), 1, longest), longest + ".jpg");
    EXPECT_TRUE(QFile::exists(longest + ".jpg"));

    // Too long: the missing library is never looked for, so nothing is reported.
    const QString nowhere = dir_.filePath("nowhere/VyBmpToFile.so");
    // The first path is one byte over the limit. The second has fewer characters than the limit
    // but more bytes.
    const QString tooLong[] = {longest + "x",
                               // 84 characters, 252 bytes: the library's buffer counts bytes
                               folder.left(4) + QString(84, QChar(0x5355))};
    for (const QString& path : tooLong) {
        SCOPED_TRACE(path.size());
        EXPECT_EQ(vyk::WritePictureThroughLibrary(nowhere, letterPage(96), 1, path), QString());
    }
    EXPECT_TRUE(messages_.empty());
}

// Calls BMPToFile directly with bad arguments and checks that each is refused with its own result
// code, that the caller's buffer is left byte for byte unchanged, and that no file is created.
TEST(PictureLibraryEntry, RefusesBadCallsWithTheirCodesAndLeavesThePathAlone)
{
    // RTLD_LOCAL keeps the library's symbols to this handle, which is closed at the end.
    void* library = dlopen(QFile::encodeName(libraryPath()).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto bmpToFile = reinterpret_cast<int (*)(const void*, int, char*, int)>(dlsym(library, "BMPToFile"));
    ASSERT_NE(bmpToFile, nullptr);

    QTemporaryDir dir;
    const QImage page = letterPage(96);
    const QImage empty;
    const QByteArray inDir = QFile::encodeName(dir.filePath("p"));
    const QByteArray noFolder = QFile::encodeName(dir.filePath("missing/p"));
    struct Case {
        const char* name;
        const QImage* picture;
        int kind;
        QByteArray path;
        int bufferSize;  // 0: the path's length plus room for the extension and the NUL
        int result;
    };
    // With size inDir.size() + 4, the path plus a four-byte extension fills the buffer and leaves
    // no room for the terminator. With inDir.size() alone, the path's own NUL lies outside the
    // stated size.
    const Case cases[] = {
        {"no picture", nullptr, 1, inDir, 0, BmpToFileNoPicture},
        {"empty picture", &empty, 1, inDir, 0, BmpToFileNoPicture},
        {"PDF is not the library's", &page, 3, inDir, 0, BmpToFileUnknownKind},
        {"no room for the extension", &page, 1, inDir, int(inDir.size()) + 4, BmpToFilePathTooLong},
        {"no NUL in the buffer", &page, 1, inDir, int(inDir.size()), BmpToFilePathTooLong},
        {"folder missing", &page, 1, noFolder, 0, BmpToFileWriteFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The path, its NUL, then bytes the library must not touch.
        std::vector<char> buffer(c.path.begin(), c.path.end());
        buffer.push_back('\0');
        // The comparison with before would catch the extension or any other byte written past the
        // NUL.
        buffer.insert(buffer.end(), 4, 'z');
        const std::vector<char> before = buffer;
        // A bufferSize of 0 means the whole vector: the path, its NUL and four filler bytes, so a
        // 5-byte path gives 10.
        EXPECT_EQ(bmpToFile(c.picture, c.kind, buffer.data(), c.bufferSize ? c.bufferSize : int(buffer.size())),
                  c.result);
        EXPECT_EQ(buffer, before);
    }
    // The folder-missing case must not leave a file behind either.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    dlclose(library);
}
