#pragma once

#include <QString>

class QPrinter;
class TQRPrinter;

// Prints the pages of a page store on a printer: every page drawn through the store's
// paintPage, the printer's page set from the store's paper.
class TQRPrintJob {
public:
    explicit TQRPrintJob(TQRPrinter& store) : store_(store) {}

    bool print(QPrinter& printer);
    // Prints on the printer of the store's printer index (the default printer for -1); with no
    // printer installed writes the PDF file fallbackFile instead.
    bool printToPrinter(const QString& fallbackFile);
    QString lastError() const;

private:
    TQRPrinter& store_;
};
