/*
 * Tests TPrintPDF, which writes page pictures into a PDF file. writePdf drives the call order:
 * file name and page setup, BeginDoc, one DrawBitmap per picture, EndDoc, then it reads the file
 * back. readCrossReference follows startxref and the cross-reference table to each object so tests
 * can compare object bodies exactly. The tests cover object numbering and placement matrices, the
 * packed RGB pixel data, and information strings read back with the qpdf and pdfinfo tools. They
 * also cover the private temporary folder and its removal, and the errors raised on misuse.
 */
#include "layout/libPDF.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// A page picture as the preview renders it: 16 bits per pixel, white with a black frame.
QImage pagePicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB16);
    picture.fill(Qt::white);
    // Only row 0 is blackened; the rest stays white.
    for (int x = 0; x < width; ++x)
        picture.setPixel(x, 0, qRgb(0, 0, 0));
    return picture;
}

// Pictures go down the page at y 0, 100, 200 and so on. setUp runs after the page setup and file
// name, so it can override them before BeginDoc. Returns the file's bytes, or an empty array if
// the file cannot be opened.
QByteArray writePdf(const QString& fileName, const std::vector<QImage>& pictures, int width,
                    int height, const std::function<void(TPrintPDF&)>& setUp = {})
{
    TPrintPDF pdf;
    pdf.SetScreenResolution({96, 96});
    pdf.SetCompress(true);
    pdf.SetPageWidth(width);
    pdf.SetPageHeight(height);
    pdf.SetFileName(fileName);
    if (setUp)
        setUp(pdf);
    pdf.BeginDoc();
    int y = 0;
    for (const QImage& picture : pictures) {
        pdf.DrawBitmap(0, y, picture);
        y += 100;
    }
    pdf.EndDoc();
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file's objects as the cross-reference table finds them, after checking that the table
// and startxref point where they say.
struct PdfFile {
    std::map<int, std::string> objects;  // body between "N 0 obj\r\n" and "endobj\r\n"
    // The count from the table header, which includes the free object 0.
    int size = 0;
    // Byte offset of the xref keyword taken from startxref; the trailer must repeat it.
    qsizetype xref = 0;
    std::string trailer;  // from "trailer" to the end
};

// Reads the offset after the last startxref and checks that a single subsection starting at 0 is
// there. Entries are 20 bytes each: entry 0 must be the free head, and each later entry must be in
// use with generation 0 and point exactly at its "N 0 obj" line. A body runs to the next endobj,
// and everything after the table is the trailer.
PdfFile readCrossReference(const QByteArray& pdf)
{
    PdfFile file;
    const qsizetype startxref = pdf.lastIndexOf("startxref\r\n");
    EXPECT_GT(startxref, 0);
    // 11 is the length of startxref plus CRLF; the number runs up to the next CR.
    const qsizetype xref = pdf.mid(startxref + 11).split('\r').first().toLongLong();
    file.xref = xref;
    EXPECT_TRUE(pdf.mid(xref).startsWith("xref\r\n0 ")) << "startxref points at " << xref;
    // 8 skips "xref", CRLF, the starting 0 and a space, leaving the object count up to the next
    // CRLF.
    const QByteArray header = pdf.mid(xref + 8, pdf.indexOf("\r\n", xref + 8) - xref - 8);
    file.size = header.toInt();
    // Entries start after the count and its CRLF.
    const qsizetype entries = xref + 8 + header.size() + 2;
    EXPECT_EQ(pdf.mid(entries, 20), QByteArray("0000000000 65535 f\r\n"));
    for (int object = 1; object < file.size; ++object) {
        const QByteArray entry = pdf.mid(entries + 20 * object, 20);
        EXPECT_TRUE(entry.endsWith(" 00000 n\r\n")) << entry.constData();
        const qsizetype offset = entry.left(10).toLongLong();
        const QByteArray opening = QByteArray::number(object) + " 0 obj\r\n";
        EXPECT_EQ(pdf.mid(offset, opening.size()), opening) << "object " << object;
        const qsizetype body = offset + opening.size();
        file.objects[object] = pdf.mid(body, pdf.indexOf("endobj\r\n", body) - body).toStdString();
    }
    file.trailer = pdf.mid(entries + 20 * file.size).toStdString();
    return file;
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Waits up to 60 seconds and returns standard output followed by standard error; the exit code is
// written only when a pointer is passed.
QString runTool(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

// Success needs both a zero exit code and the no-errors line; the whole report is printed on
// failure.
void expectQpdfAccepts(const QString& fileName)
{
    int exitCode = -1;
    const QString report = runTool("qpdf", {"--check", fileName}, &exitCode);
    EXPECT_EQ(exitCode, 0) << report.toStdString();
    EXPECT_TRUE(report.contains("No syntax or stream encoding errors")) << report.toStdString();
}

}  // namespace

// One picture filling an 816 x 1056 page gives 23 objects plus the free entry 0, so /Size is 24.
// Object 1 is the info dictionary named in the trailer and 2 is the content stream, with 3 holding
// its length. Then 4 is the outlines, 5 and 18 are fonts F1 and F14, 19 is the page tree and 20
// the resources. Finally 21 is the image, 22 the page and 23 the catalog.
TEST(PdfWriter, OnePicturePageHasTheDocumentedObjectsOffsetsAndMatrix)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("slip.pdf");
    const QByteArray pdf = writePdf(name, {pagePicture(816, 1056)}, 816, 1056);
    ASSERT_TRUE(pdf.startsWith("%PDF-1.4\r\n1 0 obj\r\n"));
    ASSERT_TRUE(pdf.endsWith("%%EOF\r\n"));

    PdfFile file = readCrossReference(pdf);
    EXPECT_EQ(file.size, 24);
    EXPECT_EQ(file.trailer, "trailer\r\n<< /Size 24\r\n/Root 23 0 R\r\n/Info 1 0 R\r\n>>\r\nstartxref\r\n" +
                                std::to_string(file.xref) + "\r\n%%EOF\r\n");

    // 867 = 816 x 816 / 768 and 1093 = 1056 x 1056 / 1020, both truncated; -37 = 1056 - 0 - 1093.
    const std::string drawing = "q\r\n867 0 0 1093 0 -37 cm\r\n/Im1 Do\r\nQ\r\n";
    EXPECT_EQ(file.objects[2], "<< /Length 3 0 R\r\n >>\r\nstream\r\n" + drawing + "endstream\r\n");
    // Object 3 holds the content stream's byte count that object 2 refers to.
    EXPECT_EQ(file.objects[3], std::to_string(drawing.size()) + "\r\n");
    EXPECT_EQ(file.objects[4], "<< /Type /Outlines\r\n/Count 0\r\n>>\r\n");
    EXPECT_EQ(file.objects[5], "<< /Type /Font\r\n/Subtype /Type1\r\n/Name /F1\r\n/BaseFont /Helvetica\r\n"
                               "/Encoding /WinAnsiEncoding\r\n>>\r\n");
    EXPECT_TRUE(contains(file.objects[18], "/Name /F14\r\n/BaseFont /ZapfDingbats\r\n"));
    EXPECT_EQ(file.objects[19], "<< /Type /Pages\r\n/Kids [\r\n22 0 R\r\n]\r\n/Count 1\r\n>>\r\n");
    EXPECT_TRUE(file.objects[20].starts_with("<< /ProcSet [ /PDF /Text /ImageC]\r\n/XObject << \r\n"
                                            "/Im1 21 0 R\r\n>>\r\n/Font << \r\n/F1 5 0 R \r\n"));
    EXPECT_TRUE(file.objects[20].ends_with("/F14 18 0 R \r\n>>\r\n>>\r\n"));
    // 2585088 = 816 x 1056 x 3: the image is stored as 8-bit RGB although the picture has 16 bits
    // per pixel.
    EXPECT_TRUE(file.objects[21].starts_with("<< /Type /XObject\r\n/Subtype /Image\r\n/Width 816\r\n"
                                            "/Height 1056\r\n/ColorSpace /DeviceRGB\r\n/BitsPerComponent 8\r\n"
                                            "/Length 2585088\r\n/Name /Im1\r\n>>\r\nstream\r\n"));
    EXPECT_TRUE(file.objects[21].ends_with("\r\nendstream\r\n"));
    EXPECT_EQ(file.objects[22], "<< /Type /Page\r\n/Parent 19 0 R\r\n/MediaBox [ 0 0 816 1056]\r\n"
                                "/Contents 2 0 R\r\n/Resources 20 0 R\r\n>>\r\n");
    EXPECT_EQ(file.objects[23], "<< /Type /Catalog\r\n/Pages 19 0 R\r\n/Outlines 4 0 R\r\n>>\r\n");
    expectQpdfAccepts(name);
}

// Each extra picture adds one image object, so the page moves to 23, the catalog to 24 and /Size
// to 25. First picture: 96 x 612 / 768 = 76.5 gives 76, and 102 x 792 / 1020 = 79.2 gives 79, at y
// = 792 - 0 - 79 = 713. Second: 153 and 39.6 gives 39, at y = 792 - 100 - 39 = 653.
TEST(PdfWriter, MorePicturesOnThePageShiftThePageAndCatalogNumbers)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("two.pdf");
    const QByteArray pdf = writePdf(name, {pagePicture(96, 102), pagePicture(192, 51)}, 612, 792);

    PdfFile file = readCrossReference(pdf);
    EXPECT_EQ(file.size, 25);
    // 612 / 768 and 792 / 1020 of each picture's pixels, the second 100 points lower.
    EXPECT_TRUE(contains(file.objects[2], "q\r\n76 0 0 79 0 713 cm\r\n/Im1 Do\r\nQ\r\n"
                                         "q\r\n153 0 0 39 0 653 cm\r\n/Im2 Do\r\nQ\r\n"));
    EXPECT_TRUE(contains(file.objects[19], "/Kids [\r\n23 0 R\r\n]"));
    EXPECT_TRUE(contains(file.objects[20], "/Im1 21 0 R\r\n/Im2 22 0 R\r\n>>"));
    EXPECT_TRUE(contains(file.objects[22], "/Width 192\r\n/Height 51\r\n"));
    EXPECT_TRUE(file.objects[23].starts_with("<< /Type /Page\r\n"));
    EXPECT_TRUE(contains(file.trailer, "/Root 24 0 R"));
    expectQpdfAccepts(name);
}

TEST(PdfWriter, PictureBodyIsPackedRgbRowsTopToBottomOnWhitePaper)
{
    struct Case {
        const char* name;
        QImage picture;
        QByteArray pixels;
    };
    // Three pixels a row: a row of 9 bytes that a careless copy pads to 12.
    QImage colours(3, 2, QImage::Format_RGB16);
    const QRgb values[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                           qRgb(0, 0, 0),   qRgb(255, 255, 255), qRgb(255, 255, 0)};
    for (int i = 0; i < 6; ++i)
        colours.setPixel(i % 3, i / 3, values[i]);
    // The fully transparent pixel must come out white, as on white paper, while the opaque blue
    // stays blue.
    QImage transparent(2, 1, QImage::Format_ARGB32);
    transparent.setPixel(0, 0, qRgba(0, 0, 0, 0));
    transparent.setPixel(1, 0, qRgba(0, 0, 255, 255));
    const Case cases[] = {
        {"16-bit colours", colours, QByteArray::fromHex("ff0000 00ff00 0000ff 000000 ffffff ffff00")},
        {"transparent pixel", transparent, QByteArray::fromHex("ffffff 0000ff")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QByteArray pdf = writePdf(dir.filePath("p.pdf"), {c.picture}, 612, 792);
        PdfFile file = readCrossReference(pdf);
        const std::string& body = file.objects[21];
        // The stream must hold exactly the packed bytes with no row padding: 18 bytes for the 3 x
        // 2 picture and 6 for the 2 x 1.
        EXPECT_EQ(body.substr(body.find("stream\r\n") + 8), (c.pixels + "\r\nendstream\r\n").toStdString());
        EXPECT_TRUE(contains(body, "/Length " + std::to_string(c.pixels.size()) + "\r\n"));
    }
}

// Each text goes into all six information fields; qpdf must accept the file, and pdfinfo must show
// the text back with its parentheses, backslashes and Chinese intact.
TEST(PdfWriter, InformationTextsWithDelimitersAndChineseStayReadable)
{
    const QString texts[] = {
        "Slip (draft",
        "C:\\slips\\) end \\",
        QString::fromUtf8("委外进货检验退货单 (TARN52)"),
        "line\nbreak",
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        QTemporaryDir dir;
        const QString name = dir.filePath("info.pdf");
        writePdf(name, {pagePicture(10, 10)}, 612, 792, [&](TPrintPDF& pdf) {
            pdf.SetTITLE(text);
            pdf.SetAuthor(text);
            pdf.SetSubject(text);
            pdf.SetKeywords(text);
            pdf.SetCreator(text);
            pdf.SetProducer(text);
        });
        expectQpdfAccepts(name);
        const QString info = runTool("pdfinfo", {"-enc", "UTF-8", name});
        for (const char* field : {"Title", "Author", "Subject", "Keywords", "Creator", "Producer"}) {
            const QRegularExpression pattern(QString("^%1:\\s+(.*)$").arg(field),
                                             QRegularExpression::MultilineOption);
            // The capture takes one line, so it is compared with the text only up to its first
            // newline.
            const QString shown = pattern.match(info).captured(1);
            // pdfinfo prints a line break inside a value as it is.
            EXPECT_EQ(shown.toStdString(), text.section(QChar(10), 0, 0).toStdString()) << field;
        }
    }
}

// TMPDIR points at a scratch folder so the writer's temporary folder can be found. While a
// document is open, exactly one tarn52-pdf-* folder must exist, with no group or other read or
// execute permission, and it must hold ~tmpim1. After a normal EndDoc, after EndDoc throws for a
// missing output folder, or after destruction without EndDoc, only the out folder may remain, and
// only the written case leaves a PDF.
TEST(PdfWriter, TemporaryPicturesLiveInAPrivateFolderRemovedAfterEveryEnding)
{
    QTemporaryDir scratch;
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(scratch.path()));
    const auto leftovers = [&] {
        return QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    };

    enum Ending { Written, OutputFails, Abandoned };
    struct Case {
        const char* name;
        QString output;
        Ending ending;
    };
    const Case cases[] = {
        {"written", scratch.filePath("out/ok.pdf"), Written},
        {"output cannot be written", scratch.filePath("missing/folder/x.pdf"), OutputFails},
        {"abandoned without EndDoc", scratch.filePath("out/never.pdf"), Abandoned},
    };
    QDir(scratch.path()).mkdir("out");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            TPrintPDF pdf;
            pdf.SetFileName(c.output);
            pdf.BeginDoc();
            pdf.DrawBitmap(0, 0, pagePicture(20, 20));
            const QStringList folders = QDir(scratch.path()).entryList({"tarn52-pdf-*"}, QDir::Dirs);
            ASSERT_EQ(folders.size(), 1);
            const QFileInfo folder(scratch.filePath(folders.first()));
            EXPECT_FALSE(folder.permissions().testAnyFlags(QFile::ReadGroup | QFile::ExeGroup |
                                                           QFile::ReadOther | QFile::ExeOther));
            EXPECT_TRUE(QFile::exists(folder.filePath() + "/~tmpim1"));
            if (c.ending == Written) {
                pdf.EndDoc();
            } else if (c.ending == OutputFails) {
                EXPECT_THROW(pdf.EndDoc(), TPDFError);
            }
        }
        EXPECT_EQ(leftovers(), QStringList{"out"});
    }
    EXPECT_TRUE(QFile::exists(scratch.filePath("out/ok.pdf")));
    EXPECT_FALSE(QFile::exists(scratch.filePath("out/never.pdf")));
    // Restores the caller's TMPDIR for later tests.
    qputenv("TMPDIR", savedTmp);
}

// Each misuse runs on a fresh writer and must throw TPDFError with exactly the listed message.
// EndDoc twice shows that the first EndDoc closes the document, so the second counts as having no
// BeginDoc. A width set to 0 after BeginDoc is caught only at EndDoc, whose message shows the
// default height of 792.
TEST(PdfWriter, MisuseRaisesAClearError)
{
    struct Case {
        const char* name;
        std::function<void(TPrintPDF&)> use;
        const char* message;
    };
    const Case cases[] = {
        {"picture before BeginDoc", [](TPrintPDF& p) { p.DrawBitmap(0, 0, pagePicture(2, 2)); },
         "DrawBitmap called without BeginDoc"},
        {"EndDoc before BeginDoc", [](TPrintPDF& p) { p.EndDoc(); }, "EndDoc called without BeginDoc"},
        {"empty picture", [](TPrintPDF& p) { p.BeginDoc(); p.DrawBitmap(0, 0, QImage()); },
         "DrawBitmap: the picture is empty"},
        {"no page width", [](TPrintPDF& p) { p.BeginDoc(); p.SetPageWidth(0); p.EndDoc(); },
         "EndDoc: the page size 0 x 792 is not positive"},
        {"EndDoc twice", [](TPrintPDF& p) { p.BeginDoc(); p.EndDoc(); p.EndDoc(); },
         "EndDoc called without BeginDoc"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPrintPDF pdf;
        pdf.SetFileName(dir.filePath("misuse.pdf"));
        try {
            c.use(pdf);
            ADD_FAILURE() << "no error raised";
        } catch (const TPDFError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}
