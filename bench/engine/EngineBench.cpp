// bench_engine [--runs R] [lines...]      every mode and output for each line count (default
//                                          10000 100000), R rounds (default 5)
// bench_engine --mode M --output O --lines N   one run in this process: M "engine" or
//                                          "baseline", O "image" or "pdf"
//
// Both modes lay out N detail lines (a group header every 5 lines, 6 data texts per line) on
// Letter pages and draw every page, either into a 96-dpi image or into a vector PDF file. The
// engine goes through the report model, the page store and paintPage (the PDF through the
// store's own writer); the baseline draws the same texts straight onto the image or a
// QPdfWriter with QPainter. Each run happens in a child process so that peak memory is its
// own; the store's size per page is the growth of the heap in use, and of resident memory,
// during generation divided by the pages. Engine and baseline alternate R times; the ratio is taken pair by pair, and every
// figure is printed as the median with the smallest and largest value of the R rounds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include "engine/Bands.h"
#include "engine/MemDataSet.h"
#include "engine/PageContent.h"
#include "engine/TextControls.h"
#include "engine/QRPrinter.h"
#include "engine/QuickRep.h"

namespace {

constexpr int kLineHeight = 20;
constexpr int kGroupHeight = 24;
constexpr int kColumns = 6;
constexpr int kColumnWidth = 120;

long heapInUseKb()
{
    return static_cast<long>(mallinfo2().uordblks / 1024);
}

long statusKb(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return 0;
}

std::string cell(int line, int column)
{
    return "R" + std::to_string(line) + "C" + std::to_string(column) + " 数据";
}

void fill(TMemDataSet& ds, int lines)
{
    for (int i = 0; i < lines; ++i) {
        std::vector<vyk::Variant> row{"G" + std::to_string(i / 5)};
        for (int c = 0; c < kColumns; ++c)
            row.emplace_back(cell(i, c));
        ds.appendRow(std::move(row));
    }
}

QImage pageImage()
{
    QImage img(816, 1056, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

struct Result {
    int pages = 0;
    double seconds = 0;
    long peakKb = 0;
    long storeKb = 0;  // growth of resident memory during generation
    long heapKb = 0;   // growth of the heap in use during generation
    long items = 0;
};

// Where the pages go: a 96-dpi image per page, or one PDF file.
struct Output {
    bool pdf = false;
    QString pdfPath;
};

Result runEngine(int lines, const Output& output)
{
    std::vector<std::string> fields{"G"};
    for (int c = 0; c < kColumns; ++c)
        fields.push_back("F" + std::to_string(c));
    TMemDataSet ds("ClientDataSet1", fields);
    fill(ds, lines);
    TQuickRep rep;
    rep.setDataSet(&ds);
    auto* group = new TQRGroup(&rep);
    group->setExpression("G");
    group->setHeight(kGroupHeight);
    auto* key = new TQRDBText(group);
    key->setDataField("G");
    key->setGeometry(0, 2, 200, 18);
    auto* detail = new TQRBand(TQRBand::Detail, &rep);
    detail->setHeight(kLineHeight);
    for (int c = 0; c < kColumns; ++c) {
        auto* t = new TQRDBText(detail);
        t->setDataField(QString("F%1").arg(c));
        t->setGeometry(c * kColumnWidth, 1, kColumnWidth - 4, 18);
    }

    const long before = statusKb("VmRSS");
    const long heapBefore = heapInUseKb();
    const auto start = std::chrono::steady_clock::now();
    if (!rep.generate()) {
        std::fprintf(stderr, "%s\n", qPrintable(rep.lastError()));
        return {};
    }
    const long afterGenerate = statusKb("VmRSS");
    const long heapAfterGenerate = heapInUseKb();
    TQRPrinter* store = rep.printer();
    if (output.pdf) {
        if (!store->printToFile(output.pdfPath, TQRPrinter::Pdf)) {
            std::fprintf(stderr, "%s\n", qPrintable(store->lastError()));
            return {};
        }
    } else {
        for (int n = 1; n <= store->pageCount(); ++n) {
            const QImage img = store->renderPage(n, 96);
        }
    }
    const auto end = std::chrono::steady_clock::now();
    long items = 0;
    for (int n = 1; n <= store->pageCount(); ++n)
        items += static_cast<long>(store->pageContent(n)->items.size());
    return {store->pageCount(), std::chrono::duration<double>(end - start).count(), statusKb("VmHWM"),
            afterGenerate - before, heapAfterGenerate - heapBefore, items};
}

// The plain QPainter floor: the same page device the engine's output uses, each page white.
class BaselineDevice {
public:
    explicit BaselineDevice(const Output& output) : output_(output)
    {
        if (output_.pdf) {
            writer_ = std::make_unique<QPdfWriter>(output_.pdfPath);
            writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
        }
    }

    // Ends the page in progress and starts the next one with the painter at 96 dots per inch.
    void newPage(QPainter& painter, const QFont& font)
    {
        if (output_.pdf) {
            if (!painter.isActive()) {
                painter.begin(writer_.get());
                painter.scale(writer_->resolution() / 96.0, writer_->resolution() / 96.0);
            } else {
                writer_->newPage();
            }
            painter.fillRect(QRectF(0, 0, 816, 1056), Qt::white);
        } else {
            if (painter.isActive())
                painter.end();
            image_ = pageImage();
            painter.begin(&image_);
        }
        painter.setFont(font);
    }

private:
    Output output_;
    std::unique_ptr<QPdfWriter> writer_;
    QImage image_;
};

Result runBaseline(int lines, const Output& output)
{
    TMemDataSet ds("ClientDataSet1", {"G", "F0", "F1", "F2", "F3", "F4", "F5"});
    fill(ds, lines);
    const QFont font = fontAt96Dpi(TQRLabel().font());
    const int top = 38, bottom = 1056 - 38, left = 38;
    const auto start = std::chrono::steady_clock::now();
    BaselineDevice device(output);
    int pages = 0;
    int y = bottom;  // forces the first page
    QPainter painter;
    std::string group;
    auto newPage = [&] {
        device.newPage(painter, font);
        ++pages;
        y = top;
    };
    for (ds.first(); !ds.eof(); ds.next()) {
        const std::string g = ds.fieldText("G");
        if (g != group) {
            if (y + kGroupHeight + kLineHeight > bottom)
                newPage();
            painter.drawText(QRectF(left, y + 2, 200, 18), Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(g));
            y += kGroupHeight;
            group = g;
        }
        if (y + kLineHeight > bottom)
            newPage();
        for (int c = 0; c < kColumns; ++c)
            painter.drawText(QRectF(left + c * kColumnWidth, y + 1, kColumnWidth - 4, 18), Qt::AlignLeft | Qt::AlignTop,
                             QString::fromStdString(ds.fieldText("F" + std::to_string(c))));
        y += kLineHeight;
    }
    painter.end();
    const auto end = std::chrono::steady_clock::now();
    return {pages, std::chrono::duration<double>(end - start).count(), statusKb("VmHWM"), 0, 0, 0};
}

int runOne(const QString& mode, const QString& outputKind, int lines)
{
    QTemporaryDir dir;
    const Output output{outputKind == "pdf", dir.filePath("pages.pdf")};
    const Result r = mode == "engine" ? runEngine(lines, output) : runBaseline(lines, output);
    std::printf("%d %.3f %ld %ld %ld %ld\n", r.pages, r.seconds, r.peakKb, r.storeKb, r.heapKb, r.items);
    return r.pages > 0 ? 0 : 1;
}

bool spawn(const QString& self, const QString& mode, const QString& output, int lines, Result& r)
{
    QProcess p;
    p.start(self, {"--mode", mode, "--output", output, "--lines", QString::number(lines)});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return false;
    const QStringList parts = QString::fromUtf8(p.readAllStandardOutput()).split(' ', Qt::SkipEmptyParts);
    if (parts.size() < 6)
        return false;
    r = {parts[0].toInt(), parts[1].toDouble(), parts[2].toLong(), parts[3].toLong(), parts[4].toLong(),
         parts[5].toLong()};
    return true;
}

// "median (min-max)" of the values, with the given decimals.
QString spread(std::vector<double> values, int decimals)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return QStringLiteral("%1 (%2–%3)")
        .arg(median, 0, 'f', decimals)
        .arg(values.front(), 0, 'f', decimals)
        .arg(values.back(), 0, 'f', decimals);
}

int optionValue(const QStringList& args, const QString& name, int fallback)
{
    const int at = args.indexOf(name);
    return at > 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int modeAt = args.indexOf("--mode");
    const int outputAt = args.indexOf("--output");
    if (modeAt > 0 && outputAt > 0 && modeAt + 1 < args.size() && outputAt + 1 < args.size())
        return runOne(args.at(modeAt + 1), args.at(outputAt + 1), optionValue(args, "--lines", 10000));

    const int runs = std::max(1, optionValue(args, "--runs", 5));
    QList<int> counts;
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == "--runs")
            ++i;
        else
            counts << args.at(i).toInt();
    }
    if (counts.isEmpty())
        counts = {10000, 100000};
    std::printf("| output | lines | pages | items/page | engine pages/s | baseline pages/s | ratio | engine peak MB | "
                "baseline peak MB | store KB/page (heap) | store KB/page (resident) |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const QString output : {"pdf", "image"}) {
        for (const int lines : counts) {
            std::vector<double> eps, bps, ratio, epeak, bpeak, heap, store;
            Result e;
            for (int round = 0; round < runs; ++round) {
                Result b;
                if (!spawn(app.applicationFilePath(), "engine", output, lines, e)
                    || !spawn(app.applicationFilePath(), "baseline", output, lines, b)) {
                    std::fprintf(stderr, "bench run failed for %d lines\n", lines);
                    return 1;
                }
                eps.push_back(e.pages / e.seconds);
                bps.push_back(b.pages / b.seconds);
                ratio.push_back(eps.back() / bps.back());
                epeak.push_back(e.peakKb / 1024.0);
                bpeak.push_back(b.peakKb / 1024.0);
                heap.push_back(double(e.heapKb) / e.pages);
                store.push_back(double(e.storeKb) / e.pages);
            }
            std::printf("| %s | %d | %d | %.0f | %s | %s | %s | %s | %s | %s | %s |\n", qPrintable(output), lines, e.pages,
                        double(e.items) / e.pages, qPrintable(spread(eps, 0)), qPrintable(spread(bps, 0)),
                        qPrintable(spread(ratio, 2)), qPrintable(spread(epeak, 1)), qPrintable(spread(bpeak, 1)),
                        qPrintable(spread(heap, 1)), qPrintable(spread(store, 1)));
            std::fflush(stdout);
        }
    }
    return 0;
}
