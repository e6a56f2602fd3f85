/*
 * Builds and drives the generic option form that reports start from. The constructor creates the
 * condition-scheme panel with its toolbar and list, the option pages with the print-date field on
 * the system page, and the OK/Cancel panel, then wires their events; the destructor clears those
 * events again. A host supplies the module name and calls Init with user, database, context and
 * window ids; Init connects the host services, reads the program code and title, and opens the
 * socket to the application server. SetHostConditions applies the host's presets and may press OK
 * at once. BuildConditionArray packs environment, condition fields and condition values into
 * ConditionArray, checking the size and filling of each array, and subclasses override the empty
 * hooks to add their own options.
 */
#include "forms/BaseGene.h"

#include "controls/DBControls.h"
#include "controls/ExtPageControl.h"
#include "controls/F2Button.h"
#include "controls/PickRequest.h"
#include "controls/SelectPnl.h"
#include "forms/BaseGeneSupport.h"
#include "options/DateEntry.h"
#include "platform/Dispatch.h"
#include "platform/rpc/TClientDataSet.h"
#include "platform/rpc/TField.h"
#include "platform/rpc/TSocketConnection.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "services/CodeConverter.h"
#include "services/LibStrs.h"

#include <QActionGroup>
#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QVBoxLayout>

using vyk::Variant;
using vyk::VarArrayCreate;
using vyk::VarArrayOf;
using namespace basegene;

namespace {

constexpr int kPanelHeight = 41;
constexpr int kHintHidePause = 500000;  // milliseconds
// Used as the user, database and context ids when the module runs as an executable.
const QString kTestParams[] = {QStringLiteral("796"), QStringLiteral("SDTest60"),
                               QStringLiteral("SDTest60")};

// Sets the object name and returns the component, so creation, naming and assignment to the member
// fit in one expression.
template <class T>
T* named(T* component, const char* name)
{
    component->setObjectName(QString::fromLatin1(name));
    return component;
}

}  // namespace

TfrmBaseGene::TfrmBaseGene(TComponent* owner, QWidget* parent) : TVyForm(owner, parent)
{
    setObjectName(QStringLiteral("frmBaseGene"));
    SetCaption(QStringLiteral("frmBaseGene"));
    resize(509, 355);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // The three events are published under these names here; FormCreate gives them this form's
    // handlers.
    PublishEvent(QStringLiteral("OnDateFieldEnter"), OnDateFieldEnter);
    PublishEvent(QStringLiteral("OnDateFieldExit"), OnDateFieldExit);
    PublishEvent(QStringLiteral("OnRequiredExit"), OnRequiredExit);
    // The components must exist before wireHandlers, the flat-button loop and the focus tracker
    // reach them.
    createComponents();
    wireHandlers();
    attachSchemes();
    // Pick buttons are flat on every option form.
    for (TF2Button* button : findChildren<TF2Button*>())
        button->SetFlat(true);
    // Focus can move to no widget at all (now is null), and widgets of other windows are ignored.
    // The connection is kept so the destructor can cut it, because the application object outlives
    // the form.
    focusConnection_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now->window() == this)
            FocusControl = ActiveControl();
    });
}

TfrmBaseGene::~TfrmBaseGene()
{
    // FormDestroy runs first, while the socket and the held host objects are still reachable.
    FormDestroy(this);
    // The components outlive this part of the form while the base classes free them; their
    // events must no longer reach it.
    disconnect(focusConnection_);
    unwireDateFields();
    pgOption->OnChange = TNotifyEvent::Handler();
    pgOption->OnChanging = TChangingEvent::Handler();
    tsOption2->OnShow = TNotifyEvent::Handler();
    btnOk->OnClick = TNotifyEvent::Handler();
    btnInsert->OnClick = TNotifyEvent::Handler();
    btnCancel->OnClick = TNotifyEvent::Handler();
    OnKeyDown = TKeyEvent::Handler();
    OnKeyPress = TKeyPressEvent::Handler();
    OnClose = TNotifyEvent::Handler();
}

void TfrmBaseGene::createComponents()
{
    ImageList1 = named(new TImageList(this, this), "ImageList1");
    ImageList1->SetWidth(18);
    ImageList1->SetHeight(18);
    ImageList2 = named(new TImageList(this, this), "ImageList2");
    ImageList2->SetWidth(24);
    ImageList2->SetHeight(24);
    createMenus();
    createSchemePanel();
    // The splitter is 3 pixels wide in layoutForm, between the condition panel and the option
    // pages.
    Splitter1 = named(new TSplitter(this, this), "Splitter1");
    createOptionPages();
    createButtons();
    // The client data set reaches the provider through this connection.
    MainMidas = named(new vyk::TSocketConnection(this), "MainMidas");
    // Without a server list in the client profile the application server is this machine's.
    MainMidas->setAddress(QStringLiteral("127.0.0.1"));
    MainMidas->setPort(211);
    ClientDataSet1 = named(new vyk::TClientDataSet(this), "ClientDataSet1");
    ClientDataSet1->setProviderName(QStringLiteral("pvdConSave"));
    ClientDataSet1->setRemoteServer(MainMidas);
    layoutForm();
}

void TfrmBaseGene::createMenus()
{
    muOperation = named(new TPopupMenu(this, this), "muOperation");
    N2 = named(new TMenuItem(this, muOperation), "N2");
    N2->SetCaption(QStringLiteral("开启(&O)"));
    N3 = named(new TMenuItem(this, muOperation), "N3");
    N3->SetCaption(QStringLiteral("删除(&D)"));
    muOperation->Add(N2);
    muOperation->Add(N3);

    mnList = named(new TPopupMenu(this, this), "mnList");
    // The action group makes the four view items exclusive: checking one unchecks the others, and
    // N7 is the one checked at the start.
    auto* views = new QActionGroup(mnList);
    const std::pair<TMenuItem**, const char*> items[] = {
        {&N7, "大型图标(&G)"}, {&N8, "小型图标(&M)"}, {&N9, "清单(&L)"}, {&N10, "详细信息(&D)"}};
    // Parallel to items: i walks both arrays together.
    const char* names[] = {"N7", "N8", "N9", "N10"};
    int i = 0;
    for (const auto& [item, caption] : items) {
        *item = named(new TMenuItem(this, mnList), names[i++]);
        (*item)->SetCaption(QString::fromUtf8(caption));
        (*item)->setCheckable(true);
        views->addAction(*item);
        mnList->Add(*item);
    }
    N7->SetChecked(true);
}

void TfrmBaseGene::createSchemePanel()
{
    pnlCondition = named(new TPanel(this, this), "pnlCondition");
    pnlCondition->SetCaption({});
    // The panel's height leaves room for the 41-pixel button panel below it.
    pnlCondition->resize(151, height() - kPanelHeight);
    auto* column = new QVBoxLayout(pnlCondition);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(1);
    lblCondition = named(new TLabel(this, pnlCondition), "lblCondition");
    lblCondition->SetCaption(QStringLiteral(" 条件方案"));
    column->addWidget(lblCondition);

    ToolBar1 = named(new TToolBar(this, pnlCondition), "ToolBar1");
    ToolBar1->SetFlat(true);
    ToolBar1->SetImages(ImageList1);
    // Each entry gives the member to fill, its object name, caption and hint; the last button
    // becomes the view drop-down that opens mnList.
    const std::tuple<TToolButton**, const char*, const char*, const char*> buttons[] = {
        {&btnInsert, "btnInsert", "保存(&S)", "保存"},
        {&btnOpen, "btnOpen", "开启(&O)", "开启"},
        {&btnDelete, "btnDelete", "删除(&D)", "删除"},
        {&ToolButton1, "ToolButton1", "ViewIcon", ""}};
    for (const auto& [button, name, caption, hint] : buttons) {
        *button = named(new TToolButton(this, ToolBar1), name);
        (*button)->SetCaption(QString::fromUtf8(caption));
        (*button)->SetHint(QString::fromUtf8(hint));
        ToolBar1->AddButton(*button);
    }
    ToolButton1->SetStyle(TToolButton::tbsDropDown);
    ToolButton1->SetDropdownMenu(mnList);
    column->addWidget(ToolBar1);

    lstCondition = named(new TListView(this, pnlCondition), "lstCondition");
    lstCondition->setSortingEnabled(true);
    lstCondition->setContextMenuPolicy(Qt::CustomContextMenu);
    // Popup takes screen coordinates, so the click point is mapped out of the list first.
    connect(lstCondition, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QPoint global = lstCondition->mapToGlobal(at);
        muOperation->Popup(global.x(), global.y());
    });
    column->addWidget(lstCondition, 1);
}

void TfrmBaseGene::createOptionPages()
{
    pgOption = named(new TExtPageControl(this, this), "pgOption");
    pgOption->SetHint(QStringLiteral("请输入选项条件"));
    tsOption1 = named(new TTabSheet(this), "tsOption1");
    tsOption1->SetCaption(QStringLiteral("基本选项"));
    tsOption2 = named(new TTabSheet(this), "tsOption2");
    tsOption2->SetCaption(QStringLiteral("系统选项"));
    pgOption->AddPage(tsOption1);
    pgOption->AddPage(tsOption2);

    lblToday = named(new TDBLabel(this, tsOption2), "lblToday");
    lblToday->SetCaption(QStringLiteral("制表日期"));
    edPrintDate = named(new TMaskEdit(this, tsOption2), "edPrintDate");
    edPrintDate->SetHint(QStringLiteral("[F2]日期快手"));
    // The label's accelerator moves focus to the date edit, and the F2 button is bound to the same
    // edit.
    lblToday->SetFocusControl(edPrintDate);
    btnPrintDate = named(new TF2Button(this, tsOption2), "btnPrintDate");
    btnPrintDate->SetHint(QStringLiteral("日期快手"));
    btnPrintDate->SetGlyphIndex(9);
    btnPrintDate->SetControl(edPrintDate);
}

void TfrmBaseGene::createButtons()
{
    Panel1 = named(new TPanel(this, this), "Panel1");
    Panel1->SetCaption({});
    btnOk = named(new TBitBtn(this, Panel1), "btnOk");
    btnOk->SetCaption(QStringLiteral("确定"));
    btnCancel = named(new TBitBtn(this, Panel1), "btnCancel");
    btnCancel->SetCaption(QStringLiteral("取消"));
    // Cancel also carries the cancel modal result, besides the Close in its click handler.
    btnCancel->SetModalResult(mrCancel);
}

void TfrmBaseGene::layoutForm()
{
    const int pageTop = 0;
    const int bodyHeight = std::max(0, height() - kPanelHeight);
    // The panel keeps its width while it is visible or while the form is not yet shown (as during
    // construction); once the shown form hides the panel, the pages take the full width.
    const int left = pnlCondition->isVisible() || !isVisible() ? pnlCondition->width() : 0;
    pnlCondition->setGeometry(0, pageTop, left, bodyHeight);
    Splitter1->setGeometry(left, pageTop, 3, bodyHeight);
    // With the starting 509 × 355 form and the 151-pixel panel, the pages start at x 154, are 355
    // wide and 314 high.
    pgOption->setGeometry(left + 3, pageTop, std::max(0, width() - left - 3), bodyHeight);
    Panel1->setGeometry(0, bodyHeight, width(), kPanelHeight);
    // The buttons hang from the right edge: at 509 wide, Cancel sits at x 424 and OK at x 339.
    btnCancel->setGeometry(width() - 85, 8, 75, 25);
    btnOk->setGeometry(width() - 170, 8, 75, 25);
}

void TfrmBaseGene::wireHandlers()
{
    OnKeyDown = [this](QObject* s, int& key, int shift) { FormKeyDown(s, key, shift); };
    OnKeyPress = [this](QObject* s, QChar& key) { FormKeyPress(s, key); };
    OnClose = [this](QObject* s) { FormClose(s); };
    btnOk->OnClick = [this](QObject* s) { btnOkClick(s); };
    btnInsert->OnClick = [this](QObject* s) { btnInsertClick(s); };
    btnCancel->OnClick = [this](QObject* s) { btnCancelClick(s); };
    // The control layer's sheets do not fire OnShow, so the page change shows the system page.
    pgOption->OnChange = [this](QObject* s) {
        if (pgOption->ActivePage() == tsOption2)
            tsOption2Show(tsOption2);
        pgOptionChange(s);
    };
    // The changing handler can veto the switch through its allow flag.
    pgOption->OnChanging = [this](QObject* s, bool& allow) { pgOptionChanging(s, allow); };
    tsOption2->OnShow = [this](QObject* s) { tsOption2Show(s); };
}

// --- Creation, showing and closing ---

void TfrmBaseGene::FormCreate(QObject* Sender)
{
    TVyForm::FormCreate(Sender);
    // Hints stay up while the user reads them (the application's hint pause is set long).
    for (QWidget* w : findChildren<QWidget*>())
        w->setToolTipDuration(kHintHidePause);
    VersionText = QStringLiteral("870401-0.00.00");
    // The event holders published in the constructor now call this form's own handlers.
    OnDateFieldEnter.setMethod(TNotifyEvent::method([this](QObject* s) { dateFieldEnter(s); }, this));
    OnDateFieldExit.setMethod(TNotifyEvent::method([this](QObject* s) { dateFieldExit(s); }, this));
    OnRequiredExit.setMethod(TNotifyEvent::method([this](QObject* s) { requiredExit(s); }, this));
    ValidationFailed = false;
    SystemPageReady = false;
    // Focus is tracked from the form itself until the focus tracker records a control.
    FocusControl = this;
    SuppressMessages = false;
    DefaultRun = true;
    LocalizeDataSets();
    RelativeDateRules.clear();
}

void TfrmBaseGene::FormShow(QObject* Sender)
{
    TVyForm::FormShow(Sender);
    SetTitle(FormTitle);
    // Each showing starts on the basic page; pgOptionChange is called directly so that page's
    // first tab stop gets focus.
    pgOption->SetActivePageIndex(0);
    pgOptionChange(pgOption);
    ConvertForm();
    showSchemeList();
}

void TfrmBaseGene::FormClose(QObject* /*Sender*/)
{
    // The form deletes itself once control returns to the event loop, so a pointer to it must not
    // be kept past closing.
    deleteLater();
}

void TfrmBaseGene::FormDestroy(QObject* /*Sender*/)
{
    SysInfoCache.clear();
    PageEndControls.clear();
    ColorSnapshot.clear();
    SavedFieldEvents.clear();
    SavedButtonEvents.clear();
    RelativeDateRules.clear();
    // Releasing these variants drops the form's hold on the host, F2-window, validator, counter
    // and server objects.
    HostObject = Variant();
    F2WindowObject = Variant();
    ValidatorObject = Variant();
    CounterObject = Variant();
    AppServer = Variant();
    // A local server object is only handed to the connection; a socket is closed here.
    if (!LocalServer)
        MainMidas->close();
}

void TfrmBaseGene::FormResize(QObject* /*Sender*/)
{
    repaintParentWindow();
}

// Every resize recomputes all geometry in layoutForm, then asks the host window to repaint.
void TfrmBaseGene::resizeEvent(QResizeEvent* e)
{
    TVyForm::resizeEvent(e);
    layoutForm();
    FormResize(this);
}

void TfrmBaseGene::moveEvent(QMoveEvent* e)
{
    TVyForm::moveEvent(e);
    // Moving the form also repaints the host window beneath it.
    repaintParentWindow();
}

void TfrmBaseGene::repaintParentWindow()
{
    // ParentWindow is the native window id from Init's element 3; 0, or an id that belongs to no
    // widget, repaints nothing.
    if (ParentWindow)
        if (QWidget* host = QWidget::find(ParentWindow))
            host->update();
}

bool TfrmBaseGene::event(QEvent* e)
{
    // A pick request posted by a control is handled as F2 pressed on that control; returning true
    // stops further delivery.
    if (e->type() == kPickRequestEvent) {
        F2Action(kKeyF2, static_cast<TPickRequestEvent*>(e)->control());
        return true;
    }
    return TVyForm::event(e);
}

void TfrmBaseGene::btnOkClick(QObject* /*Sender*/) {}

void TfrmBaseGene::btnCancelClick(QObject* /*Sender*/)
{
    // OnClose is wired to FormClose, which deletes the form later.
    Close();
}

void TfrmBaseGene::tsOption2Show(QObject* /*Sender*/)
{
    // The system page is laid out only on its first showing; FormCreate sets the flag back to
    // false.
    if (SystemPageReady)
        return;
    LayoutSystemPage();
    SystemPageReady = true;
}

void TfrmBaseGene::LayoutSystemPage()
{
    tsOption2->Font()->Assign(*Font());
    tsOption2->Font()->SetSize(9);
    // The form only ever grows here, to at least 315 × 110.
    resize(std::max(width(), 315), std::max(height(), 110));
    lblToday->move(8, 12);
    lblToday->SetAutoSize(true);
    edPrintDate->move(60, 8);
    edPrintDate->SetWidth(85);
    btnPrintDate->Align();
}

// --- Option pages ---

void TfrmBaseGene::pgOptionChange(QObject* /*Sender*/)
{
    // A page without a tab stop leaves focus where it is.
    if (QWidget* first = FirstTabStop(pgOption->ActivePage()))
        FocusInto(first);
}

void TfrmBaseGene::pgOptionChanging(QObject* /*Sender*/, bool& AllowChange)
{
    // The active control's OnExit runs with messages suppressed; if its validation sets
    // ValidationFailed, the page change is refused.
    SuppressMessages = true;
    FireEvent(ActiveControl(), QStringLiteral("OnExit"));
    SuppressMessages = false;
    AllowChange = !ValidationFailed;
}

void TfrmBaseGene::FireEvent(QWidget* Control, const QString& EventName)
{
    // Resetting the flag first means only a failure raised by this event can block.
    ValidationFailed = false;
    QObject* target = OwningPanelOrSelf(Control);
    // Nothing fires when the target is not a component.
    if (TComponent* component = TComponent::of(target))
        component->GetEvent(EventName)(target);
}

// --- Host entry ---

void TfrmBaseGene::SetModuleFileName(const QString& FileName)
{
    ModuleFileName = FileName;
    // Any module name not ending in ".so" (in any case) counts as executable mode, which
    // initialises at once with the built-in test ids.
    if (ExeMode())
        Init(VarArrayOf({kTestParams[0].toStdString(), kTestParams[1].toStdString(),
                         kTestParams[2].toStdString()}));
}

bool TfrmBaseGene::ExeMode() const
{
    return !ModuleFileName.endsWith(QLatin1String(".so"), Qt::CaseInsensitive);
}

bool TfrmBaseGene::Init(const Variant& Params)
{
    AfterConstruction();
    // Init runs only once: a repeat call, or a call after DatabaseId is set, returns false. The
    // flag is set before the steps, so a failed run is not retried.
    if (initialised_ || !DatabaseId.isEmpty())
        return false;
    initialised_ = true;
    // An exception from any step is recorded and turned into false.
    try {
        return initSteps(Params);
    } catch (const std::exception& e) {
        RecordError(QString::fromStdString(e.what()));
        return false;
    }
}

bool TfrmBaseGene::initSteps(const Variant& Params)
{
    SysInfoCache.clear();
    PageEndControls.clear();
    ColorSnapshot.clear();
    SavedFieldEvents.clear();
    SavedButtonEvents.clear();
    F2WindowObject = ValidatorObject = CounterObject = Variant();

    BaseOptionCount = 1;
    RecordError({});
    edPrintDate->SetText({});
    hostPresets_ = Variant::null();
    presetNamesMode_ = true;
    AllowNoOptions = false;

    // Params holds user, database and context ids at 0 to 2, the host window id at 3 and the host
    // options at 4; a missing element 4 shows a message but setup goes on.
    ParentWindow = HasElement(Params, 3) ? WId(Params[3].toInt64()) : 0;
    if (HasElement(Params, 4))
        HostOptions = Params[4];
    else
        ShowMessageCode(QStringLiteral("E;000038"));

    // The form stays hidden while it is being set up.
    hide();
    UserId = Text(Params[0]);
    DatabaseId = Text(Params[1]);
    ContextId = Text(Params[2]);
    ConnectServices();

    // Characters 3 to 5 of the object name must match the first three of ProgramId, ignoring case:
    // "frmBaseGene" needs a ProgramId starting "BAS". A mismatch shows a message and returns true
    // without connecting.
    if (objectName().mid(3, 3).compare(ProgramId.left(3), Qt::CaseInsensitive) != 0) {
        ShowMessageCode(QStringLiteral("E;000036"));
        return true;
    }

    // The socket is closed before being configured again; the subclass hook sees it after
    // ConfigureSocket.
    MainMidas->close();
    bool ok = ConfigureSocket();
    ConfigureConnection(MainMidas);
    // An empty server name fails without trying ConnectAppServer, and every failure shows the same
    // message.
    ok = ok && !MainMidas->serverName().trimmed().isEmpty() && ConnectAppServer();
    if (!ok) {
        ShowMessageCode(QStringLiteral("E;000006"));
        return false;
    }
    return true;
}

void TfrmBaseGene::ConnectServices()
{
    TakeColorSnapshot();
    CreateHostObjects();
    VersionType = Call(HostObject, "VersionType", {}, vyk::InvokeKind::PropertyGet).toInt();
    try {
        // An exception from ProductID leaves ProductKind at 3, while one from VersionType reaches
        // Init's handler.
        ProductKind = Call(HostObject, "ProductID", {}, vyk::InvokeKind::PropertyGet).toInt();
    } catch (const std::exception&) {
        ProductKind = 3;
    }
    SetupOptions();
    CreateF2Window();
}

void TfrmBaseGene::SetupOptions()
{
    RegisterDateFields(QStringLiteral("edPrintDate"));
    ReportKind = QStringLiteral("R");
    // Nine matches the nine environment slots FillEnvironment writes.
    EnvCount = 9;
    const QString code = readProgramCode();
    ProgramId = code.toUpper();
    // Example: program code "abc123" gives "ABC123S.Class1".
    ServerClassName = ProgramId + QStringLiteral("S.Class1");
    titleFromProgramTable(code);
    ServiceFlags = 0;
    // With BaseOptionCount 1, this makes OptionCount 1: the print-date condition alone.
    SetOwnOptionCount(0);
}

QString TfrmBaseGene::readProgramCode() const
{
    const QFileInfo module(ModuleFileName);
    const QString base = module.completeBaseName();
    // Executable names lose their last two characters, library names one; a result shorter than
    // six characters falls back to the first six of the base name. Example: "PRG001EX" in
    // executable mode gives "PRG001", while "PRG01E" gives "PRG0", too short, so "PRG01E".
    QString code = base.left(base.size() - (ExeMode() ? 2 : 1));
    return code.size() >= 6 ? code : base.left(6);
}

// The program table keys programs by their upper-case code (a database that compares codes
// with regard to case, as ours do, would miss a lower-case one).
void TfrmBaseGene::titleFromProgramTable(const QString& code)
{
    Variant row;
    if (!ValidatorQuery(QStringLiteral("ADMMB"), QStringLiteral("01"), false, row,
                        VarArrayOf({code.toUpper().toStdString()}))
        || !row.isArray()) {
        // A failed lookup titles the form with the code itself and turns logging off.
        FormTitle = code;
        WantLog = false;
        return;
    }
    // Element 7 holds the English title; it is used only when the row has it and the UI code page
    // is 437, otherwise element 0.
    const bool english = row.array().count() > 7 && UICodePage() == QLatin1String("437");
    FormTitle = Text(ElementOr(row, english ? 7 : 0));
    // Logging is on only when element 4 is "Y".
    WantLog = Text(ElementOr(row, 4)) == QLatin1String("Y");
}

void TfrmBaseGene::SetTitle(const QString& Title)
{
    QString caption = Title;
    // ProductKind 5 adds an edition suffix before the company name.
    if (ProductKind == 5)
        caption += GetLangText(QStringLiteral("TfrmBaseGene"), QStringLiteral("sPublicVer"),
                               QStringLiteral("-普及版"));
    // Example: title "Sales" with company "C" gives "Sales[C]", followed by the executable notice
    // in executable mode.
    caption += QStringLiteral("[") + CompanyName + QStringLiteral("]");
    if (ExeMode())
        caption += GetLangText(QStringLiteral("TfrmBaseGene"), QStringLiteral("sExeVer"),
                               QStringLiteral("[您现在运行的是Exe版本!]"));
    SetCaption(caption);
}

void TfrmBaseGene::SetHostConditions(const Variant& Params)
{
    const Variant presets = HasElement(Params, 1) ? Params[1] : Variant();
    // The presets are kept even when empty; an empty or non-array list changes nothing else.
    hostPresets_ = presets;
    if (!presets.isArray() || presets.array().count() == 0)
        return;
    // Presets hold a mode at 0 (a non-number counts as -1) and a step at 1, made of a names-mode
    // flag and the items.
    const int mode = ElementOr(presets, 0).isNumeric() ? ElementOr(presets, 0).toInt() : -1;
    runAtOnce_ = mode == 0 || mode == 1;
    AllowNoOptions = false;
    bool stepDone = false;
    const Variant step = ElementOr(presets, 1);
    if (step.isArray()) {
        // An empty flag means names mode: the items name components to check, otherwise they are
        // values to apply.
        presetNamesMode_ = ElementOr(step, 0).isEmpty() ? true : ElementOr(step, 0).toBool();
        const Variant items = ElementOr(step, 1);
        stepDone = presetNamesMode_ ? CheckPresetNames(items) : ApplyPresetValues(items);
        // Non-empty items that succeeded, with any mode but 0, allow a run without options.
        if (items.isArray() && items.array().count() > 0 && stepDone && mode != 0)
            AllowNoOptions = true;
    }
    // The form is converted once; under code page 950 the title is converted as well.
    if (!Converted) {
        ConvertForm();
        if (CodePage() == QLatin1String("950"))
            FormTitle = QString::fromStdString(VyConverter()->ConvertUIString(FormTitle.toStdString()).toString());
        SetTitle(FormTitle);
    }
    // Modes above 2 run their preset action when the step succeeded; otherwise OK is pressed only
    // when options may be skipped.
    if (mode > 2 && stepDone)
        RunPresetAction(mode);
    else if (AllowNoOptions)
        btnOk->Click();
}

bool TfrmBaseGene::CheckPresetNames(const Variant& V)
{
    const Variant rows = ElementOr(V, 0);
    if (!rows.isArray())
        return true;
    for (const Variant& row : rows.array().elements()) {
        // Element 1 of each row names a component; the first that is not a preset target stops the
        // check with a warning.
        QObject* component = FindComponent(Text(ElementOr(row, 1)));
        if (!IsPresetTarget(component)) {
            ShowMessageCode(QStringLiteral("W;000014"));
            return false;
        }
    }
    return true;
}

// --- Condition array ---

void TfrmBaseGene::SetOwnOptionCount(int N)
{
    // While OptionCount is not above BaseOptionCount the base options are added: base 1 with N 0
    // gives 1. Once OptionCount exceeds the base, N is taken as it stands.
    OptionCount = OptionCount > BaseOptionCount ? N : N + BaseOptionCount;
}

bool TfrmBaseGene::BuildConditionArray()
{
    // No environment, or no options unless they may be skipped, stops with a message.
    if (EnvCount <= 0 || (OptionCount <= 0 && !AllowNoOptions)) {
        AskMessage(QStringLiteral("I"), QStringLiteral("000003"));
        return false;
    }
    // The arrays are 1-based. Subclass options come first and the base print-date condition
    // follows at own + base; with OptionCount 1 and own 0 it lands at index 1.
    Variant env = VarArrayCreate({1, EnvCount});
    Variant fields = VarArrayCreate({1, std::max(OptionCount, 0)});
    Variant values = VarArrayCreate({1, std::max(OptionCount, 0)});
    const int own = OptionCount - BaseOptionCount;
    if (!checkFilled(FillConditionFields(fields, own), fields, OptionCount, QStringLiteral("sOption"),
                     QStringLiteral("选择条件文字")))
        return false;
    if (!checkFilled(FillConditionValues(values, own), values, OptionCount,
                     QStringLiteral("sOptionInf"), QStringLiteral("选择条件信息")))
        return false;
    if (!checkFilled(FillEnvironment(env, EnvCount), env, EnvCount, QStringLiteral("sEnvSetting"),
                     QStringLiteral("环境设置")))
        return false;
    // Fields and values are converted back for the server; the environment goes as it is.
    ConditionArray = VarArrayOf({env, ToServer(fields), ToServer(values)});
    return true;
}

bool TfrmBaseGene::checkFilled(bool filled, const Variant& array, int count,
                               const QString& labelKey, const QString& labelDefault)
{
    if (!filled)
        return false;
    const Variant label =
        GetLangText(QStringLiteral("TfrmBaseGene"), labelKey, labelDefault).toStdString();
    // A non-array counts as high bound 0, so it fails the size check for any positive count.
    const int high = array.isArray() ? array.array().highBound() : 0;
    if (high != count) {
        AskMessage(QStringLiteral("W"), QStringLiteral("000002"), 0, {label, count, high});
        return false;
    }
    // The message names the label, the expected count and the first empty index: count 3 with
    // element 2 empty reports 3 and 2.
    for (int i = 1; i <= count; ++i)
        if (array[i].isEmpty() || array[i].isNull()) {
            AskMessage(QStringLiteral("W"), QStringLiteral("000003"), 0, {label, count, i});
            return false;
        }
    return true;
}

bool TfrmBaseGene::FillEnvironment(Variant& Env, int /*EnvCount*/)
{
    // The slots are filled from the form's state; the count parameter is not read.
    Env[1] = ProgramId.toUpper().toStdString();
    Env[2] = EnvCount;
    Env[3] = OptionCount;
    Env[4] = DatabaseId.toStdString();
    Env[5] = UserId.toStdString();
    Env[6] = ContextId.toStdString();
    Env[7] = Variant(NowAsDateTime());
    Env[8] = ServerClassName.toStdString();
    Env[9] = ReportKind.toUpper().toStdString();
    return true;
}

bool TfrmBaseGene::FillConditionFields(Variant& Fields, int OwnCount)
{
    FieldFillFlag = 1;
    try {
        // Each condition field is a pair of the label's caption and the control's object name.
        Fields[OwnCount + BaseOptionCount] =
            VarArrayOf({lblToday->Caption().toStdString(), "edPrintDate"});
        return true;
    } catch (const std::exception&) {
        ShowMessageCode(QStringLiteral("E;000030;")
                        + MessageText(QStringLiteral("I"), QStringLiteral("000011")));
        return false;
    }
}

bool TfrmBaseGene::FillConditionValues(Variant& Values, int OwnCount)
{
    try {
        const QString text = edPrintDate->Text().trimmed();
        const QString separator = DateSeparator();
        // A date still being typed, empty or starting or ending with the separator, is sent as an
        // empty string.
        const bool unfinished = text.isEmpty() || text.startsWith(separator) || text.endsWith(separator);
        Values[OwnCount + BaseOptionCount] =
            unfinished ? std::string() : DisplayToDate(text, true, QString()).toStdString();
        return true;
    } catch (const std::exception&) {
        ShowMessageCode(QStringLiteral("E;000030"));
        return false;
    }
}

void TfrmBaseGene::PutRange(const QString& Begin, const QString& End, int Index, Variant& Values)
{
    QString first = DisplayToDate(Begin, true, QString());
    QString last = DisplayToDate(End, true, QString());
    // Both ends are converted first; when both are present and the start sorts after the end as
    // text, ignoring case, they are swapped.
    if (!first.isEmpty() && !last.isEmpty() && first.compare(last, Qt::CaseInsensitive) > 0)
        std::swap(first, last);
    Values[Index] = RangeValue(first, last);
}

void TfrmBaseGene::PutPanel(TSelectPanel* Panel, Variant& Values, int Index)
{
    Values[Index] = PanelValue(Panel);
}

Variant TfrmBaseGene::ToDisplay(const Variant& Value) const
{
    return VyConverter()->ConvertDataString(Value);
}

Variant TfrmBaseGene::ToServer(const Variant& Value) const
{
    return VyConverter()->RecoverDataString(Value);
}

// --- Operations that the generic form leaves to its subclasses ---

void TfrmBaseGene::OptionBaseHook1() {}
// The hooks do nothing by default: value presets report failure, while scheme opening and preset
// actions report success.
void TfrmBaseGene::OptionBaseHook2() {}
bool TfrmBaseGene::ApplyPresetValues(const Variant& /*Values*/) { return false; }
void TfrmBaseGene::ApplyPermissions() {}
void TfrmBaseGene::ConfigureConnection(vyk::TSocketConnection* /*Connection*/) {}
bool TfrmBaseGene::AfterSchemeOpened() { return true; }
bool TfrmBaseGene::RunPresetAction(int /*Mode*/) { return true; }
void TfrmBaseGene::BeforeSchemeValue(QObject* /*Component*/, QString& /*Value*/) {}
void TfrmBaseGene::AfterSchemeValue(QObject* /*Component*/, QString& /*Value*/) {}

// --- Data sets ---

void TfrmBaseGene::LocalizeDataSets()
{
    // findChildren reaches every client data set under the form, and each of its fields is
    // localized.
    for (auto* dataSet : findChildren<vyk::TClientDataSet*>())
        for (int i = 0; i < dataSet->FieldCount(); ++i)
            LocalizeField(dataSet->Fields(i), *VyConverter());
}

// --- System information ---

QString TfrmBaseGene::SysInfo(const QString& Name)
{
    // A non-empty name reads the cached "name=value" entries; an empty name reloads the cache from
    // the server and returns empty.
    if (!Name.isEmpty())
        return ValueOf(SysInfoCache, Name);
    if (CounterObject.isEmpty() || CounterObject.isNull())
        return {};
    const Variant grid = Call(CounterObject, "GetSysInfo", {DatabaseId.toStdString()});
    // The server answers with a two-dimensional grid; anything else, or no counter object, adds
    // nothing.
    if (!grid.isArray() || grid.array().dimCount() != 2)
        return {};
    const vyk::VariantArray& a = grid.array();
    for (int i = a.lowBound(2); i <= a.highBound(2); ++i) {
        // The first row of the grid holds names, the next holds values, and each column is one
        // entry.
        const QString name = Text(a.at(a.lowBound(1), i));
        QString value = Text(a.at(a.lowBound(1) + 1, i));
        if (value.isEmpty())
            value = DefaultSysInfoLabel(name, UICodePage() == QLatin1String("437"));
        if (Converted)
            value = Text(ToDisplay(value.toStdString()));
        SysInfoCache << name + QLatin1Char('=') + value;
    }
    return {};
}
