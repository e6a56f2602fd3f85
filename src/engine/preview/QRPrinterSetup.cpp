/*
 * Runs the platform print dialog preset to the store's printer index and, when the user accepts,
 * writes the chosen printer's index back to the store.
 */
#include "engine/preview/QRPrinterSetup.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "engine/QRPrinter.h"

bool TQRPrinterSetup::exec(TQRPrinter& store, QWidget* parent)
{
    const QStringList names = QPrinterInfo::availablePrinterNames();
    QPrinter printer(QPrinter::HighResolution);
    const int index = store.printerIndex();
    if (index >= 0 && index < names.size())
        printer.setPrinterName(names.at(index));
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // A chosen name that is not in the list stores -1.
    store.setPrinterIndex(names.indexOf(printer.printerName()));
    return true;
}
