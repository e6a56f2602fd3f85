#pragma once
// TfrmVRBaseOpt: the report option base. It turns the user's conditions into the report's
// statement (through its TReportQuery, which the concrete report fills in BuildSQL), applies the
// user's data permissions, opens the chosen format form with it and hands the format form to
// preview, print or picture output. It carries the controls every report option form has
// besides the report's own conditions: layout list, printer and paper, date type, the fax/e-mail
// page, and the print, preview and design buttons. It is also the form the plug-in's controller
// drives.

#include "forms/BaseGene.h"
#include "frame/VRBaseOptIntf.h"
#include "report/FormatRun.h"

#include <QStringList>

#include <functional>
#include <memory>

class TBitBtn;
class TComboBox;
class TEdit;
class TLabel;
class TMemo;
class TRadioGroup;
class TTabSheet;
class TfrmVRBaseFmt;

namespace vyk::report {
class TReportQuery;
}

// Creates a format form of one layout class, owned by the option form.
using TFormatFactory = std::function<TfrmVRBaseFmt*(TComponent* owner)>;
// Registers the format-form class a report's FormatClass names; a later registration replaces it.
void RegisterFormatClass(const QString& className, TFormatFactory factory);
bool IsFormatClassRegistered(const QString& className);

// What a run does with an opened format form: Run gets output mode 0 (preview) or 1 (print),
// Pictures a host-driven picture run's base file name and picture kind. Each answers whether the
// output was made. They are the format form's preview, printing and picture series unless a test
// replaces them; an empty member restores that.
struct TFormatOutputs {
    std::function<bool(TfrmVRBaseFmt& format, int outputMode)> Run;
    std::function<bool(TfrmVRBaseFmt& format, const QString& fileName, int kind)> Pictures;
};
void SetFormatOutputs(TFormatOutputs outputs);

class TfrmVRBaseOpt : public TfrmBaseGene, public vyk::TVRBaseOptFormIntf {
    Q_OBJECT

public:
    ~TfrmVRBaseOpt() override;

    // --- Controls ---
    TBitBtn* btnPreview;
    TBitBtn* btnDesign;
    TBitBtn* btnPrintSetup;
    TBitBtn* btnPaperSize;
    TLabel* lblFormStyleName;
    TComboBox* cboFormStyleName;
    TBitBtn* btnDelFormStype;
    TLabel* lblDateType;
    TComboBox* cboDateType;
    TTabSheet* tsFEP;
    TRadioGroup* rgSendType;
    TLabel* lblSendStatus;
    TComboBox* cboSendStatus;
    TLabel* lblSendWay;
    TComboBox* cboSendWay;
    TLabel* lblFaxEmail;
    TEdit* edtFaxEmailData;
    TMemo* moPaperSize;
    TMemo* moUnits;

    // --- State ---
    vyk::report::TReportQuery& Query() { return *query_; }
    const vyk::report::TReportQuery& Query() const { return *query_; }
    bool SQLBuilderOn = true;
    bool SQLBuilderEnabled = true;
    bool TablePowerOn = false;
    QString RTBuilderDataPath;
    QString ClientPath, ProfilePath;
    QString FormatClass;  // the registered class name of the layout to create
    TfrmVRBaseFmt* DesignerForm = nullptr;
    int PrinterIndex = -1;
    QStringList CompanyInfo;
    QString DefaultFormatName;
    QString SendRouting, SendKeyField, SendAddressField;
    QString SavedControls;
    QString KindType, KindClass, KindTitle;
    bool FromKeys = false, ForOutput = false;

    // --- Statement pieces (static setters of the query) ---
    void SetSelect(const QString& Text);
    void SetFrom(const QString& Text);
    void SetJoin(const QString& Text);
    void SetWhere(const QString& Text);
    void SetGroupBy(const QString& Text);
    void SetOrderBy(const QString& Text);

    // --- Virtual operations of the report option base, in slot order ---
    virtual void LoadDefaultFormat();
    bool Run(bool Preview) override;
    bool RunForKeys(const vyk::Variant& Keys, bool Preview) override;
    virtual void CollectSavedControls();
    virtual void BuildSQL(int Mode, const vyk::Variant& Conditions, std::string& SQL);
    virtual void FormatOpened(TfrmVRBaseFmt* Format);
    virtual void FinishSQL(std::string& SQL);
    virtual int PrepareSQL();
    bool OutputForKeys(const vyk::Variant& Keys, int Kind, int Resolution, const std::string& FileName,
                       const std::string& Extra) override;

    // --- Overrides of the generic form ---
    void SetupOptions() override;
    bool Init(const vyk::Variant& Params) override;
    bool FillConditionValues(vyk::Variant& Values, int OwnCount) override;
    bool FillConditionFields(vyk::Variant& Fields, int OwnCount) override;
    void ApplyPermissions() override;

    // --- Static operations ---
    void SetFormatClass(const QString& ClassName);
    void FillFormatList();
    bool MatchFormatCondition(const QString& Text);
    std::string ApplyTablePower(const std::string& SQL) const;
    // 1 report ready (Format alive), 0 no data, -1 failure (Format null).
    int OpenFormat(const std::string& SQL, TfrmVRBaseFmt*& Format);
    bool RunFormat(const std::string& SQL, bool Preview);
    void CloseDesigner() override;

    // --- Published handlers ---
    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void FormDestroy(QObject* Sender) override;
    void btnOkClick(QObject* Sender) override;
    virtual void btnPreviewClick(QObject* Sender);
    // Saves the saved controls' values as a scheme under the name the condition editor asks
    // for (no condition editor in the traditional-Chinese edition).
    void btnInsertClick(QObject* Sender) override;
    virtual void btnPrintSetupClick(QObject* Sender);
    virtual void btnPaperSizeClick(QObject* Sender);
    virtual void btnDelFormStypeClick(QObject* Sender);
    virtual void cboFormStyleNameKeyPress(QObject* Sender, QChar& Key);
    virtual void cboFormStyleNameDropDown(QObject* Sender);
    virtual void rgSendTypeClick(QObject* Sender);
    virtual void cboSendWayChange(QObject* Sender);
    void pgOptionChange(QObject* Sender) override;

    // --- The controller's view of the form ---
    QWidget* FormWidget() override { return this; }
    int ShowModal() override { return TForm::ShowModal(); }
    void SetModuleFileName(const std::string& Path) override;
    void SetHostObject(const vyk::Variant& Value) override { HostObject = Value; }
    void SetHostConditions(const vyk::Variant& Params) override { TfrmBaseGene::SetHostConditions(Params); }
    std::string GetVersion() const override { return VersionText.toStdString(); }
    std::string GetUserId() const override { return UserId.toStdString(); }
    std::string GetDatabaseId() const override { return DatabaseId.toStdString(); }
    std::string GetProgramId() const override { return ProgramId.toStdString(); }
    std::string GetFormTitle() const override { return FormTitle.toStdString(); }
    std::int32_t GetReturnCode() const override { return ReturnCode; }
    vyk::Variant GetReturnValue() const override { return ReturnValue; }
    vyk::TNotifyEvent GetOnShow() const override { return hostOnShow_; }
    void SetOnShow(vyk::TNotifyEvent Handler) override { hostOnShow_ = std::move(Handler); }
    vyk::TNotifyEvent GetOnHide() const override { return hostOnHide_; }
    void SetOnHide(vyk::TNotifyEvent Handler) override { hostOnHide_ = std::move(Handler); }
    vyk::TNotifyEvent GetOnDestroy() const override { return hostOnDestroy_; }
    void SetOnDestroy(vyk::TNotifyEvent Handler) override { hostOnDestroy_ = std::move(Handler); }
    bool IsDestroying() const override { return destroying_; }
    void Free() override;

    std::int32_t ReturnCode = 0;
    vyk::Variant ReturnValue;

protected:
    TfrmVRBaseOpt(std::unique_ptr<vyk::report::TReportQuery> query, TComponent* owner, QWidget* parent);

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // The layout name the user's option file keeps for this program and document type, when it
    // is not "<New>", becomes the chosen layout.
    void SelectUserDefaultFormat(const QString& DocType);
    void SelectFormat(const QString& Name);
    // The run for host keys up to the opened data; SQL is the finished statement.
    std::string StatementForKeys(const vyk::Variant& Keys);
    vyk::report::TRunPrompts RunPrompts();

private:
    void createControls();
    void createSystemControls();
    void createSendPage();
    void readClientConfiguration();
    void lookUpCompany();
    bool deleteFormat(const QString& name);
    void followSendWay();

    std::unique_ptr<vyk::report::TReportQuery> query_;
    vyk::TNotifyEvent hostOnShow_, hostOnHide_, hostOnDestroy_;
    bool destroying_ = false;
};
