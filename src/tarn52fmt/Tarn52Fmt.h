#pragma once
// TfrmTarn52Fmt: the standard layout of returns against outsourced receipts. Half-page slips,
// one voucher per supplier and return date; detail fields from the receipt lines.

#include "format/VRFormat.h"

class TVyQRDBText;

class TfrmTarn52Fmt : public TfrmVRFormat {
    Q_OBJECT

public:
    explicit TfrmTarn52Fmt(TComponent* owner = nullptr, QWidget* parent = nullptr);

    // Header band.
    TVyQRDBText* txtTJ001;
    TVyQRDBText* txtPURMA002;
    TVyQRDBText* txtTJ005;
    TVyQRDBText* txtPURMA003;
    TVyQRDBText* txtCREATOR;
    TVyQRDBText* txtMF002;
    // Detail band.
    TVyQRDBText* txtTI004;
    TVyQRDBText* txtTI005;
    TVyQRDBText* txtTI006;
    TVyQRDBText* txtTI007;
    TVyQRDBText* txtTJ006;
    TVyQRDBText* txtTI008;
    TVyQRDBText* txtTJ002;
    TQRLabel* lblHyphen1;
    TVyQRDBText* txtTJ003;
    TQRLabel* lblHyphen2;
    TVyQRDBText* txtTJ004;
    TVyQRDBText* txtTI018;
    TVyQRDBText* txtTJ007;
    TVyQRDBText* txtTI049;
    TVyQRDBText* txtTJ008;
    TVyQRDBText* txtTI016;
    TVyQRDBText* txtTH003;
    // Sign-off band.
    TVyQRDBText* txtCreatorB;
    TVyQRDBText* txtMF002B;

    int OpenReportData(const QString& sql) override;

    // Print handlers of single fields.
    void txtTJ003Print(TQRPrintable* control, QString& text);
    void txtTJ004Print(TQRPrintable* control, QString& text);
    void txtTJ005Print(TQRPrintable* control, QString& text);
    void txtTI018Print(TQRPrintable* control, QString& text);

protected:
    void QRDetailBandBeforePrint(TQRBand* band, bool& printBand) override;

private:
    void buildHeader();
    void buildDetail();
    void buildSignOff();
};
