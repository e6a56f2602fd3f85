// bench_engine [lines...]            runs every mode for each line count (default 10000 100000)
// bench_engine --mode M --lines N    one run in this process: M is "engine" or "baseline"
//
// Both modes lay out N detail lines (a group header every 5 lines, 6 data texts per line) on
// Letter pages and draw every page into a 96-dpi image. The engine goes through the report
// model, the page store and paintPage; the baseline draws the same texts straight onto the
// images with QPainter. Each run happens in a child process so that peak memory is its own;
// the two modes alternate three times and the fastest run of each counts, which keeps the
// ratio meaningful on a loaded machine.

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>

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
    long storeKb = 0;
};

Result runEngine(int lines)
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
    const auto start = std::chrono::steady_clock::now();
    if (!rep.generate()) {
        std::fprintf(stderr, "%s\n", qPrintable(rep.lastError()));
        return {};
    }
    const long afterGenerate = statusKb("VmRSS");
    TQRPrinter* store = rep.printer();
    QImage img = pageImage();
    for (int n = 1; n <= store->pageCount(); ++n) {
        img.fill(Qt::white);
        QPainter painter(&img);
        store->paintPage(n, painter);
    }
    const auto end = std::chrono::steady_clock::now();
    return {store->pageCount(), std::chrono::duration<double>(end - start).count(), statusKb("VmHWM"),
            afterGenerate - before};
}

Result runBaseline(int lines)
{
    TMemDataSet ds("ClientDataSet1", {"G", "F0", "F1", "F2", "F3", "F4", "F5"});
    fill(ds, lines);
    const QFont font = fontAt96Dpi(TQRLabel().font());
    const int top = 38, bottom = 1056 - 38, left = 38;
    const auto start = std::chrono::steady_clock::now();
    QImage img = pageImage();
    int pages = 0;
    int y = bottom;  // forces the first page
    QPainter painter;
    std::string group;
    auto newPage = [&] {
        if (painter.isActive())
            painter.end();
        img.fill(Qt::white);
        painter.begin(&img);
        painter.setFont(font);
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
    return {pages, std::chrono::duration<double>(end - start).count(), statusKb("VmHWM"), 0};
}

int runOne(const QString& mode, int lines)
{
    const Result r = mode == "engine" ? runEngine(lines) : runBaseline(lines);
    std::printf("%d %.3f %ld %ld\n", r.pages, r.seconds, r.peakKb, r.storeKb);
    return r.pages > 0 ? 0 : 1;
}

bool spawn(const QString& self, const QString& mode, int lines, Result& r)
{
    QProcess p;
    p.start(self, {"--mode", mode, "--lines", QString::number(lines)});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return false;
    const QStringList parts = QString::fromUtf8(p.readAllStandardOutput()).split(' ', Qt::SkipEmptyParts);
    if (parts.size() < 4)
        return false;
    r = {parts[0].toInt(), parts[1].toDouble(), parts[2].toLong(), parts[3].toLong()};
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int modeAt = args.indexOf("--mode");
    const int linesAt = args.indexOf("--lines");
    if (modeAt > 0 && linesAt > 0 && linesAt + 1 < args.size())
        return runOne(args.at(modeAt + 1), args.at(linesAt + 1).toInt());

    QList<int> counts;
    for (int i = 1; i < args.size(); ++i)
        counts << args.at(i).toInt();
    if (counts.isEmpty())
        counts = {10000, 100000};
    std::printf("| lines | pages | engine pages/s | baseline pages/s | ratio | engine peak MB | baseline peak MB | store KB/page |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const int lines : counts) {
        Result e, b;
        for (int round = 0; round < 3; ++round) {
            Result er, br;
            if (!spawn(app.applicationFilePath(), "engine", lines, er)
                || !spawn(app.applicationFilePath(), "baseline", lines, br)) {
                std::fprintf(stderr, "bench run failed for %d lines\n", lines);
                return 1;
            }
            if (round == 0 || er.seconds < e.seconds)
                e = er;
            if (round == 0 || br.seconds < b.seconds)
                b = br;
        }
        const double eps = e.pages / e.seconds, bps = b.pages / b.seconds;
        std::printf("| %d | %d | %.0f | %.0f | %.2f | %.1f | %.1f | %.1f |\n", lines, e.pages, eps, bps, eps / bps,
                    e.peakKb / 1024.0, b.peakKb / 1024.0, double(e.storeKb) / e.pages);
    }
    return 0;
}
