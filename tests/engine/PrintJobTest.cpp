/*
 * Tests TQRPrintJob in two ways. It prints a generated three-page report to a PDF QPrinter and
 * reads the page count and size back with the external pdfinfo tool. It also checks the fallback
 * path: when no printer is installed, printToPrinter writes a PDF to the given path instead.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ReportFixture.h"
#include "engine/print/QRPrintJob.h"

namespace {

// Three Letter pages of detail lines.
struct ThreePages : ReportFixture {
    ThreePages()
    {
        // 25 detail bands of 100 dots on a 1056-dot page without margins fit 10 per page, giving
        // 10, 10 and 5 lines on three pages.
        addRecords(std::vector<std::string>(25, "A"));
        auto* detail = addBand(TQRBand::Detail, "detail", 100);
        auto* text = new TQRDBText(detail);
        text->setDataField("NAME");
        text->setGeometry(10, 10, 300, 30);
    }
};

}  // namespace

TEST(PrintJob, PrintsEveryStoredPageOnThePrinter)
{
    ThreePages f;
    ASSERT_TRUE(f.rep.generate());
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    TQRPrintJob job(*f.rep.printer());
    // On failure the job's lastError text is streamed into the assertion message.
    ASSERT_TRUE(job.print(printer)) << job.lastError().toStdString();
    QProcess info;
    info.start("pdfinfo", {dir.filePath("printed.pdf")});
    // This needs pdfinfo on the PATH and waits at most 30 seconds for it.
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString pdfInfo = QString::fromUtf8(info.readAllStandardOutput());
    // The newline in the pattern keeps a count such as 30 from matching.
    EXPECT_TRUE(pdfInfo.contains(QRegularExpression("Pages:\\s+3\\n"))) << pdfInfo.toStdString();
    // 612 x 792 points is Letter size at 72 points per inch.
    EXPECT_TRUE(pdfInfo.contains("612 x 792 pts")) << pdfInfo.toStdString();
}

TEST(PrintJob, PrintingWithoutAPrinterWritesTheFallbackPdf)
{
    // The fallback only applies when the printer list is empty.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed; nothing to fall back from";
    ThreePages f;
    ASSERT_TRUE(f.rep.generate());
    // With no printers installed, index 3 names no printer, which forces the fallback.
    f.rep.printer()->setPrinterIndex(3);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("fallback.pdf");
    TQRPrintJob job(*f.rep.printer());
    ASSERT_TRUE(job.printToPrinter(pdf)) << job.lastError().toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file starts with the %PDF- header.
    EXPECT_TRUE(file.read(5) == "%PDF-");
}
