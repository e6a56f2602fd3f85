/*
 * Tests loading EMF pictures as report page backgrounds. EmfWriter assembles a minimal EMF byte
 * stream record by record, blackSquare builds a known picture with it, and drawn renders a loaded
 * background onto a white 200 x 200 image so that pixels can be checked. Tests cover how
 * BackgroundPicturePath builds a file name from a root, a language, a form class and a page style.
 * They also check that a valid picture draws stretched and becomes a report's page background,
 * that unusable files leave the report's own background in place, and that malformed or randomly
 * damaged streams are refused or drawn without stopping the program.
 */
#include "layout/BackgroundPicture.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "engine/Bands.h"
#include "engine/MemDataSet.h"
#include "engine/PageContent.h"
#include "engine/QRPrinter.h"
#include "engine/QuickRep.h"

namespace {

// Writes EMF records by hand: a header for a 100 x 100 dot picture, drawing records, the end.
class EmfWriter {
public:
    // The header record comes first, and its second word gives its length as 88, so drawing
    // records start at offset 88; finish later patches the total size and the record count into
    // this header.
    EmfWriter()
    {
        put({1, 88, 0, 0, 99, 99, 0, 0, 2646, 2646, 0x464D4520, 0x10000, 0, 0, 0, 0, 0, 0, 96, 96, 25, 25});
    }
    // Each record is its type, its byte size and its coordinates; 16 is four words of four bytes.
    // Coordinates are cast to unsigned words so that negative values keep their bit pattern.
    EmfWriter& moveTo(int x, int y) { return put({27, 16, u(x), u(y)}); }
    EmfWriter& lineTo(int x, int y) { return put({54, 16, u(x), u(y)}); }
    EmfWriter& rectangle(int l, int t, int r, int b) { return put({43, 24, u(l), u(t), u(r), u(b)}); }
    // A stock object: 4 is the black brush, 7 the black pen.
    EmfWriter& selectStock(std::uint32_t object) { return put({37, 12, 0x80000000u | object}); }
    // Appends the end record, which put counts, then writes the total length at offset 48 and the
    // record count at offset 52 of a copy. For blackSquare this is 88 header + 12 + 12 for the
    // selects + 24 for the rectangle + 20 for the end, giving 156 bytes and 5 records.
    QByteArray finish()
    {
        put({14, 20, 0, 16, 20});
        QByteArray out = bytes_;
        setU32(out, 48, static_cast<std::uint32_t>(out.size()));  // nBytes
        setU32(out, 52, records_);                                 // nRecords
        return out;
    }

    // Copies the value in host byte order; the malformed-stream test also uses it to corrupt
    // single words.
    static void setU32(QByteArray& b, qsizetype at, std::uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

    // One record as its 32-bit words: type, size in bytes, then the fields.
    EmfWriter& put(std::initializer_list<std::uint32_t> words)
    {
        // Each call counts as one record, so callers pass a whole record in one call, including a
        // size word that matches its word count.
        for (std::uint32_t w : words)
            bytes_.append(reinterpret_cast<const char*>(&w), 4);
        ++records_;
        return *this;
    }

private:
    static std::uint32_t u(int v) { return static_cast<std::uint32_t>(v); }
    QByteArray bytes_;
    // Includes the header and the end record.
    std::uint32_t records_ = 0;
};

// A black square filling the middle of the picture (dots 25..75).
QByteArray blackSquare()
{
    return EmfWriter().selectStock(4).selectStock(7).rectangle(25, 25, 75, 75).finish();
}

// Fills the image white first so that anything the background leaves undrawn reads as white, then
// draws over the full 200 x 200 area.
QImage drawn(const TPageBackground& background)
{
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    background.draw(painter, QRectF(0, 0, 200, 200));
    return image;
}

// Draws nothing and serves as a marker: tests check that the report still holds this exact object
// after a failed load.
class OwnDrawing : public TPageBackground {
    void draw(QPainter&, const QRectF&) const override {}
};

// A failed write is recorded through EXPECT, but the path is still returned, so the caller carries
// on and fails later.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

}  // namespace

// The expected names join the root, C_DATA, a language prefix (1 gives CHS, 2 gives CHT), the
// class name upper-cased without Tfrm and Fmt, and a page letter. For example, TfrmTarn52Fmt in
// language 1 gives CHS_TARN52H.emf for HalfPage, F for FullPage and no letter without a page
// style. Backslashes become slashes and a missing trailing separator is added. Languages 0 and 3
// give an empty path.
TEST(BackgroundPicturePath, ComesFromLanguageClassAndPageStyle)
{
    struct Case {
        const char* root;
        int language;
        const char* className;
        int pageStyle;
        const char* path;
    };
    const Case cases[] = {
        {"/opt/vy/", 1, "TfrmTarn52Fmt", TQuickRep::HalfPage, "/opt/vy/C_DATA/CHS_TARN52H.emf"},
        {"/opt/vy/", 2, "TfrmTARN52FmtF_1", TQuickRep::FullPage, "/opt/vy/C_DATA/CHT_TARN52FF_1.emf"},
        {"/opt/vy/", 1, "TfrmTarn52Fmt", TQuickRep::NoPageStyle, "/opt/vy/C_DATA/CHS_TARN52.emf"},
        {"C:\\VY\\", 1, "TfrmTarn52Fmt", TQuickRep::FullPage, "C:/VY/C_DATA/CHS_TARN52F.emf"},
        {"/opt/vy", 2, "TfrmTarn52Fmt", TQuickRep::HalfPage, "/opt/vy/C_DATA/CHT_TARN52H.emf"},
        {"/opt/vy/", 0, "TfrmTarn52Fmt", TQuickRep::HalfPage, ""},  // English: no picture
        {"/opt/vy/", 3, "TfrmTarn52Fmt", TQuickRep::HalfPage, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " language " + std::to_string(c.language));
        EXPECT_EQ(vyk::BackgroundPicturePath(c.root, c.language, c.className, c.pageStyle), c.path);
    }
}

TEST(BackgroundPicture, DrawsAnEmfFileStretchedOverThePage)
{
    const QByteArray emf = blackSquare();
    // The hand-built stream must pass the record check, so a drawing failure below cannot be
    // blamed on the writer.
    ASSERT_TRUE(vyk::IsEmfRecordStream(emf));
    QTemporaryDir dir;
    const auto background = vyk::LoadEmfBackground(writeFile(dir, "CHS_TARN52H.emf", emf));
    ASSERT_TRUE(background);
    const QImage image = drawn(*background);
    // The 100-dot picture on a 200-dot page: its square covers 50..150.
    EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::black));
    // These points lie outside 50..150 on at least one axis, so they stay white.
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(180, 100), QColor(Qt::white));
}

// A one-row dataset and a detail band give generate a page to render. The checked point 408, 528
// is half of 816 x 1056, the page size in pixels at 96 dpi that these coordinates assume.
TEST(BackgroundPicture, BecomesTheReportsPageBackground)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "CHS_TARN52H.emf", blackSquare());
    TMemDataSet data("ClientDataSet1", {"A"});
    data.appendRow({"1"});
    TQuickRep report;
    report.setDataSet(&data);
    new TQRBand(TQRBand::Detail, &report);
    ASSERT_TRUE(vyk::LoadBackgroundPicture(report, path.toStdString()));
    ASSERT_TRUE(report.generate()) << report.lastError().toStdString();
    const QImage page = report.printer()->renderPage(1, 96);
    EXPECT_EQ(page.pixelColor(408, 528), QColor(Qt::black));  // the middle of the sheet
    EXPECT_EQ(page.pixelColor(100, 100), QColor(Qt::white));
}

// A missing or unreadable file, or one that is no EMF, leaves the report's own drawing.
TEST(BackgroundPicture, UnusableFilesAreIgnoredSilently)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("folder.emf");
    // The cases are an empty path, a missing file, a directory named like a picture, plain text,
    // and a good picture cut to 120 bytes. That cut ends inside the rectangle record, which starts
    // at 112 after the 88-byte header and two 12-byte selects.
    const std::vector<std::string> paths = {
        "",
        dir.filePath("missing.emf").toStdString(),
        dir.filePath("folder.emf").toStdString(),
        writeFile(dir, "text.emf", "not a picture").toStdString(),
        writeFile(dir, "cut.emf", blackSquare().left(120)).toStdString(),
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        TQuickRep report;
        const auto mine = std::make_shared<OwnDrawing>();
        report.setPageBackground(mine);
        EXPECT_FALSE(vyk::LoadBackgroundPicture(report, path));
        // Pointer equality: a failed load must neither replace nor clear the background.
        EXPECT_EQ(report.pageBackground(), mine);
    }
}

// Each case takes the good 156-byte square and cuts it or overwrites one word; both the record
// check and the SVG converter must reject it. A 60-byte cut is shorter than the header, 88 bytes
// is the header alone, size - 6 ends inside the end record and size - 20 drops it whole. Writing
// 14 at offset 92 gives a size that is not a multiple of 4.
TEST(BackgroundPicture, MalformedRecordStreamsAreRefused)
{
    const QByteArray good = blackSquare();
    // Copies the good stream before patching, so each case differs from it in one word only.
    auto withU32 = [&](qsizetype at, std::uint32_t v) {
        QByteArray b = good;
        EmfWriter::setU32(b, at, v);
        return b;
    };
    // The header's length, so the first drawing record has its type at 88 and its size at 92.
    const qsizetype firstRecord = 88;
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"shorter than a header", good.left(60)},
        {"header without records", good.left(88)},
        {"cut inside a record", good.left(good.size() - 6)},
        {"no end record", good.left(good.size() - 20)},
        {"first record not a header", withU32(0, 27)},
        {"wrong signature", withU32(40, 0x20464D45)},
        {"header shorter than its fields", withU32(4, 40)},
        {"record of size 0", withU32(firstRecord + 4, 0)},
        {"record size not a multiple of 4", withU32(firstRecord + 4, 14)},
        {"record running past the end", withU32(firstRecord + 4, 0x7ffffff0)},
        {"unknown record type", withU32(firstRecord, 999)},
        {"second header", withU32(firstRecord, 1)},
        {"garbage", QByteArray(4096, '\xA5')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(vyk::IsEmfRecordStream(c.bytes));
        EXPECT_TRUE(vyk::EmfToSvg(c.bytes).isEmpty());
    }
}

// Damaged copies of a good picture, from fixed seeds: some pass the record check and reach the
// converter with nonsense inside their records. Whatever it makes of them, the program goes on
// and a drawing it accepts draws.
TEST(BackgroundPicture, DamagedPicturesNeverStopTheProgram)
{
    // Adds a move, a line and a polyline so damage can land in several kinds of record. The
    // polyline is put whole: type 87, size 36 for its nine words.
    const QByteArray good = EmfWriter()
                                .selectStock(4)
                                .selectStock(7)
                                .rectangle(10, 10, 90, 40)
                                .moveTo(0, 50)
                                .lineTo(99, 50)
                                .put({87, 36, 0, 0, 99, 99, 2, 0x00100010, 0x00200030})  // polyline16
                                .finish();
    // The undamaged stream must convert, so later refusals come from the damage alone.
    ASSERT_FALSE(vyk::EmfToSvg(good).isEmpty());
    QTemporaryDir dir;
    int refused = 0;
    // Fixed seeds 1 to 60 damage the same bytes on every run, so a failure can be replayed by its
    // seed.
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        QByteArray bytes = good;
        // Between one and eight byte changes per copy.
        const int changes = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < changes; ++i) {
            // Mostly inside the drawing records, now and then in the header.
            const qsizetype at = random() % 5 == 0 ? random() % 88 : 88 + random() % (bytes.size() - 88);
            // Roughly one change in five lands in the 88-byte header and the rest between 88 and
            // the end. A third of the writes store 0xFF, which pushes any size or count it hits
            // toward its maximum; the others store a random byte.
            bytes[at] = static_cast<char>(random() % 3 == 0 ? 0xFF : random());
        }
        if (seed % 7 == 0)
            bytes.truncate(static_cast<qsizetype>(random() % bytes.size()));
        // Every seventh seed has also been cut to a random length below its size, possibly to
        // nothing, before being written and loaded.
        const auto background = vyk::LoadEmfBackground(writeFile(dir, "damaged.emf", bytes));
        if (!background) {
            ++refused;
            continue;
        }
        // The image is discarded: all that is required is that drawing returns.
        drawn(*background);
    }
    // At least one of the 60 copies must be refused, showing that the damage reaches the checks;
    // no number of accepted copies is required.
    EXPECT_GT(refused, 0);
}
