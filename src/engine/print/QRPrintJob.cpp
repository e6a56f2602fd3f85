/*
 * Prints a page store on a QPrinter. The printer prints on the full page with the store's page
 * layout, and paintAll gets a callback that advances pages with the printer's newPage.
 */
#include "engine/print/QRPrintJob.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include "engine/QRPrinter.h"

bool TQRPrintJob::print(QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(store_.pageLayout());
    // The target is the printer's name, or the output file name when the printer has no name.
    const QString target = printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName();
    return store_.paintAll(printer, [&printer] { return printer.newPage(); }, target);
}

bool TQRPrintJob::printToPrinter(const QString& fallbackFile)
{
    const QStringList names = QPrinterInfo::availablePrinterNames();
    if (names.isEmpty())
        return store_.printToFile(fallbackFile, TQRPrinter::Pdf);
    QPrinter printer(QPrinter::HighResolution);
    const int index = store_.printerIndex();
    if (index >= 0 && index < names.size())
        printer.setPrinterName(names.at(index));
    return print(printer);
}

QString TQRPrintJob::lastError() const
{
    return store_.lastError();
}
