#pragma once
// Printing the stored pages of a report on a system printer (CUPS through QPrinter), with the
// printer set-up dialog preset to the store's printer index.

#include <QString>

#include <functional>

class QWidget;
class TQRPrinter;

namespace vyk {

// Shown instead of a dialog when the system has no printer.
inline constexpr const char16_t* kNoPrinterMessage = u"系统中没有安装打印机，无法打印。";

// Answers the printer set-up dialog for the store: true when a printer was chosen (its index
// stored in the store). Installed by tests and batch runs; without one the dialog is shown.
using TPrinterSetupResponder = std::function<bool(TQRPrinter& store)>;
TPrinterSetupResponder SetPrinterSetupResponder(TPrinterSetupResponder responder);

// The printer set-up dialog preset to the store's printer index; true when a printer was
// chosen. With no printer installed an error box says so instead and the answer is false.
bool ChoosePrinter(TQRPrinter& store, QWidget* parent = nullptr);

// The stored pages on the store's printer (the default one for index -1), without a dialog.
// With no printer installed, or when printing fails, an error box says so and the answer is
// false.
bool PrintOnStorePrinter(TQRPrinter& store, QWidget* parent = nullptr);

}  // namespace vyk
