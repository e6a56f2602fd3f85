#pragma once
// TfrmVRBaseFmt: the base of every report format form. It holds the report (QuickRep1), the two
// client datasets that feed it, the hidden list of capital digits and the SQL builder; binds the
// report to the data fetched through the owner's server connection; binds the print-time text
// rules to the data texts by their text type; and gives the option form the operations of a
// report run (bind, open data, generate through QuickRep1).

#include "forms/VyForm.h"
#include "layout/TextRules.h"

#include <memory>
#include <QObject>
#include <QString>
#include <QStringList>

class TClientDataSetAdapter;
class TMemo;
class TQRLabel;
class TQRPrintable;
class TQuickRep;
class TVRSQLBuilder;
class TVyQRDBBarcode;
class TVyQRDBText;

namespace vyk {
class TClientDataSet;
class TCodeConverter;
class TSocketConnection;
}  // namespace vyk

// A data source: names the dataset that added barcodes read.
class TDataSource : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString DataSet READ DataSet WRITE SetDataSet)
public:
    explicit TDataSource(QObject* parent = nullptr) : QObject(parent) {}
    QString DataSet() const { return dataSet_; }
    void SetDataSet(const QString& name) { dataSet_ = name; }

private:
    QString dataSet_;
};

// What the owner option form hands a format form it creates.
struct TFormatOwnerSettings {
    vyk::TSocketConnection* Connection = nullptr;
    QStringList SysInfo;  // name=value lines
    int DateType = 1;     // the date kind, list index + 1
    QString DateFormat = QStringLiteral("/");
    QStringList CompanyInfo;  // element 1 is the company name
    QString ProgramId, DatabaseId, ContextId, UserId;
    int SendType = 0;
};

class TfrmVRBaseFmt : public TVyForm {
    Q_OBJECT

public:
    explicit TfrmVRBaseFmt(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TfrmVRBaseFmt() override;

    TVRSQLBuilder* SQLReBuilder;
    TMemo* memoChCapital;
    TQuickRep* QuickRep1;
    TQRLabel* qrLostFocus;
    vyk::TClientDataSet* ClientDataSet1;
    vyk::TClientDataSet* ClientDataSet2;
    TDataSource* dsBarCode;

    // Taken from the owner when the option form creates the format form.
    void SetOwnerSettings(const TFormatOwnerSettings& settings);
    const TFormatOwnerSettings& OwnerSettings() const { return owner_; }

    // Takes the display language and the printed-text conversion from the form's converter, the
    // client root folder from the client configuration and the capital digits from
    // memoChCapital (the simplified texts until then).
    void FormCreate(QObject* Sender) override;

    // Virtual operations, in slot order.
    virtual void OnAsteriskPrint(TQRPrintable* control, QString& text);
    virtual void BindReportData();
    // 1 data present, 0 no data, -1 failure; the layouts fetch their data.
    virtual int OpenReportData(const QString& sql);
    virtual void ConvertPrintedText(TQRPrintable* control, QString& text);
    // Raise vyk::AmountTextError for a text that is no amount.
    virtual QString AmountToChinese(const QString& amount);
    virtual QString GroupToChinese(const QString& fourDigits);
    virtual QString OptionValuesText();
    virtual void BeforeDesign();
    virtual bool CheckRelations(const QStringList& sixValues);
    virtual bool IsRelationSQLEmpty();
    virtual void ApplyRelations(const QStringList& sevenValues);
    virtual void InitRelationInfo(const QStringList& fiveTexts);
    virtual QString DataFieldList(QObject* container);
    virtual QString ExtendSQL(const QString& sql);
    virtual void BindOnPrint(TVyQRDBText* control);

    // Disables each user-added control; an added barcode also loses its data source.
    void DisableAddedControls();
    // The value of name in the owner's system information; empty when absent.
    QString SystemParameter(const QString& name) const;
    // The server object's RunFreeSQL through the owner's connection. Raises when there is none.
    int RunFreeSQL(const QString& sql);

    // Print hooks of the data texts' text types and of added barcodes.
    void OnDatePrint(TQRPrintable* control, QString& text);
    void OnPercentPrint(TQRPrintable* control, QString& text);
    void OnChinesePrint(TQRPrintable* control, QString& text);
    void OnDictionaryPrint(TQRPrintable* control, QString& text);
    void OnBarCodeInvalidChar(TVyQRDBBarcode* barcode, QString& replacement);

    // The text converted for display.
    QString ConvertForDisplay(const QString& text) const;

    // Fields.
    QString ClientRoot() const { return clientRoot_; }
    int DisplayLanguage() const { return displayLanguage_; }
    int ConvertPrintedTextSetting() const { return convertPrintedText_; }
    QString CurrentFormatName() const { return currentFormatName_; }
    void SetCurrentFormatName(const QString& name) { currentFormatName_ = name; }
    QStringList& UserAddedControls() { return userAdded_; }
    QStringList& RoutingList() { return routingList_; }
    int PageCounter() const { return pageCounter_; }
    int SendType() const { return owner_.SendType; }
    int PictureResolution() const { return pictureResolution_; }
    void SetPictureResolution(int dpi) { pictureResolution_ = dpi < 1 ? 96 : dpi; }
    bool KeepLeftMargin() const { return keepLeftMargin_; }
    bool KeepTopMargin() const { return keepTopMargin_; }
    int OutputMode() const { return outputMode_; }
    void SetOutputMode(int mode) { outputMode_ = mode; }
    bool CancelRequested() const { return cancelRequested_; }
    void SetCancelRequested(bool on) { cancelRequested_ = on; }
    QString BackgroundPicturePath() const { return backgroundPicturePath_; }
    void SetBackgroundPicturePath(const QString& path) { backgroundPicturePath_ = path; }
    const vyk::CapitalDigits& ChineseDigits() const { return digits_; }

protected:
    // What a layout's OpenReportData does: sends sql to ClientDataSet1's provider and opens the
    // rows; 1 when there are records, 0 when there are none (the dataset is closed again), -1
    // when anything failed.
    int FetchReportData(const QString& sql);
    // Report events; an override calls the inherited handler first.
    virtual void QuickRep1BeforePrint(bool& printReport);
    virtual void QuickRep1StartPage();
    void countPage() { ++pageCounter_; }

private:
    void buildComponents();
    // Hooks every data text's text-type change to BindOnPrint and binds its present type.
    void hookTextTypes();

    TFormatOwnerSettings owner_;
    QString clientRoot_;
    std::unique_ptr<TClientDataSetAdapter> data1_, data2_;
    vyk::CapitalDigits digits_ = vyk::CapitalDigits::standard();
    int displayLanguage_ = 0;
    int convertPrintedText_ = 0;
    QString currentFormatName_ = QStringLiteral("<New>");
    QStringList userAdded_;
    QStringList routingList_;
    int pageCounter_ = 0;
    int pictureResolution_ = 96;
    bool keepLeftMargin_ = true;
    bool keepTopMargin_ = true;
    int outputMode_ = 0;
    bool cancelRequested_ = false;
    QString backgroundPicturePath_;
};
