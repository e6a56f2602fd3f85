#pragma once

class QWidget;
class TQRPrinter;

// The printer set-up dialog of a page store, preset to its printer index; accepting it stores
// the chosen printer's index back.
class TQRPrinterSetup {
public:
    static bool exec(TQRPrinter& store, QWidget* parent = nullptr);
};
