#pragma once
// TfrmBaseGene: the generic option form every report option form derives from. It owns the
// option pages with the print date, the condition array that hands the user's conditions to the
// query builder, the host's automation objects and the application server, the message-code
// dialogs, the keyboard and Enter rules, date entry and required fields, and the list of saved
// condition schemes.
//
// The report option base and the report form take part through the virtual operations below,
// declared in their fixed slot order; an override calls the inherited one first.
// The operations are split over several files by their seams: BaseGene.cpp (components, Init,
// the condition array), BaseGeneMessages.cpp, BaseGeneKeys.cpp, BaseGeneDates.cpp (date entry
// and required fields), BaseGeneServer.cpp (host objects, application server, server
// controller) and BaseGeneSchemes.cpp (the scheme list).

#include "forms/VyForm.h"
#include "platform/Variant.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class TBitBtn;
class TDBLabel;
class TExtPageControl;
class TF2Button;
class TImageList;
class TLabel;
class TListView;
class TMaskEdit;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TSelectPanel;
class TSplitter;
class TStringGrid;
class TTabSheet;
class TToolBar;
class TToolButton;

namespace vyk {
class DateEntry;
class TClientDataSet;
class TSchemePanel;
class TSocketConnection;
}  // namespace vyk

class TfrmBaseGene : public TVyForm {
    Q_OBJECT
    Q_PROPERTY(bool WantLog MEMBER WantLog)

public:
    explicit TfrmBaseGene(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TfrmBaseGene() override;

    // --- Components of the form ---
    TPanel* pnlCondition;
    TLabel* lblCondition;
    TToolBar* ToolBar1;
    TImageList* ImageList1;
    TImageList* ImageList2;
    TToolButton* btnInsert;
    TToolButton* btnOpen;
    TToolButton* btnDelete;
    TToolButton* ToolButton1;
    TListView* lstCondition;
    TSplitter* Splitter1;
    TExtPageControl* pgOption;
    TTabSheet* tsOption1;
    TTabSheet* tsOption2;
    TDBLabel* lblToday;
    TMaskEdit* edPrintDate;
    TF2Button* btnPrintDate;
    TPanel* Panel1;
    TBitBtn* btnOk;
    TBitBtn* btnCancel;
    vyk::TSocketConnection* MainMidas;
    vyk::TClientDataSet* ClientDataSet1;
    TPopupMenu* muOperation;
    TMenuItem* N2;
    TMenuItem* N3;
    TPopupMenu* mnList;
    TMenuItem* N7;
    TMenuItem* N8;
    TMenuItem* N9;
    TMenuItem* N10;
    // The condition schemes of lstCondition (none in the traditional-Chinese edition, which
    // keeps user-defined conditions instead).
    vyk::TSchemePanel* Schemes = nullptr;

    // --- State ---
    vyk::Variant HostObject;       // the host's work-center manager
    vyk::Variant F2WindowObject;   // HostObject.Com_F2Window, only with ServiceFlags bit 2
    vyk::Variant ValidatorObject;  // HostObject.Com_Validator
    vyk::Variant CounterObject;    // HostObject.Com_Counter
    vyk::Variant AppServer;        // the report's application server
    QString UserId, DatabaseId, ContextId;
    QString CompanyName;       // system information "VYK002"
    QString ProgramId;         // upper-case program code, from the module file name
    QString ServerClassName;   // ProgramId + "S.Class1"
    QString FormTitle;         // caption before the company part
    QString ReportKind;        // "R" in the generic form
    int EnvCount = 0;
    int OptionCount = 0;
    int BaseOptionCount = 0;
    bool AllowNoOptions = false;
    vyk::Variant ConditionArray;
    QString MessageCodes;  // each code followed by "; "
    QString MessageTexts;  // each text followed by "; "
    std::uint8_t ServiceFlags = 0;  // bit 2: use the F2 window object
    QStringList SysInfoCache;       // name=value
    QList<QPointer<QWidget>> PageEndControls;
    QString DateFieldNames, MonthFieldNames;
    QString RequiredSpec;
    QStringList ColorSnapshot;  // name=colour, ".edBegin=" etc. for range panels
    // Replaced handlers by "<field>.OnEnter", "<field>.OnExit" and "<button>.OnClick"; a
    // handler is one value here (its code and its receiver together).
    QMap<QString, TMethod> SavedFieldEvents;
    QMap<QString, TMethod> SavedButtonEvents;
    QStringList RelativeDateRules;
    bool ValidationFailed = false;
    bool SuppressMessages = false;
    QPointer<QWidget> FocusControl;
    int VersionType = 0;
    int ProductKind = 0;
    QString ModuleFileName;
    QString PermissionText;
    WId ParentWindow = 0;
    vyk::Variant HostOptions;
    bool SystemPageReady = false;
    bool WantLog = false;
    bool DefaultRun = true;  // read by the report option base
    QString VersionText;
    // Set by the field-array fill; passed to the server controller.
    std::uint8_t FieldFillFlag = 0;

    // The permission record (ReadPermissions).
    QString PermissionToken1, PermissionLetters, PermissionToken5, PermissionToken6;
    bool PermissionFlag2 = false, PermissionFlag3 = false;
    QString PermissionField2, PermissionField3;
    bool PickFlag7 = true, PickFlag8 = true;
    bool LocalServer = false;

    // Handlers installed on date fields and guarded buttons.
    TNotifyEvent OnDateFieldEnter;
    TNotifyEvent OnDateFieldExit;
    TNotifyEvent OnRequiredExit;

    // --- Virtual operations, in slot order ---
    virtual void LayoutSystemPage();
    virtual bool BuildConditionArray();
    virtual void SetupOptions();
    virtual void PickPhrase(QWidget* Control);
    virtual void SetRequiredFields(const QString& Spec);
    virtual bool CallServerController(const QString& Name, const QString& ProgramBase,
                                      const QString& Text3, int Number, const vyk::Variant& Data,
                                      const QString& Text6, const QString& Kind,
                                      const QString& Text8, const QString& Text9,
                                      const QString& Text10, const QString& Text11);
    virtual void LocalizeDataSets();
    virtual void ConnectServices();
    virtual bool Init(const vyk::Variant& Params);
    // Empty here; the report option base calls it.
    virtual void OptionBaseHook1();
    virtual bool FillConditionValues(vyk::Variant& Values, int OwnCount);
    virtual bool ApplyPresetValues(const vyk::Variant& Values);
    // Empty here; the report option base calls it.
    virtual void OptionBaseHook2();
    virtual bool FillEnvironment(vyk::Variant& Env, int EnvCount);
    virtual bool FillConditionFields(vyk::Variant& Fields, int OwnCount);
    virtual void ApplyPermissions();
    virtual void F2GetData(const QString& Source, const QString& Key, vyk::Variant& Result,
                           bool Multi, const QString& Extra, const vyk::Variant& Filter);
    virtual void ConfigureConnection(vyk::TSocketConnection* Connection);
    // The condition schemes, kept by Schemes; without it they answer False.
    virtual bool SaveScheme(const QString& Specs, const QString& Name, bool Overwrite);
    virtual bool LoadScheme(const QString& Specs, const QString& ValueText);
    virtual bool RefreshSchemeList();
    virtual bool AfterSchemeOpened();
    virtual bool RunPresetAction(int Mode);
    virtual void BeforeSchemeValue(QObject* Component, QString& Value);
    virtual void AfterSchemeValue(QObject* Component, QString& Value);

    // Dynamic operations.
    virtual void F2Action(int Key, QWidget* Control);
    virtual void CreateHostObjects();
    virtual void CreateF2Window();

    // --- Published handlers ---
    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    virtual void FormClose(QObject* Sender);
    virtual void FormDestroy(QObject* Sender);
    virtual void FormKeyDown(QObject* Sender, int& Key, int Shift);
    virtual void FormKeyPress(QObject* Sender, QChar& Key);
    virtual void FormResize(QObject* Sender);
    virtual void btnOkClick(QObject* Sender);
    virtual void btnCancelClick(QObject* Sender);
    virtual void pgOptionChange(QObject* Sender);
    virtual void pgOptionChanging(QObject* Sender, bool& AllowChange);
    virtual void tsOption2Show(QObject* Sender);
    // The generic part of saving a scheme: the field being left runs its exit check first. The
    // report option base asks for the name afterwards unless ValidationFailed is set.
    virtual void btnInsertClick(QObject* Sender);

    // --- Host entry ---
    // Setting the module file name of a module that is not a ".so" (EXE mode) runs Init at once
    // with the test parameters ["796", "SDTest60", "SDTest60"].
    void SetModuleFileName(const QString& FileName);
    bool ExeMode() const;
    // Host presets: Params[1] names components to check or carries values to apply, and says
    // whether the form runs at once.
    void SetHostConditions(const vyk::Variant& Params);
    bool CheckPresetNames(const vyk::Variant& V);
    // The caption: FormTitle, the popular-version text, "[" CompanyName "]", the EXE-mode text.
    void SetTitle(const QString& Title);
    bool RunAtOnce() const { return runAtOnce_; }
    const vyk::Variant& HostPresets() const { return hostPresets_; }

    // --- Services for subclasses ---
    void SetOwnOptionCount(int N);
    void PutRange(const QString& Begin, const QString& End, int Index, vyk::Variant& Values);
    void PutPanel(TSelectPanel* Panel, vyk::Variant& Values, int Index);
    QString SysInfo(const QString& Name);
    vyk::Variant ToDisplay(const vyk::Variant& Value) const;
    vyk::Variant ToServer(const vyk::Variant& Value) const;
    void FireEvent(QWidget* Control, const QString& EventName);

    // Messages.
    QString MessageText(const QString& Type, const QString& Number);
    void ShowMessageCode(const QString& Code);
    void RecordError(const QString& Text);
    int AskMessage(const QString& Type, const QString& Number, int Buttons = 0,
                   const std::vector<vyk::Variant>& Args = {});

    // Date entry.
    int DateKind();
    QString DateSeparator();
    QString DateMask();
    QString MonthMask();
    QString BlankDate();
    QString BlankMonth();
    QString DisplayToDate(const QString& Text, bool UseDefault, const QString& Default);
    QString MonthToYYYYMM(const QString& Text);
    void RegisterDateFields(const QString& Names);
    bool DateCheck(QObject* Control, bool Entering);
    bool MonthCheck(QObject* Control, bool Entering);
    void TakeColorSnapshot();
    // The required-field check of a clicked button; true when nothing required is missing.
    bool CheckRequiredFields();

    // Server channel.
    bool ConfigureSocket();
    bool ConnectAppServer();
    void ReadPermissions(const vyk::Variant& Record);
    bool ValidatorQuery(const QString& Table, const QString& Kind, bool QueryAll,
                        vyk::Variant& Result, const vyk::Variant& Params);
    bool ValidateCode(const QString& Table, const QString& Kind, const vyk::Variant& Params,
                      const QString& Severity, int Index, vyk::Variant& Row);
    void CounterCall(const QString& Name, const vyk::Variant& Params, vyk::Variant& Result);
    void PanelPick(QWidget* Control, const QString& Source, const QString& Key,
                   bool KeepColumns, const QString& Extra, const vyk::Variant& Filter);
    bool LocateServerLibrary(const QString& ProgramBase, const QStringList& WorkPaths,
                             QString& FileName);
    // The work paths of the server configuration's "WorkDLLPath" section.
    static QStringList ServerWorkPaths();

protected:
    bool event(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

    // The date format of the company from the system information.
    vyk::DateEntry dateEntry();

private:
    void createComponents();
    void createSchemePanel();
    void attachSchemes();
    void showSchemeList();
    void createOptionPages();
    void createButtons();
    void createMenus();
    void layoutForm();
    void wireHandlers();
    bool initSteps(const vyk::Variant& Params);
    bool checkFilled(bool filled, const vyk::Variant& array, int count, const QString& labelKey,
                     const QString& labelDefault);
    void repaintParentWindow();
    void titleFromProgramTable(const QString& code);
    QString readProgramCode() const;
    int showCodedDialog(const QString& Type, const QString& Text, int Buttons);
    bool isPageEnd(QWidget* control) const;
    void enterKey(QChar& Key);
    void enterInGrid(TStringGrid* grid);
    void selectPage(int step);
    void showHelp();
    QString helpTopic() const;
    void showModuleProperties();
    void datePicker();
    void dateFieldEnter(QObject* Sender);
    void dateFieldExit(QObject* Sender);
    void requiredExit(QObject* Sender);
    bool checkDateField(QObject* field, bool entering);
    bool checkEntry(QObject* control, bool entering, bool month);
    void prepareEntry(QObject* control, bool month);
    bool validEntry(const QString& text, bool month);
    void wireDateFields();
    void unwireDateFields();
    void snapshotChildren(QWidget* container);
    void restoreRequiredWiring();
    bool requiredValueMissing(QObject* component) const;
    void focusMissing(QObject* component);
    bool runUpdater(const QString& file);
    bool runServerController(const QString& file, const vyk::Variant& params);

    QMetaObject::Connection focusConnection_;
    bool initialised_ = false;
    bool runAtOnce_ = false;
    bool presetNamesMode_ = true;
    vyk::Variant hostPresets_;
    bool convertFieldsFlag_ = false;
};
