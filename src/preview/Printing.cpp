/*
 * Prints a report store on a system printer: both entry points first refuse with an error box when
 * no printer is installed, then either ask the set-up dialog (or an installed responder) or print
 * straight to the store's printer index.
 */
#include "preview/Printing.h"

#include "engine/QRPrinter.h"
#include "engine/preview/QRPrinterSetup.h"
#include "engine/print/QRPrintJob.h"
#include "platform/vcl/Dialogs.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <utility>

namespace vyk {

namespace {

TPrinterSetupResponder& setupResponder()
{
    // One responder shared by the whole process; an empty one means the real dialog is shown.
    static TPrinterSetupResponder responder;
    return responder;
}

bool reportNoPrinter(QWidget* parent)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        return false;
    MessageDlg(QString::fromUtf16(kNoPrinterMessage), TMsgDlgType::mtError, mbOK, {}, parent);
    return true;
}

bool printOn(TQRPrinter& store, QWidget* parent)
{
    const QStringList names = QPrinterInfo::availablePrinterNames();
    QPrinter printer(QPrinter::HighResolution);
    // An index outside the installed list leaves the QPrinter on its default printer.
    const int index = store.printerIndex();
    if (index >= 0 && index < names.size())
        printer.setPrinterName(names.at(index));
    TQRPrintJob job(store);
    if (job.print(printer))
        return true;
    MessageDlg(job.lastError(), TMsgDlgType::mtError, mbOK, {}, parent);
    return false;
}

}  // namespace

TPrinterSetupResponder SetPrinterSetupResponder(TPrinterSetupResponder responder)
{
    // Returns the previous responder so a caller can reinstall it afterwards.
    return std::exchange(setupResponder(), std::move(responder));
}

bool ChoosePrinter(TQRPrinter& store, QWidget* parent)
{
    if (reportNoPrinter(parent))
        return false;
    return setupResponder() ? setupResponder()(store) : TQRPrinterSetup::exec(store, parent);
}

bool PrintOnStorePrinter(TQRPrinter& store, QWidget* parent)
{
    return !reportNoPrinter(parent) && printOn(store, parent);
}

}  // namespace vyk
