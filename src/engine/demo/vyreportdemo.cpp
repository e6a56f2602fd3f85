// Renders a sample set of inspection-return slips through the report engine into a PDF file:
//   vyreportdemo [output.pdf] [slips]
// The page numbers count the whole report; numbering within each slip comes with the voucher
// format form.

#include "engine/QRPrinter.h"
#include "engine/QuickRep.h"
#include "engine/demo/SampleSlips.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("vyreportdemo.pdf");
    const int slips = argc > 2 ? std::max(1, atoi(argv[2])) : 6;

    TMemDataSet data = SampleSlipData(slips);
    TQuickRep rep;
    BuildSlipReport(rep, data);
    if (!rep.generate()) {
        std::fprintf(stderr, "vyreportdemo: %s\n", qPrintable(rep.lastError()));
        return 1;
    }
    TQRPrinter* store = rep.printer();
    if (!store->printToFile(output, TQRPrinter::Pdf)) {
        std::fprintf(stderr, "vyreportdemo: %s\n", qPrintable(store->lastError()));
        return 1;
    }
    std::printf("%s: %d sheets, %d slips\n", qPrintable(output), store->pageCount(), slips);
    return 0;
}
