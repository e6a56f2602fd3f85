/*
 * Drives the report option form. It creates the print, preview, design, printer and paper buttons,
 * the layout-name controls and the fax/e-mail page, and reads client settings. On a run it turns
 * the conditions into a statement through the owned TReportQuery and opens it in a format form
 * made by the factory registered under the format class name. Init connects to the application
 * server and stores its dialect and permission data in the query before the default layout is
 * loaded. Form runs (Run) and host runs (RunForKeys, OutputForKeys) share OpenFormat and its
 * OpenFormatData step, then output through replaceable hooks and free the format form. A user's
 * close frees the option form through a queued Free.
 */
#include "report/VRBaseOptF.h"

#include "controls/ExtPageControl.h"
#include "controls/SelectPnl.h"
#include "format/VRSQLBuilder.h"
#include "platform/Dispatch.h"
#include "format/VRBaseFmt.h"
#include "forms/BaseGeneSupport.h"
#include "options/UserDefIni.h"
#include "platform/IniFile.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "report/OptionRules.h"
#include "report/ReportQuery.h"
#ifndef TARN52_EDITION_CHT
#include "schemes/GeneConditionCF.h"
#endif
#include "services/LibStrs.h"
#include "services/TolvaneINI.h"
#include "engine/QuickRep.h"
#include "engine/preview/QRPrinterSetup.h"
#include "engine/QRPrinter.h"
#include "platform/vcl/Mask.h"
#include "preview/FormatOutput.h"
#include "platform/rpc/TSocketConnection.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QMap>
#include <QMetaObject>

#include <exception>

using vyk::Variant;
namespace report = vyk::report;

namespace {

// A function-local static shared by every option form. Names are stored upper-cased, so lookups
// ignore case.
QMap<QString, TFormatFactory>& formatClasses()
{
    static QMap<QString, TFormatFactory> classes;
    return classes;
}

// Hooks set through SetFormatOutputs; an empty hook falls back to the library output routine.
TFormatOutputs& formatOutputs()
{
    static TFormatOutputs outputs;
    return outputs;
}

bool runOutput(TfrmVRBaseFmt& format, int mode)
{
    const auto& replaced = formatOutputs().Run;
    // mode is 0 for preview and 1 for print, as RunFormat sets it.
    return replaced ? replaced(format, mode) : vyk::RunFormatOutput(format, mode);
}

bool pictureOutput(TfrmVRBaseFmt& format, const QString& fileName, int kind)
{
    const auto& replaced = formatOutputs().Pictures;
    return replaced ? replaced(format, fileName, kind) : vyk::OutputAllPages(format, fileName, kind);
}

std::string text(const QString& s) { return s.toStdString(); }
// The size is passed explicitly, so views without a terminating null convert correctly.
QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

template <class T>
T* named(T* component, const char* name)
{
    component->setObjectName(QString::fromLatin1(name));
    return component;
}

const QColor kLightYellow(255, 255, 175);
// Longest layout name cboFormStyleNameKeyPress lets the user type.
constexpr int kFormatNameLimit = 20;

// Element i of a one-dimensional array as text; empty when missing.
QString elementText(const Variant& v, int i) { return qtext(report::ElementText(v, i)); }

// An edit's background as a TColor-like colour: light yellow when input is expected.
void setInputColor(QWidget* w, bool expected, const QColor& otherwise)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, expected ? kLightYellow : otherwise);
    w->setPalette(p);
}

}  // namespace

void RegisterFormatClass(const QString& className, TFormatFactory factory)
{
    // Registering a name again replaces the earlier factory.
    formatClasses()[className.toUpper()] = std::move(factory);
}

bool IsFormatClassRegistered(const QString& className) { return formatClasses().contains(className.toUpper()); }

void SetFormatOutputs(TFormatOutputs outputs) { formatOutputs() = std::move(outputs); }

// --- Creation ---

TfrmVRBaseOpt::TfrmVRBaseOpt(std::unique_ptr<report::TReportQuery> query, TComponent* owner, QWidget* parent)
    : TfrmBaseGene(owner, parent), query_(std::move(query))
{
    // The report's remote data module, as this plug-in's form resource names it.
    MainMidas->setServerName(QStringLiteral("TARN52S.TARN52RDM"));
    // The controls exist from construction on, before FormCreate, SetupOptions or Init use them.
    createControls();
}

TfrmVRBaseOpt::~TfrmVRBaseOpt() = default;

void TfrmVRBaseOpt::createControls()
{
    btnOk->SetCaption(QStringLiteral("打印"));
    btnPreview = named(new TBitBtn(this, Panel1), "btnPreview");
    btnPreview->SetCaption(QStringLiteral("预览"));
    btnDesign = named(new TBitBtn(this, Panel1), "btnDesign");
    btnDesign->SetCaption(QStringLiteral("设计凭证"));
    btnPrintSetup = named(new TBitBtn(this, Panel1), "btnPrintSetup");
    btnPrintSetup->SetCaption(QStringLiteral("设置打印机"));
    btnPaperSize = named(new TBitBtn(this, Panel1), "btnPaperSize");
    btnPaperSize->SetCaption(QStringLiteral("纸张格式"));
    int left = 4;
    // Six buttons, 80 wide with 4-pixel gaps, start at 4, 88, 172, 256, 340 and 424.
    for (TBitBtn* b : {btnOk, btnPreview, btnDesign, btnPrintSetup, btnPaperSize, btnCancel}) {
        b->SetLeft(left);
        b->SetWidth(80);
        left += 84;
    }
    btnPreview->OnClick = [this](QObject* s) { btnPreviewClick(s); };
    btnPrintSetup->OnClick = [this](QObject* s) { btnPrintSetupClick(s); };
    btnPaperSize->OnClick = [this](QObject* s) { btnPaperSizeClick(s); };
    createSystemControls();
    createSendPage();
}

void TfrmVRBaseOpt::createSystemControls()
{
    lblFormStyleName = named(new TLabel(this, tsOption2), "lblFormStyleName");
    lblFormStyleName->SetCaption(QStringLiteral("打印使用格式"));
    cboFormStyleName = named(new TComboBox(this, tsOption2), "cboFormStyleName");
    cboFormStyleName->OnKeyPress = [this](QObject* s, QChar& k) { cboFormStyleNameKeyPress(s, k); };
    btnDelFormStype = named(new TBitBtn(this, tsOption2), "btnDelFormStype");
    btnDelFormStype->SetHint(QStringLiteral("删除格式"));
    btnDelFormStype->OnClick = [this](QObject* s) { btnDelFormStypeClick(s); };
    lblDateType = named(new TLabel(this, tsOption2), "lblDateType");
    lblDateType->SetCaption(QStringLiteral("日期类型"));
    cboDateType = named(new TComboBox(this, tsOption2), "cboDateType");
    cboDateType->SetStyle(TComboBox::csDropDownList);
    cboDateType->SetItems({QStringLiteral("公历 YYYYMMDD"), QStringLiteral("公历 MMDDYYYY"),
                           QStringLiteral("公历 DDMMYYYY"), QStringLiteral("民国年 YYMMDD"),
                           QStringLiteral("民国年 YYYMMDD")});
    moPaperSize = named(new TMemo(this, tsOption2), "moPaperSize");
    // Hidden lookup list: btnPaperSizeClick turns the page's paper-size index into a name by its
    // position here, so the order must follow those indices.
    moPaperSize->SetLines({"Default", "Letter", "LetterSmall", "Tabloid", "Ledger", "Legal", "Statement", "Executive",
                           "A3", "A4", "A4Small", "A5", "B4", "B5", "Folio", "Quarto", "qr10X14", "qr11X17", "Note",
                           "Env9", "Env10", "Env11", "Env12", "Env14", "CSheet", "DSheet", "ESheet", "Custom"});
    moPaperSize->SetVisible(false);
    moUnits = named(new TMemo(this, tsOption2), "moUnits");
    // Same lookup for the page's unit index.
    moUnits->SetLines({"MM", "Inches", "Pixels", "Characters", "Native"});
    moUnits->SetVisible(false);
}

void TfrmVRBaseOpt::createSendPage()
{
    tsFEP = named(new TTabSheet(this), "tsFEP");
    tsFEP->SetCaption(QStringLiteral("Fax/Email选项"));
    pgOption->AddPage(tsFEP);
    rgSendType = named(new TRadioGroup(this, tsFEP), "rgSendType");
    rgSendType->SetCaption(QStringLiteral("选择传送方式"));
    rgSendType->SetItems({QStringLiteral("打印"), QStringLiteral("Fax/Email")});
    // The page opens on print; rgSendTypeClick sets the status and way controls once the user
    // chooses.
    rgSendType->SetItemIndex(0);
    rgSendType->SetBounds(8, 8, 353, 45);
    rgSendType->OnClick = [this](QObject* s) { rgSendTypeClick(s); };
    lblSendStatus = named(new TLabel(this, tsFEP), "lblSendStatus");
    lblSendStatus->SetCaption(QStringLiteral("选择FAX/Email传送状态"));
    lblSendStatus->SetBounds(8, 62, 200, 16);
    cboSendStatus = named(new TComboBox(this, tsFEP), "cboSendStatus");
    cboSendStatus->SetStyle(TComboBox::csDropDownList);
    // The index order is the one SendStatusCondition expects: 0 sent, 1 not sent, 2 all.
    cboSendStatus->SetItems({QStringLiteral("已传送"), QStringLiteral("未传送"), QStringLiteral("全部")});
    cboSendStatus->SetBounds(8, 80, 200, 24);
    lblSendWay = named(new TLabel(this, tsFEP), "lblSendWay");
    lblSendWay->SetCaption(QStringLiteral("选择FAX/Email传送方式"));
    lblSendWay->SetBounds(8, 112, 200, 16);
    cboSendWay = named(new TComboBox(this, tsFEP), "cboSendWay");
    cboSendWay->SetStyle(TComboBox::csDropDownList);
    // The item index is the wayIndex given to SendRouteOf, so the items must follow the order of
    // the entries in SendRouting.
    cboSendWay->SetItems({QStringLiteral("FAX To 供应商"), QStringLiteral("Email To 供应商"), QStringLiteral("FAX To 客户"),
                          QStringLiteral("Email To 客户"), QStringLiteral("FAX To 自定义对象"),
                          QStringLiteral("Email To 自定义对象")});
    cboSendWay->SetBounds(8, 130, 200, 24);
    cboSendWay->OnChange = [this](QObject* s) { cboSendWayChange(s); };
    lblFaxEmail = named(new TLabel(this, tsFEP), "lblFaxEmail");
    lblFaxEmail->SetCaption(QStringLiteral("FAX NO"));
    lblFaxEmail->SetBounds(8, 162, 200, 16);
    edtFaxEmailData = named(new TEdit(this, tsFEP), "edtFaxEmailData");
    edtFaxEmailData->SetBounds(8, 180, 260, 24);
}

void TfrmVRBaseOpt::FormCreate(QObject* Sender)
{
    CompanyInfo.clear();
    PrinterIndex = -1;
    // The dialect stays 0 unless Init reads SQLType from the server.
    Query().DBType = 0;
    TfrmBaseGene::FormCreate(Sender);
    readClientConfiguration();
    // Set after the base's FormCreate and the configuration read; Run applies table permissions
    // while this is on.
    TablePowerOn = true;
}

void TfrmVRBaseOpt::readClientConfiguration()
{
    {
        const vyk::TTolvaneIniC config;
        ClientPath = qtext(config.ClientPath);
        ProfilePath = qtext(config.ProfilePath);
    }
    vyk::IniFile profile;
    profile.load(vyk::SwapStr(text(ProfilePath) + "/TolvaneC.ini", "//", "/", false));
    QString builderPath = qtext(vyk::TrimBlanks(profile.readString("Client Components", "RTBuilderDataPath", "")));
    // A trailing backslash is ensured, so an empty setting becomes "\".
    if (!builderPath.endsWith(QLatin1Char('\\')))
        builderPath += QLatin1Char('\\');
    RTBuilderDataPath = builderPath;
    // Read as a Boolean of the profile: a whole number, 0 for false; missing means true.
    SQLBuilderEnabled = profile.readInteger("Client Components", "SQLBuilderEnabled", 1) != 0;
}

// --- Statement pieces ---

void TfrmVRBaseOpt::SetSelect(const QString& Text) { Query().SetSelect(text(Text)); }
void TfrmVRBaseOpt::SetFrom(const QString& Text) { Query().SetFrom(text(Text)); }
void TfrmVRBaseOpt::SetJoin(const QString& Text) { Query().SetJoin(text(Text)); }
void TfrmVRBaseOpt::SetWhere(const QString& Text) { Query().SetWhere(text(Text)); }
void TfrmVRBaseOpt::SetGroupBy(const QString& Text) { Query().SetGroupBy(text(Text)); }
void TfrmVRBaseOpt::SetOrderBy(const QString& Text) { Query().SetOrderBy(text(Text)); }

void TfrmVRBaseOpt::BuildSQL(int Mode, const Variant& Conditions, std::string& SQL)
{
    // The query reads the send-status element at OptionCount - 1, so its count must be copied
    // first.
    Query().OptionCount = OptionCount;
    Query().BuildSQL(Mode, Conditions, SQL);
}

void TfrmVRBaseOpt::FinishSQL(std::string& SQL) { Query().FinishSQL(SQL); }

std::string TfrmVRBaseOpt::ApplyTablePower(const std::string& SQL) const
{
    return Query().ApplyTablePower(SQL);
}

// Called by OpenFormat with the format form once its data is ready, before any output; this form
// does nothing with it.
void TfrmVRBaseOpt::FormatOpened(TfrmVRBaseFmt* /*Format*/) {}

// Builds and finishes the statement as Run does, but without table permissions and without opening
// a format; the result is 0 in every case.
int TfrmVRBaseOpt::PrepareSQL()
{
    if (BuildConditionArray()) {
        std::string sql;
        BuildSQL(0, ConditionArray[2], sql);
        FinishSQL(sql);
    }
    return 0;
}

// --- Setup and Init ---

void TfrmVRBaseOpt::SetupOptions()
{
    TfrmBaseGene::SetupOptions();
    ServiceFlags |= 0x07;
    // DateKind counts from 1, the combo from 0.
    cboDateType->SetItemIndex(DateKind() - 1);
    edPrintDate->SetText(qtext(vyk::DateToString(vyk::DateTime{static_cast<double>(QDate(1899, 12, 30).daysTo(QDate::currentDate()))}, DateKind(),
                                                 text(DateSeparator()))));
    // When Sys026 is "2" the last two date types are removed. The selection is kept if still in
    // range; for example index 4 with three items left falls back to 0.
    if (SysInfo(QStringLiteral("Sys026")) == QLatin1String("2")) {
        QStringList items = cboDateType->Items();
        const int index = cboDateType->ItemIndex();
        items = items.mid(0, items.size() - 2);
        cboDateType->SetItems(items);
        cboDateType->SetItemIndex(index < items.size() ? index : 0);
    }
    // One more base option for the send-status element, which FillConditionValues and
    // FillConditionFields write at BaseOptionCount + OwnCount - 1.
    ++BaseOptionCount;
    DefaultFormatName.clear();
    SQLBuilderOn = true;
}

bool TfrmVRBaseOpt::Init(const Variant& Params)
{
    const bool result = TfrmBaseGene::Init(Params);
    // Without an application server the query keeps DBType 0 and empty PowerData.
    if (!AppServer.isEmpty()) {
        try {
            const vyk::DispatchPtr server = AppServer.toDispatch();
            // Connect takes a single array: program, user, database, context and the query's main
            // table.
            server->call("Connect", {vyk::VarArrayOf({text(ProgramId), text(UserId), text(DatabaseId),
                                                      text(ContextId), Query().MainTable})});
            ReadPermissions(server->get("PowerData"));
            Query().DBType = server->get("SQLType").toInt();
            Query().PowerData = server->get("PowerData");
        } catch (const std::exception& e) {
            // An exception is recorded and Init goes on; values stored before the failing call
            // stay set.
            RecordError(QString::fromStdString(e.what()));
        }
    }
    Query().ContextId = text(ContextId);
    lookUpCompany();
    // A builder disabled in the profile turns it off here, after SetupOptions switched it on.
    if (!SQLBuilderEnabled)
        SQLBuilderOn = false;
    LoadDefaultFormat();
    return result;
}

void TfrmVRBaseOpt::lookUpCompany()
{
    Variant record;
    if (!ValidatorQuery(QStringLiteral("CMSML"), QStringLiteral("01"), false, record,
                        vyk::VarArrayOf({text(DatabaseId)})))
        return;
    // Each field of the converted company record becomes one CompanyInfo entry; OpenFormat puts
    // entry 1 into the report title.
    record = ToDisplay(record);
    if (!record.isArray())
        return;
    const vyk::VariantArray& fields = record.array();
    for (int i = fields.lowBound(); i <= fields.highBound(); ++i)
        CompanyInfo << qtext(vyk::VarToStr(fields.at(i)));
}

void TfrmVRBaseOpt::LoadDefaultFormat()
{
    Variant program;
    if (ValidatorQuery(QStringLiteral("CMSMT"), QStringLiteral("01"), false, program,
                       vyk::VarArrayOf({text(ProgramId)}))) {
        // Element 12 of the program record names its default layout.
        SelectFormat(elementText(ToDisplay(program), 12));
    } else {
        cboFormStyleName->SetText({});
        cboFormStyleName->SetEnabled(true);
    }
    // Sys042 "N" hides the fax/e-mail page.
    if (SysInfo(QStringLiteral("Sys042")) == QLatin1String("N"))
        tsFEP->SetTabVisible(false);
    cboSendStatus->SetItemIndex(2);
    cboSendWay->SetItemIndex(0);
    // Called directly so the route, label, edit colour and page-end control follow the reset way.
    cboSendWayChange(cboSendWay);
}

// --- Layout list ---

void TfrmVRBaseOpt::SetFormatClass(const QString& ClassName)
{
    FormatClass = ClassName;
    FillFormatList();
}

void TfrmVRBaseOpt::FillFormatList()
{
    QString current = cboFormStyleName->Text();
    // On the first fill the list is empty, so "<New>" is what gets selected.
    if (cboFormStyleName->Items().isEmpty())
        current = QStringLiteral("<New>");
    QStringList names;
    // "<New>" is offered only while the name box is enabled.
    if (cboFormStyleName->Enabled())
        names << QStringLiteral("<New>");
    Variant rows;
    if (!FormatClass.isEmpty()
        && ValidatorQuery(QStringLiteral("WARRANT"), QStringLiteral("01"), true, rows,
                          vyk::VarArrayOf({text(FormatClass)}))
        && rows.isArray()) {
        const vyk::VariantArray& all = rows.array();
        for (int i = all.lowBound(); i <= all.highBound(); ++i)
            if (MatchFormatCondition(elementText(all.at(i), 1)))
                names << elementText(all.at(i), 0);
    }
    cboFormStyleName->SetItems(names);
    const int at = names.indexOf(current);
    // The previous name is selected again if it is still listed, otherwise the first entry is.
    cboFormStyleName->SetItemIndex(at >= 0 ? at : 0);
}

bool TfrmVRBaseOpt::MatchFormatCondition(const QString& Text)
{
    return report::MatchFormatCondition(text(Text), [this](std::string_view name) -> std::optional<std::string> {
        QObject* c = FindComponent(qtext(name));
        if (!c)
            return std::nullopt;
        if (auto* combo = qobject_cast<TComboBox*>(c))
            return std::to_string(combo->ItemIndex());
        if (auto* group = qobject_cast<TRadioGroup*>(c))
            return std::to_string(group->ItemIndex());
        if (auto* check = qobject_cast<TCheckBox*>(c))
            return check->Checked() ? "1" : "0";
        // Any other control found gives empty text, which matches only an empty value.
        return std::string();
    });
}

void TfrmVRBaseOpt::SelectFormat(const QString& Name)
{
    const int at = cboFormStyleName->Items().indexOf(Name);
    if (at >= 0)
        cboFormStyleName->SetItemIndex(at);
    else
        cboFormStyleName->SetText(Name);
}

void TfrmVRBaseOpt::cboFormStyleNameDropDown(QObject*) { FillFormatList(); }

void TfrmVRBaseOpt::cboFormStyleNameKeyPress(QObject*, QChar& Key)
{
    // Backspace and '.' always pass, whatever the length.
    if (Key == QChar(8) || Key == QLatin1Char('.'))
        return;
    auto* edit = cboFormStyleName->lineEdit();
    const int selected = edit ? edit->selectedText().size() : 0;
    // Selected text will be replaced, so it is not counted. Example: 20 characters with none
    // selected gives 20 - 0 + 1 = 21 > 20, so the message is shown and the key is dropped.
    if (cboFormStyleName->Text().size() - selected + 1 > kFormatNameLimit) {
        AskMessage(QStringLiteral("E"), QStringLiteral("100319"));
        Key = QChar();
    }
}

void TfrmVRBaseOpt::btnDelFormStypeClick(QObject*)
{
    const QString name = cboFormStyleName->Text();
    // "<New>" in any case is not a stored layout and cannot be deleted.
    if (name.toUpper() == QLatin1String("<NEW>"))
        return;
    if (AskUser(QStringLiteral("确认删除选中的凭证格式吗?"), TMsgDlgType::mtConfirmation, mbYes | mbNo)
        != mrYes)
        return;
    // The list is refilled whether or not the delete succeeded.
    deleteFormat(name);
    FillFormatList();
}

bool TfrmVRBaseOpt::deleteFormat(const QString& name)
{
    Variant found;
    if (!ValidatorQuery(QStringLiteral("WARRANT"), QStringLiteral("03"), false, found,
                        vyk::VarArrayOf({text(FormatClass), text(name)}))) {
        AskUser(QStringLiteral("格式档不存在!"), TMsgDlgType::mtError, mbOK);
        return false;
    }
    int deleted = 0;
    try {
        // The name is trimmed and converted for the server, and a count above 0 counts as success.
        // An exception leaves the count at 0, so the failure box follows.
        deleted = AppServer.toDispatch()
                      ->call("RunDeleteSQL", {vyk::VarArrayOf({text(FormatClass), ToServer(text(name.trimmed()))})})
                      .toInt();
    } catch (const std::exception& e) {
        RecordError(QString::fromStdString(e.what()));
    }
    AskUser(deleted > 0 ? QStringLiteral("删除成功!") : QStringLiteral("删除失败!"),
            deleted > 0 ? TMsgDlgType::mtInformation : TMsgDlgType::mtError, mbOK);
    return deleted > 0;
}

// --- Fax/e-mail page ---

void TfrmVRBaseOpt::rgSendTypeClick(QObject*)
{
    const bool sending = rgSendType->ItemIndex() != 0;
    cboSendStatus->SetEnabled(sending);
    // Sending preselects "not sent" (1); switching back to print resets to "all" (2).
    cboSendStatus->SetItemIndex(sending ? 1 : 2);
    cboSendWay->SetEnabled(sending);
    cboSendWayChange(cboSendWay);
}

void TfrmVRBaseOpt::cboSendWayChange(QObject*)
{
    const report::TSendRoute route =
        report::SendRouteOf(text(SendRouting), cboSendWay->ItemIndex(), rgSendType->ItemIndex() != 0, Query().SendType);
    SendKeyField = qtext(route.KeyField);
    SendAddressField = qtext(route.AddressField);
    Query().SendType = route.SendType;
    const QString kind = qtext(route.Kind).toUpper();
    // The caption changes only for FAX and EMAIL; other kinds keep the last caption.
    if (kind == QLatin1String("FAX"))
        lblFaxEmail->SetCaption(QStringLiteral("Fax No"));
    else if (kind == QLatin1String("EMAIL"))
        lblFaxEmail->SetCaption(QStringLiteral("E-Mail"));
    const bool typed = report::TargetIsTyped(route);
    edtFaxEmailData->SetEnabled(typed);
    // White when the address comes from the routed field or nothing is sent.
    setInputColor(edtFaxEmailData, typed, Qt::white);
    followSendWay();
}

// Enter after the last control of the page moves on: which control that is follows the way.
void TfrmVRBaseOpt::followSendWay()
{
    // add checks before appending, so each widget appears at most once in PageEndControls.
    auto drop = [this](QWidget* w) { PageEndControls.removeAll(QPointer<QWidget>(w)); };
    auto add = [this](QWidget* w) {
        if (!PageEndControls.contains(QPointer<QWidget>(w)))
            PageEndControls << QPointer<QWidget>(w);
    };
    // Sending with a typed address ends the page at the edit and sending with a routed address
    // ends it at the way combo. In print mode the radio group is added.
    if (rgSendType->ItemIndex() != 0) {
        drop(rgSendType);
        if (edtFaxEmailData->Enabled()) {
            add(edtFaxEmailData);
            drop(cboSendWay);
        } else {
            add(cboSendWay);
        }
    } else {
        add(rgSendType);
    }
}

bool TfrmVRBaseOpt::FillConditionValues(Variant& Values, int OwnCount)
{
    if (!TfrmBaseGene::FillConditionValues(Values, OwnCount))
        return false;
    // Sending without a routed address field and with an empty edit stops the run on the
    // fax/e-mail page; the label caption is the message argument.
    if (Query().SendType != 0 && SendAddressField.isEmpty() && edtFaxEmailData->Text().isEmpty()) {
        pgOption->SetActivePage(tsFEP);
        AskMessage(QStringLiteral("E"), QStringLiteral("000003"), 0, {text(lblFaxEmail->Caption())});
        edtFaxEmailData->setFocus();
        return false;
    }
    // The last slot of this form's values: with BaseOptionCount 3 and OwnCount 5 it is index 7.
    Values[BaseOptionCount + OwnCount - 1] = report::SendStatusCondition(cboSendStatus->ItemIndex());
    return true;
}

bool TfrmVRBaseOpt::FillConditionFields(Variant& Fields, int OwnCount)
{
    if (!TfrmBaseGene::FillConditionFields(Fields, OwnCount))
        return false;
    // The matching caption goes to the same index as the status condition.
    Fields[BaseOptionCount + OwnCount - 1] = "传送状态";
    return true;
}

// --- Permissions and saved controls ---

void TfrmVRBaseOpt::ApplyPermissions()
{
    // letter(n) tests the nth character (1-based) of PermissionLetters; a missing character is not
    // "Y". Position 2 enables design, 3 deleting layouts, and 6 both print and preview.
    auto letter = [this](int n) { return PermissionLetters.mid(n - 1, 1) == QLatin1String("Y"); };
    btnDesign->SetEnabled(letter(2));
    btnDelFormStype->SetEnabled(letter(3));
    btnOk->SetEnabled(letter(6));
    btnPreview->SetEnabled(letter(6));
    CollectSavedControls();
    // With no savable control the condition panel is hidden.
    if (SavedControls.trimmed().isEmpty())
        pnlCondition->SetVisible(false);
}

void TfrmVRBaseOpt::CollectSavedControls()
{
    SavedControls.clear();
    for (int p = 0; p < pgOption->PageCount(); ++p) {
        TTabSheet* page = pgOption->Pages(p);
        // The fax/e-mail page and the system page are never saved.
        if (page == tsFEP || page == tsOption2)
            continue;
        QList<QWidget*> controls = page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        // Stable sort by the TabOrder property, so controls with equal order keep their child
        // order.
        std::stable_sort(controls.begin(), controls.end(), [](QWidget* a, QWidget* b) {
            return a->property("TabOrder").toInt() < b->property("TabOrder").toInt();
        });
        for (QWidget* c : controls) {
            // Unnamed and invisible controls, the send-type group and memos are left out.
            if (c->objectName().isEmpty() || !c->property("Visible").toBool() || c == rgSendType
                || qobject_cast<TMemo*>(c))
                continue;
            QString suffix;
            if (qobject_cast<TEdit*>(c) || qobject_cast<TMaskEdit*>(c))
                suffix = QStringLiteral(".text");
            else if (qobject_cast<TComboBox*>(c) || qobject_cast<TRadioGroup*>(c))
                suffix = QStringLiteral(".itemindex");
            else if (qobject_cast<TCheckBox*>(c))
                suffix = QStringLiteral(".checked");
            else if (qobject_cast<TSelectPanel*>(c))
                suffix = QStringLiteral(".style");
            else
                continue;
            // Each control adds an entry such as "edtDate.text;", and controls of other types add
            // none.
            SavedControls += c->objectName() + suffix + QLatin1Char(';');
        }
    }
}

// --- Runs ---

void TfrmVRBaseOpt::btnOkClick(QObject* Sender)
{
    TfrmBaseGene::btnOkClick(Sender);
    Run(false);
}

void TfrmVRBaseOpt::btnPreviewClick(QObject*) { Run(true); }

void TfrmVRBaseOpt::btnInsertClick(QObject* Sender)
{
    TfrmBaseGene::btnInsertClick(Sender);
    // Stops when the base has marked its validation as failed.
    if (ValidationFailed)
        return;
#ifndef TARN52_EDITION_CHT
    // The editor asks for the name and the relative date rules; the print date, last in
    // DateFieldNames, is not offered.
    const Variant answer = vyk::EditScheme(DateFieldNames, vyk::EditorOwnerOf(*this), 1);
    const QString name = QString::fromStdString(vyk::VarToStr(answer[0]));
    // An empty name saves nothing; answer[2] becomes SaveScheme's flag.
    if (name.isEmpty())
        return;
    SaveScheme(SavedControls, name, answer[2].toBool());
    RefreshSchemeList();
#endif
}

bool TfrmVRBaseOpt::Run(bool Preview)
{
    if (!BuildConditionArray())
        return false;
    const Variant conditions = ConditionArray[2];
    std::string sql;
    BuildSQL(0, conditions, sql);
    FinishSQL(sql);
    // Only runs from the form apply table permissions; StatementForKeys does not.
    if (TablePowerOn)
        sql = ApplyTablePower(sql);
    return RunFormat(sql, Preview);
}

std::string TfrmVRBaseOpt::StatementForKeys(const Variant& Keys)
{
    std::string sql;
    BuildSQL(1, Keys, sql);
    FinishSQL(sql);
    // The first key picks the user's default layout, which must be selected before OpenFormat
    // reads the name box.
    SelectUserDefaultFormat(elementText(Keys, vyk::VarArrayLowBound(Keys, 1)));
    return sql;
}

void TfrmVRBaseOpt::SelectUserDefaultFormat(const QString& DocType)
{
    const vyk::UserDefIni options(text(ClientPath));
    // Keyed by the upper-cased program id and the document type in server form; "<New>" leaves the
    // current selection.
    DefaultFormatName = qtext(options.defaultFormat(text(ProgramId.toUpper()), ToServer(text(DocType)).toString()));
    if (DefaultFormatName != QLatin1String("<New>"))
        SelectFormat(ToDisplay(text(DefaultFormatName)).toString().c_str());
}

bool TfrmVRBaseOpt::RunForKeys(const Variant& Keys, bool Preview)
{
    return RunFormat(StatementForKeys(Keys), Preview);
}

bool TfrmVRBaseOpt::OutputForKeys(const Variant& Keys, int Kind, int Resolution, const std::string& FileName,
                                  const std::string& /*Extra: not used*/)
{
    const std::string sql = StatementForKeys(Keys);
    TfrmVRBaseFmt* format = nullptr;
    if (OpenFormat(sql, format) != report::frReady)
        return false;
    format->SetPictureResolution(Resolution);
    const bool written = pictureOutput(*format, qtext(FileName), Kind);
    // Freed after writing, whatever the result.
    delete format;
    return written;
}

bool TfrmVRBaseOpt::RunFormat(const std::string& SQL, bool Preview)
{
    TfrmVRBaseFmt* format = nullptr;
    if (OpenFormat(SQL, format) != report::frReady)
        return false;
    const int mode = Preview ? 0 : 1;
    format->SetOutputMode(mode);
    const bool output = runOutput(*format, mode);
    // The printer used by this output is remembered for the next run and for the printer setup
    // dialog.
    PrinterIndex = format->QuickRep1->printerIndex();
    delete format;
    return output;
}

report::TRunPrompts TfrmVRBaseOpt::RunPrompts()
{
    return {[this](const std::string& type, const std::string& number, const std::vector<std::string>& args) {
                std::vector<Variant> values(args.begin(), args.end());
                AskMessage(qtext(type), qtext(number), 0, values);
            },
            [this](const std::string& message) {
                AskUser(qtext(message), TMsgDlgType::mtError, mbOK);
            },
            [this](const std::string& message) {
                // Only Yes counts as agreement.
                return AskUser(qtext(message), TMsgDlgType::mtWarning,
                               mbYes | mbNo)
                       == mrYes;
            }};
}

namespace {

// The format form as the run's data stage sees it.
class FormatStage : public report::TFormatStage {
public:
    explicit FormatStage(TfrmVRBaseFmt& format) : format_(format) {}
    int OpenReportData(const std::string& sql) override { return format_.OpenReportData(qtext(sql)); }
    bool HasExtendedFields() override { return format_.SQLReBuilder->HasExtendedFields(); }
    bool CheckRelations(const std::vector<std::string>& pieces) override
    {
        return format_.CheckRelations(texts(pieces));
    }
    void ApplyRelations(const std::vector<std::string>& pieces) override { format_.ApplyRelations(texts(pieces)); }
    // The format form's SQL builder has no field wizard: its relations end with ApplyRelations.
    void RunFieldWizard() override {}
    std::string ExtendSQL(const std::string& sql) override { return text(format_.ExtendSQL(qtext(sql))); }
    void DisableAddedControls() override { format_.DisableAddedControls(); }

private:
    static QStringList texts(const std::vector<std::string>& pieces)
    {
        QStringList out;
        for (const std::string& p : pieces)
            out << qtext(p);
        return out;
    }
    TfrmVRBaseFmt& format_;
};

}  // namespace

int TfrmVRBaseOpt::OpenFormat(const std::string& SQL, TfrmVRBaseFmt*& Format)
{
    Format = nullptr;
    // A missing factory is logged and reported with the same coded message as a failed open, with
    // the server's address and port.
    const auto factory = formatClasses().value(FormatClass.toUpper());
    if (!factory) {
        vyk::WriteToAlertFile("VRBASE", "No format class registered as " + text(FormatClass), "E");
        AskMessage(QStringLiteral("E"), QStringLiteral("000025"), 0, {text(MainMidas->address()), MainMidas->port()});
        return report::frFailed;
    }
    try {
        // The factory gets this form as owner; from here on the catch frees Format on any
        // exception.
        Format = factory(this);
        // Creation completes here, not when the form is first shown: a host-driven run never
        // shows it, and needs what creation reads (client folder, display language).
        Format->AfterConstruction();
        // The layout name is converted to server form before the format form loads it.
        const QString layoutName = ToServer(text(cboFormStyleName->Text())).toString().c_str();
        Format->SetCurrentFormatName(layoutName);
        vyk::WriteToAlertFile("VRBASE", text(layoutName), "D");
        QCoreApplication::processEvents();

        TFormatOwnerSettings settings;
        settings.Connection = MainMidas;
        settings.SendType = Query().SendType;
        settings.ProgramId = ProgramId;
        settings.DatabaseId = DatabaseId;
        settings.ContextId = ContextId;
        settings.UserId = UserId;
        // The combo index is 0-based, the format form's date type 1-based.
        settings.DateType = cboDateType->ItemIndex() + 1;
        settings.DateFormat = DateSeparator();
        settings.SysInfo = SysInfoCache;
        settings.CompanyInfo = CompanyInfo;
        Format->SetOwnerSettings(settings);
        // Example: CompanyInfo {"01", "Main"} with an empty FormTitle gives "Main - TARN52"; fewer
        // than two entries give " - TARN52".
        Format->QuickRep1->setReportTitle((CompanyInfo.size() > 1 ? CompanyInfo[1] + QStringLiteral(" - ")
                                                                   : QStringLiteral(" - "))
                                          + (FormTitle.isEmpty() ? ProgramId : FormTitle));
        // -1 from FormCreate until a printer has been chosen.
        Format->QuickRep1->setPrinterIndex(PrinterIndex);
        Format->BindReportData();

        FormatStage stage(*Format);
        const report::TFormatRunSettings run{SQLBuilderOn, SQLBuilderEnabled, text(MainMidas->address()),
                                             std::to_string(MainMidas->port())};
        // On frReady the caller owns Format; on any other result it is freed and Format is null.
        const report::TFormatResult result = report::OpenFormatData(stage, Query(), SQL, run, RunPrompts());
        if (result == report::frReady) {
            FormatOpened(Format);
            return result;
        }
        delete Format;
        Format = nullptr;
        return result;
    } catch (const std::exception& e) {
        // The exception path logs and frees the form but shows no message box.
        vyk::WriteToAlertFile("VRBASE", e.what(), "E");
        delete Format;
        Format = nullptr;
        return report::frFailed;
    }
}

void TfrmVRBaseOpt::btnPrintSetupClick(QObject*)
{
    // A scratch printer object starts from the remembered index; the new index is kept only when
    // the dialog is accepted.
    TQRPrinter store;
    store.setPrinterIndex(PrinterIndex);
    if (TQRPrinterSetup::exec(store, this))
        PrinterIndex = store.printerIndex();
}

// Tells the paper of the chosen layout: its paper name, page length and width in the report's
// units and the unit name, read from a format form created for the layout and freed again.
void TfrmVRBaseOpt::btnPaperSizeClick(QObject*)
{
    const QString layoutName = cboFormStyleName->Text();
    try {
        // A failing host call is recorded and the paper dialog still goes on.
        basegene::Call(HostObject, "SetFormCreateStyle", {text(layoutName)});
    } catch (const std::exception& e) {
        RecordError(QString::fromStdString(e.what()));
    }
    const auto factory = formatClasses().value(FormatClass.toUpper());
    if (!factory)
        return;
    // Owned by the unique_ptr and freed when the handler returns.
    std::unique_ptr<TfrmVRBaseFmt> format(factory(this));
    format->SetCurrentFormatName(ToServer(text(layoutName)).toString().c_str());
    const TPageDescription& page = format->QuickRep1->page();
    const auto decimal = [](double value) { return text(QString::number(value, 'g', QLocale::FloatingPointShortest)); };
    AskMessage(QStringLiteral("I"), QStringLiteral("000012"), 0,
               {text(moPaperSize->Lines().value(page.paperSize())), decimal(page.value(TPageDescription::Length)),
                decimal(page.value(TPageDescription::Width)), text(moUnits->Lines().value(page.unit()))});
}

void TfrmVRBaseOpt::CloseDesigner()
{
    if (!DesignerForm)
        return;
    // The option form is enabled again before the designer is closed and freed, then refilled and
    // brought to the front.
    setEnabled(true);
    DesignerForm->close();
    delete DesignerForm;
    DesignerForm = nullptr;
    FillFormatList();
    raise();
    activateWindow();
}

// --- Showing, closing, destruction ---

void TfrmVRBaseOpt::FormShow(QObject* Sender)
{
    TfrmBaseGene::FormShow(Sender);
    pgOption->SetActivePageIndex(0);
    pgOptionChange(pgOption);
    RefreshSchemeList();
    // Keeps the form at least 655 wide.
    if (width() < 655)
        resize(655, height());
}

void TfrmVRBaseOpt::pgOptionChange(QObject* Sender)
{
    TfrmBaseGene::pgOptionChange(Sender);
    // Keeps the delete button 2 pixels to the right of the name box on every page change.
    btnDelFormStype->SetLeft(cboFormStyleName->Left() + cboFormStyleName->Width() + 2);
    btnDelFormStype->SetTop(cboFormStyleName->Top());
}

void TfrmVRBaseOpt::FormDestroy(QObject* Sender)
{
    // The designer is closed before the base's cleanup runs.
    CloseDesigner();
    CompanyInfo.clear();
    TfrmBaseGene::FormDestroy(Sender);
}

void TfrmVRBaseOpt::SetModuleFileName(const std::string& Path) { TfrmBaseGene::SetModuleFileName(qtext(Path)); }

void TfrmVRBaseOpt::showEvent(QShowEvent* event)
{
    TfrmBaseGene::showEvent(event);
    if (hostOnShow_)
        hostOnShow_(this);
}

void TfrmVRBaseOpt::hideEvent(QHideEvent* event)
{
    TfrmBaseGene::hideEvent(event);
    if (hostOnHide_)
        hostOnHide_(this);
}

// The user's close frees the form, through Free so that the controller hears of it while the
// whole form still exists.
void TfrmVRBaseOpt::closeEvent(QCloseEvent* event)
{
    TForm::closeEvent(event);
    // A refused close and a close during Free do nothing. The queued call lets Free run after the
    // close event has returned.
    if (!event->isAccepted() || destroying_)
        return;
    QMetaObject::invokeMethod(this, [this] { Free(); }, Qt::QueuedConnection);
}

void TfrmVRBaseOpt::Free()
{
    // Guards against a second teardown, for example a queued Free after another caller has already
    // freed the form.
    if (destroying_)
        return;
    destroying_ = true;
    // FormDestroy and the host's callback both run while the form is whole. After delete this the
    // pointer must not be used.
    FormDestroy(this);
    if (hostOnDestroy_)
        hostOnDestroy_(this);
    delete this;
}
