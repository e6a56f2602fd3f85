#pragma once
// TfrmTARN52FmtF_1: the standard layout of returns against outsourced arrivals. Full-page slips
// without a group expression (the run is one voucher); detail fields from the arrival lines and
// the arrival date.

#include "format/VRFormat.h"

class TVyQRDBText;

class TfrmTARN52FmtF_1 : public TfrmVRFormat {
    Q_OBJECT

public:
    explicit TfrmTARN52FmtF_1(TComponent* owner = nullptr, QWidget* parent = nullptr);

    // Header band.
    TVyQRDBText* txtTJ001;
    TVyQRDBText* txtPURMA002;
    TVyQRDBText* txtTJ005;
    TVyQRDBText* txtPURMA003;
    TVyQRDBText* txtCREATOR;
    TVyQRDBText* txtMF002;
    // Detail band.
    TVyQRDBText* txtCD004;
    TVyQRDBText* txtCD005;
    TVyQRDBText* txtCD006;
    TVyQRDBText* txtCD008;
    TVyQRDBText* txtTJ006;
    TVyQRDBText* txtCD007;
    TVyQRDBText* txtTJ002;
    TQRLabel* lblHyphen1;
    TVyQRDBText* txtTJ003;
    TQRLabel* lblHyphen2;
    TVyQRDBText* txtTJ004;
    TVyQRDBText* txtCC003;
    TVyQRDBText* txtTJ007;
    TVyQRDBText* txtCD026;
    TVyQRDBText* txtTJ008;
    TVyQRDBText* txtCD019;
    TVyQRDBText* txtTH003;

    int OpenReportData(const QString& sql) override;

    // Print handlers of single fields.
    void txtTJ003Print(TQRPrintable* control, QString& text);
    void txtTJ004Print(TQRPrintable* control, QString& text);
    void txtTJ005Print(TQRPrintable* control, QString& text);
    void txtCC003Print(TQRPrintable* control, QString& text);

protected:
    void QRDetailBandBeforePrint(TQRBand* band, bool& printBand) override;

private:
    void placeSkeleton();
    void buildHeader();
    void buildDetail();
};
