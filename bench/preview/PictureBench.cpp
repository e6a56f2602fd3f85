// bench_pictures [--slips N] [--runs R]    (defaults 1000 slips, 3 rounds)
//
// Generates the sample slips (src/engine/demo, half-page vouchers) once, then writes every
// report page as a 96-dpi picture in each format, through the program's path and through a
// floor, alternating the two R times:
//   BMP, JPG, GIF  RenderPagePicture: the page store's paintPage into a 16-bit picture, then the
//                  program's 16-bit bitmap writer or the picture library (loaded per picture)
//   PNG            RenderPageImage and Qt's PNG writer (no picture kind of its own)
//   PDF            RenderPagePicture kind 3: the picture through TPrintPDF
// The picture floor draws the same placed items with a plain QPainter onto a 32-bit image and
// writes it with Qt's writer of the format (BMP, JPG, PNG); Qt writes no GIF, so the GIF floor
// is the same drawing reduced to 8-bit indexed colours and written as raw bytes. The PDF floor
// is a plain buffered write of as many bytes as the program's PDF file has. Each format reuses
// one file name, so the disk holds one file per format. Ratios are floor time / program time
// per round (1.0: as fast as the floor); figures are the median with the extremes.

#include "engine/QRPrinter.h"
#include "engine/QuickRep.h"
#include "engine/demo/SampleSlips.h"
#include "preview/PagePicture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using vyk::TPagePictureGeometry;

struct Bench {
    TQuickRep& rep;
    vyk::TPagePictureSettings settings;
    vyk::TPagePictureInput input;
    int pictures = 0;
    QString dir;
};

// The floor's drawing: the sheet's items straight onto a white 32-bit image.
QImage floorImage(const Bench& b, int n)
{
    const TPagePictureGeometry g = vyk::PagePictureGeometry(b.input, n);
    QImage image(g.picture, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(-g.offsetX, -g.shiftY);
    drawPageContent(*b.rep.printer()->pageContent(g.storedPage), painter);
    return image;
}

double timeAll(const Bench& b, const std::function<bool(int)>& one)
{
    QElapsedTimer timer;
    timer.start();
    for (int n = 1; n <= b.pictures; ++n)
        if (!one(n)) {
            std::fprintf(stderr, "picture %d failed\n", n);
            std::exit(1);
        }
    return timer.nsecsElapsed() / 1e9;
}

bool writeBytes(const QString& path, qint64 size)
{
    static const QByteArray chunk(64 * 1024, 'x');
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (qint64 left = size; left > 0; left -= chunk.size())
        file.write(chunk.constData(), std::min<qint64>(left, chunk.size()));
    return true;
}

struct Format {
    const char* name;
    std::function<bool(int)> program;
    std::function<bool(int)> floor;
};

std::vector<Format> formats(const Bench& b)
{
    const QString base = b.dir + "/page";
    const auto viaProgram = [&b, base](int kind) {
        return [&b, base, kind](int n) { return vyk::RenderPagePicture(b.rep, b.settings, base, kind, n); };
    };
    const auto viaQt = [&b, base](const char* format) {
        return [&b, base, format](int n) {
            return QImageWriter(base + "-floor." + format, format).write(floorImage(b, n));
        };
    };
    return {
        {"BMP", viaProgram(vyk::pkBmp), viaQt("bmp")},
        {"JPG", viaProgram(vyk::pkJpg), viaQt("jpg")},
        {"GIF", viaProgram(vyk::pkGif),
         [&b, base](int n) {
             const QImage indexed = floorImage(b, n).convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
             QFile file(base + "-floor.gif");
             return file.open(QIODevice::WriteOnly) &&
                    file.write(reinterpret_cast<const char*>(indexed.constBits()), indexed.sizeInBytes()) > 0;
         }},
        {"PNG",
         [&b, base](int n) {
             return QImageWriter(base + ".png", "png").write(vyk::RenderPageImage(b.rep, b.input, n));
         },
         viaQt("png")},
        {"PDF", viaProgram(vyk::pkPdf),
         [&b, base](int) { return writeBytes(base + "-floor.pdf", QFileInfo(base + ".pdf").size()); }},
    };
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int slips = 1000, runs = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--slips") == 0)
            slips = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
    }
    TMemDataSet data = SampleSlipData(slips);
    TQuickRep rep;
    BuildSlipReport(rep, data);
    if (!rep.generate()) {
        std::fprintf(stderr, "generation failed: %s\n", qPrintable(rep.lastError()));
        return 1;
    }
    QTemporaryDir dir;
    Bench b{rep, {}, {}, 2 * rep.printer()->pageCount(), dir.path()};
    b.settings.clientRoot = TARN52_BINARY_DIR;
    b.input = vyk::PagePictureInputOf(rep, 96, true, true);
    std::printf("%d slips, %d sheets, %d pictures of %dx%d, %d rounds\n", slips, rep.printer()->pageCount(),
                b.pictures, vyk::PagePictureGeometry(b.input, 1).picture.width(),
                vyk::PagePictureGeometry(b.input, 1).picture.height(), runs);
    std::printf("| format | program pictures/s | floor pictures/s | floor time / program time |\n");
    std::printf("|---|---|---|---|\n");
    for (const Format& f : formats(b)) {
        std::vector<double> program, floor, ratio;
        for (int r = 0; r < runs; ++r) {
            program.push_back(timeAll(b, f.program));
            floor.push_back(timeAll(b, f.floor));
            ratio.push_back(floor.back() / program.back());
        }
        const auto rate = [&b](double seconds) { return b.pictures / seconds; };
        std::printf("| %s | %.0f | %.0f | %.2f (%.2f–%.2f) |\n", f.name, rate(median(program)), rate(median(floor)),
                    median(ratio), *std::min_element(ratio.begin(), ratio.end()),
                    *std::max_element(ratio.begin(), ratio.end()));
        std::fflush(stdout);
    }
    return 0;
}
