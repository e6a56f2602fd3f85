// The server channel of the generic option form: the host's automation objects, the report's
// application server, the permission record, the validator and pick-list services, and the
// report's server-controller library.
#include "forms/BaseGene.h"

#include "controls/RukListView.h"
#include "controls/RukMaskEdit.h"
#include "controls/SelectPnl.h"
#include "forms/BaseGeneSupport.h"
#include "forms/DLLBaseSvrCtrller.h"
#include "platform/SharedLibrary.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/PropInfo.h"
#include "platform/rpc/TSocketConnection.h"
#include "server/object/LocalServer.h"
#include "services/LibStrs.h"
#include "services/TolvaneINI.h"
#ifndef TARN52_EDITION_CHT
#include "services/VyDownLoadNewFileU.h"
#endif

#include <QCoreApplication>
#include <QFileInfo>

#include <memory>

using vyk::Variant;
using vyk::VarArrayCreate;
using vyk::VarArrayOf;
using namespace basegene;

namespace {

// A property of a host object, Unassigned when the call fails.
Variant guardedGet(const Variant& object, const char* member)
{
    try {
        return Call(object, member, {}, vyk::InvokeKind::PropertyGet);
    } catch (const std::exception&) {
        return Variant();
    }
}

bool emptyParams(const Variant& v)
{
    // An array counts as given even when it is empty. Other values count as empty when unassigned,
    // null or blank as text.
    return v.isEmpty() || v.isNull() || (!v.isArray() && vyk::VarToStr(v).empty());
}

QString libraryFileName(const QString& path, const QString& programBase)
{
    // The path is joined without a separator, so it must end with one. Example: /opt/w/ and ABC
    // give /opt/w/ABCS.so.
    return path + programBase + QStringLiteral("S.so");
}

}  // namespace

// --- Host objects ---

void TfrmBaseGene::CreateHostObjects()
{
    // The host object is created only in exe mode; otherwise HostObject keeps its current value.
    // The counter and validator are read through guardedGet, so a missing host or member leaves
    // them unassigned.
    if (ExeMode()) {
        try {
            HostObject = Variant(vyk::CreateOleObject("PelionWorkCenter.Manager"));
        } catch (const std::exception&) {
            HostObject = Variant();
        }
    }
    CounterObject = guardedGet(HostObject, "Com_Counter");
    try {
        SysInfo({});
    } catch (const std::exception&) {
        // No system information: the company defaults apply.
    }
    CompanyName = SysInfo(QStringLiteral("VYK002"));
    ValidatorObject = guardedGet(HostObject, "Com_Validator");
}

void TfrmBaseGene::CreateF2Window()
{
    // The picker window is fetched only when bit 0x04 of ServiceFlags is set. datePicker,
    // F2GetData and PickPhrase all check whether it is assigned before using it.
    if (ServiceFlags & 0x04)
        F2WindowObject = guardedGet(HostObject, "Com_F2Window");
}

void TfrmBaseGene::CounterCall(const QString& Name, const Variant& Params, Variant& Result)
{
    // Result is cleared first, so without a counter the caller gets an unassigned value. The name
    // is sent upper-cased, together with the database and context IDs.
    Result = Variant();
    if (!Assigned(CounterObject))
        return;
    Result = Call(CounterObject, "GetCounter",
                  {Name.toUpper().toStdString(), Params,
                   VarArrayOf({DatabaseId.toStdString(), ContextId.toStdString()})});
    if (Converted)
        Result = ToDisplay(Result);
}

// --- Application server ---

bool TfrmBaseGene::ConfigureSocket()
{
    MainMidas->close();
    // Messages recorded before setup are replayed as dialogs, and configuration stops there.
    // MessageCodes is emptied before the replay because ShowMessageCode appends each code again.
    if (!MessageCodes.isEmpty()) {
        const QStringList codes = MessageCodes.split(QStringLiteral("; "), Qt::SkipEmptyParts);
        MessageCodes.clear();
        for (const QString& code : codes)
            ShowMessageCode(code);
        return false;
    }
    try {
        const vyk::TTolvaneIniC profile;
        const Variant& servers = profile.Servers;
        // Servers must be a two-dimensional array with at least one entry; the first entry gives
        // the address at (0,0) and the port at (1,0). Without an entry the previous address stays
        // and the method still returns true.
        if (servers.isArray() && servers.array().dimCount() == 2 && servers.array().count(2) > 0) {
            MainMidas->setAddress(Text(servers.at(0, 0)));
            MainMidas->setPort(servers.at(1, 0).toInt());
            MainMidas->setTlsTrustFile(profile.TlsTrustFile);
            MainMidas->setAllowPlainSecret(profile.AllowPlainSecret);
        }
        return true;
    } catch (const std::exception& e) {
        RecordError(QString::fromStdString(e.what()));
        return false;
    }
}

bool TfrmBaseGene::ConnectAppServer()
{
    // AppServer is cleared first, so a failed connection leaves it unassigned.
    AppServer = Variant();
    if (MainMidas->connected())
        MainMidas->close();
    LocalServer = vyk::IsLocalAddress(MainMidas->address().trimmed().toStdString());
    try {
        // A local address gets an in-process server object, named by serverName, instead of a
        // socket connection.
        if (LocalServer)
            MainMidas->setLocalServer(
                vyk::server::CreateLocalServerObject(MainMidas->serverName().trimmed().toStdString()));
        else
            MainMidas->open();
        AppServer = MainMidas->appServer();
        return true;
    } catch (const std::exception& e) {
        RecordError(QString::fromStdString(e.what()));
        return false;
    }
}

void TfrmBaseGene::ReadPermissions(const Variant& Record)
{
    // Element 1 is a comma-separated list, consumed token by token in this fixed order; elements 2
    // to 5 are read directly.
    std::string tokens = vyk::VarToStr(ElementOr(Record, 1));
    const auto next = [&tokens] { return QString::fromStdString(vyk::CutToken(tokens, ",")); };
    PermissionToken1 = next();
    PermissionFlag2 = next() == QLatin1String("Y");
    PermissionFlag3 = next() == QLatin1String("Y");
    PermissionLetters = next();
    PermissionToken5 = next();
    PermissionToken6 = next();
    PermissionField2 = Text(ElementOr(Record, 2));
    PermissionField3 = Text(ElementOr(Record, 3));
    PermissionText = QString::fromStdString(
        vyk::BLVariantToWideString(vyk::VarToStr(ElementOr(Record, 4)), ElementOr(Record, 5)));
    // Only an explicit N turns a pick flag off, so a letter string that is too short keeps both
    // on. Example: YYYYYYNY gives PickFlag7 false and PickFlag8 true.
    PickFlag7 = PermissionLetters.mid(6, 1) != QLatin1String("N");
    PickFlag8 = PermissionLetters.mid(7, 1) != QLatin1String("N");
    ApplyPermissions();
}

// --- Validator and pick lists ---

bool TfrmBaseGene::ValidatorQuery(const QString& Table, const QString& Kind, bool QueryAll,
                                  Variant& Result, const Variant& Params)
{
    if (!Assigned(ValidatorObject))
        return false;
    // The validator may not offer these; a lookup works without them.
    for (const auto& [name, value] : {std::pair<const char*, Variant>{"ProductID", ProductKind},
                                      {"BaseLimited", PermissionText.toStdString()}})
        try {
            // Each property is set in its own try, so a property the validator lacks does not stop
            // the other.
            Call(ValidatorObject, name, {value}, vyk::InvokeKind::PropertyPut);
        } catch (const std::exception&) {
        }
    std::vector<Variant> args{Table.toStdString(), Kind.toStdString(), ContextId.toStdString(),
                              ToServer(Params), Result};
    try {
        // Result is passed as the fifth argument by reference and read back from args[4]. QueryAll
        // selects QueryData; otherwise CheckValue is called. Any exception counts as not found.
        const bool found = CallRef(ValidatorObject, QueryAll ? "QueryData" : "CheckValue", args).toBool();
        Result = Converted ? ToDisplay(args[4]) : args[4];
        return found;
    } catch (const std::exception&) {
        return false;
    }
}

bool TfrmBaseGene::ValidateCode(const QString& Table, const QString& Kind, const Variant& Params,
                                const QString& Severity, int Index, Variant& Row)
{
    // With Cancel focused, or with nothing to check, the code is accepted without a query; empty
    // params also clear Row.
    if (ActiveControl() == btnCancel)
        return true;
    if (emptyParams(Params)) {
        Row = Variant();
        return true;
    }
    Variant result;
    // Index -2 asks for all rows.
    if (!ValidatorQuery(Table, Kind, Index == -2, result, Params)) {
        // On failure, the fixed I/000008 text becomes the argument of an E or W code, chosen by
        // severity. Any other severity shows nothing but still returns false.
        const QString text = MessageText(QStringLiteral("I"), QStringLiteral("000008"));
        if (Severity.compare(QLatin1String("E"), Qt::CaseInsensitive) == 0)
            ShowMessageCode(QStringLiteral("E;000001;") + text);
        else if (Severity.compare(QLatin1String("W"), Qt::CaseInsensitive) == 0)
            ShowMessageCode(QStringLiteral("W;000004;") + text);
        return false;
    }
    // Row is the element at Index when the result has one, and the whole result otherwise.
    if (result.isEmpty() || result.isNull())
        Row = Variant();
    else
        Row = HasElement(result, Index) ? result[Index] : result;
    return true;
}

void TfrmBaseGene::F2GetData(const QString& Source, const QString& Key, Variant& Result, bool Multi,
                             const QString& Extra, const Variant& Filter)
{
    if (!Assigned(F2WindowObject)) {
        Result = Variant();
        return;
    }
    // The entries are positional; note that PickFlag8 comes before PickFlag7.
    const Variant request = VarArrayOf({
        Source.toStdString(), Key.toStdString(), ToServer(Filter), Multi,
        ToServer(Extra.toStdString()), DatabaseId.toStdString(), ContextId.toStdString(),
        std::int64_t(effectiveWinId()), 1, false, ProductKind, "", "", "",
        PermissionText.toStdString(), PickFlag8, PickFlag7, HostObject, UserId.toStdString()});
    Result = Call(F2WindowObject, "F2GetData", {request});
    if (Converted)
        Result = ToDisplay(Result);
}

void TfrmBaseGene::PanelPick(QWidget* Control, const QString& Source, const QString& Key,
                             bool KeepColumns, const QString& Extra, const Variant& Filter)
{
    TSelectPanel* panel = OwningPanel(Control);
    // Only controls inside a TSelectPanel are served; any other control gets an error dialog.
    if (!panel) {
        MessageDlg(GetLangText(QStringLiteral("TfrmBaseGene"), QStringLiteral("sBBM"),
                               QStringLiteral("同学, 你吗帮帮忙, 这个 Procedure 是专门给TSelectPanel元件用的!")),
                   TMsgDlgType::mtError, mbOK, Caption(), this);
        return;
    }
    Variant answer;
    // The panel's list box takes a multiple pick. Each row becomes a list item, and rows that are
    // not arrays are skipped.
    if (Control == panel->ListBox()) {
        F2GetData(Source, Key, answer, true, Extra, Filter);
        if (!answer.isArray())
            return;
        for (const Variant& row : answer.array().elements()) {
            if (!row.isArray())
                continue;
            QStringList columns;
            const vyk::VariantArray& cells = row.array();
            // Without KeepColumns, only cells up to index 3 are kept. Example: a row with bounds 0
            // to 6 gives four columns.
            const int last = KeepColumns ? cells.highBound() : std::min(cells.highBound(), 3);
            for (int i = cells.lowBound(); i <= last; ++i)
                columns << Text(cells.at(i));
            panel->ListBox()->AddItem(columns);
        }
        return;
    }
    F2GetData(Source, Key, answer, false, Extra, Filter);
    // A single pick is unwrapped by up to two array levels, taking the first element each time.
    // Example: [[A01, Name]] gives A01. Only a TEdit receives the value.
    Variant value = answer;
    if (value.isArray())
        value = ElementOr(value, value.array().lowBound());
    if (value.isArray())
        value = ElementOr(value, value.array().lowBound());
    if (auto* edit = qobject_cast<TEdit*>(Control))
        edit->SetText(Text(value));
}

void TfrmBaseGene::PickPhrase(QWidget* Control)
{
    if (!Assigned(F2WindowObject))
        return;
    Variant phrase = Call(F2WindowObject, "GetPhrase",
                          {UserId.toStdString(), ContextId.toStdString(), std::int64_t(effectiveWinId())});
    if (Converted)
        phrase = ToDisplay(phrase);
    const QString text = Text(phrase);
    if (text.isEmpty())
        return;
    // Any control with a published Text property receives the phrase; an empty phrase changes
    // nothing.
    if (const QMetaProperty property = FindPublishedProperty(Control, QStringLiteral("Text")); property.isValid())
        SetPropertyText(Control, property, text);
}

// --- Server-controller library ---

QStringList TfrmBaseGene::ServerWorkPaths()
{
    QStringList paths;
    for (const std::string& path : vyk::TTolvaneIniS().WorkDLLPaths)
        paths << QString::fromStdString(path);
    return paths;
}

bool TfrmBaseGene::runUpdater(const QString& file)
{
#ifdef TARN52_EDITION_CHT
    // This edition fetches no update; the file only has to exist.
    return QFileInfo::exists(file);
#else
    Variant info;
    try {
        // The host is asked about the file by its lower-case name. If that call fails, info stays
        // unassigned and the download is still tried.
        info = Call(HostObject, "GetFileList", {VarArrayOf({QFileInfo(file).fileName().toLower().toStdString()})});
    } catch (const std::exception& e) {
        RecordError(QString::fromStdString(e.what()));
    }
    std::string reason;
    const bool ok = vyk::DownLoadNewFile(vyk::VarToStr(info), file.toStdString(), reason, true);
    if (!ok)
        RecordError(QString::fromStdString(reason));
    return ok;
#endif
}

bool TfrmBaseGene::LocateServerLibrary(const QString& ProgramBase, const QStringList& WorkPaths,
                                       QString& FileName)
{
    QString packagePath;
    // The first work path whose library exists and passes the updater wins. Otherwise the first
    // path containing S_PKG in any case is used, or else the first path, and the updater must
    // fetch the file there. Example: for ABC, with paths /a/ and /b/s_pkg/ and no file in either,
    // the result is /b/s_pkg/ABCS.so.
    for (const QString& path : WorkPaths) {
        const QString file = libraryFileName(path, ProgramBase);
        if (QFileInfo::exists(file) && runUpdater(file)) {
            FileName = file;
            return true;
        }
        if (packagePath.isEmpty() && path.toUpper().contains(QLatin1String("S_PKG")))
            packagePath = path;
    }
    if (WorkPaths.isEmpty())
        return false;
    const QString file = libraryFileName(packagePath.isEmpty() ? WorkPaths.first() : packagePath, ProgramBase);
    if (!runUpdater(file))
        return false;
    FileName = file;
    return true;
}

bool TfrmBaseGene::CallServerController(const QString& Name, const QString& ProgramBase,
                                        const QString& Text3, int Number, const Variant& Data,
                                        const QString& Text6, const QString& Kind,
                                        const QString& /*Text8*/, const QString& Text9,
                                        const QString& Text10, const QString& Text11)
{
#ifdef TARN52_EDITION_CHT
    Q_UNUSED(Name); Q_UNUSED(ProgramBase); Q_UNUSED(Text3); Q_UNUSED(Number); Q_UNUSED(Data);
    Q_UNUSED(Text6); Q_UNUSED(Kind); Q_UNUSED(Text9); Q_UNUSED(Text10); Q_UNUSED(Text11);
    return false;
#else
    // Pending events run before and after the library call, which blocks the form while it works.
    QCoreApplication::processEvents();
    QString file;
    if (!LocateServerLibrary(ProgramBase, ServerWorkPaths(), file))
        return false;
    const auto s = [](const QString& t) { return Variant(t.toStdString()); };
    // Kind B, in any case, gets a shorter parameter array in its own order; any other kind sends
    // all twelve entries.
    const Variant params = Kind.toUpper() != QLatin1String("B")
        ? VarArrayOf({s(Name), s(Text11), s(Text10), s(Text9), s(Text6), Data, Number, s(Kind.toUpper()),
                      s(Text3), ProductKind, int(FieldFillFlag), s(UICodePage())})
        : VarArrayOf({s(Name), s(Text10), s(Text9), Data, s(Text6), s(Text3), ProductKind});
    const bool ok = runServerController(file, params);
    QCoreApplication::processEvents();
    return ok;
#endif
}

bool TfrmBaseGene::runServerController(const QString& file, const Variant& params)
{
    const vyk::SharedLibrary library(file.toStdString());
    if (!library.loaded()) {
        RecordError(QString::fromStdString(library.loadError()));
        return false;
    }
    // The entry point creates the controller. A missing entry or a null controller fails without a
    // recorded message.
    const auto create = library.entry<TGetSvrController>(kGetSvrControllerName);
    if (!create)
        return false;
    // Because it is declared after library, the controller is destroyed first, while the library
    // holding its code is still loaded.
    const std::unique_ptr<TDLLBaseSvrController> controller(create());
    if (!controller)
        return false;
    bool ok = true;
    try {
        controller->Process(params);
    } catch (const std::exception& e) {
        RecordError(QString::fromStdString(e.what()));
        ok = false;
    }
    std::u16string error;
    controller->GetErrorText(error);
    // An empty error text clears the messages of a run that went well; after a failure it
    // would wipe out the reason just recorded.
    if (ok || !error.empty())
        RecordError(QString::fromStdU16String(error));
    return ok;
}
