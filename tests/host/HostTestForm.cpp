/*
 * Builds the host form the tests drive: the constructor creates the controls on the form, names
 * them so a script finds them by name, and binds each button's OnClick to one handler. The query
 * handler goes through cdsSlip to the connection MainMidas, which the constructor points at an
 * in-process EchoDataModule. The pick and date handlers reach the host through HostObject, which
 * must hold a dispatch object before they are clicked. Every handler reports its outcome through
 * Log.
 */
#include "HostTestForm.h"

#include "platform/DataPacket.h"
#include "platform/Dispatch.h"
#include "platform/rpc/TClientDataSet.h"
#include "platform/rpc/TSocketConnection.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/VclTypes.h"
#include "services/LibStrs.h"

namespace {

// Answers every provider request with one row holding the statement it was given.
class EchoDataModule : public vyk::DispatchObject {
public:
    EchoDataModule() : DispatchObject("TEchoDataModule")
    {
        // Answers with a packet of one string column, STATEMENT, of size 255. Its single row holds
        // argument 1 of the call, read by arg.
        addMethod("AS_GetRecords", [](Args& a) {
            return vyk::DataPacket{{{"STATEMENT", "string", 255, ""}}, {{arg(a, 1, "AS_GetRecords")}}}.toVariant();
        });
    }
};

}  // namespace

TTestHostForm::TTestHostForm()
    : edtTJ002(new TEdit(nullptr, this)),
      btnQuery(new TButton(nullptr, this)),
      lblNote(new TLabel(nullptr, this)),
      btnLocked(new TButton(nullptr, this)),
      btnPick(new TButton(nullptr, this)),
      btnDate(new TButton(nullptr, this)),
      btnAsk(new TButton(nullptr, this)),
      btnName(new TButton(nullptr, this)),
      MainMidas(new vyk::TSocketConnection(this)),
      cdsSlip(new vyk::TClientDataSet(this))
{
    setObjectName("frmTarn52");
    edtTJ002->setObjectName("edtTJ002");
    btnQuery->setObjectName("btnQuery");
    btnQuery->OnClick = [this](QObject*) { btnQueryClick(); };
    lblNote->setObjectName("lblNote");
    lblNote->SetCaption("note");
    lblNote->SetBounds(0, 40, 60, 20);
    lblNote->OnClick = [](QObject*) { Log("form lblNote clicked"); };
    btnLocked->setObjectName("btnLocked");
    // Starts disabled, with a handler that logs if it is ever run.
    btnLocked->SetEnabled(false);
    btnLocked->OnClick = [](QObject*) { Log("form btnLocked clicked"); };
    btnPick->setObjectName("btnPick");
    btnPick->OnClick = [this](QObject*) { btnPickClick(); };
    btnDate->setObjectName("btnDate");
    btnDate->OnClick = [this](QObject*) { btnDateClick(); };
    btnAsk->setObjectName("btnAsk");
    btnAsk->OnClick = [this](QObject*) { btnAskClick(); };
    btnName->setObjectName("btnName");
    btnName->OnClick = [this](QObject*) { btnNameClick(); };
    // The connection gets its server before cdsSlip is linked to it and given its provider.
    MainMidas->setLocalServer(std::make_shared<EchoDataModule>());
    cdsSlip->setObjectName("cdsSlip");
    cdsSlip->setRemoteServer(MainMidas);
    cdsSlip->setProviderName("Provider1");
}

TTestHostForm::~TTestHostForm() = default;

void TTestHostForm::btnQueryClick()
{
    // The statement is rebuilt from the edit on each click. For text 5901 and a MaxLength of N it
    // becomes "SELECT TJ001 FROM $$MOCTJ WHERE TJ002 = " plus 5901 quoted by QuotedSqlStr, then "
    // AND TJ009 < N". The echo packet has one row, so the log reads "form rows 1".
    cdsSlip->Close();
    cdsSlip->setCommandText(QString::fromStdString(
        "SELECT TJ001 FROM $$MOCTJ WHERE TJ002 = "
        + vyk::QuotedSqlStr(edtTJ002->Text().toStdString()) + " AND TJ009 < " + std::to_string(edtTJ002->MaxLength())));
    cdsSlip->Open();
    Log("form rows " + std::to_string(cdsSlip->RecordCount()));
}

// The supplier pick list, single choice, as the option form asks for it; logs the codes picked
// and the host's message for an empty answer.
void TTestHostForm::btnPickClick()
{
    const vyk::DispatchPtr host = HostObject.toDispatch();
    // Com_F2Window answers the host's F2 window object, reached through its dispatch interface.
    const vyk::Variant f2 = host->call("Com_F2Window");
    // Single-choice request for source PURMA, key 01. It carries the form's database and context
    // ids, and HostObject and UserId in the last two places.
    const vyk::Variant rows = f2.toDispatch()->call(
        "F2GetData", {vyk::VarArrayOf({"PURMA", "01", vyk::Variant(), false, "", DatabaseId, ContextId, 0, 1, false,
                                       1, "", "", "", "", true, true, HostObject, UserId})});
    // A non-array answer covers both a cancel and an empty list. Either way the host's message W
    // 000006 is logged.
    if (!rows.isArray()) {
        Log("form picked none: " + host->call("GetMessage", {"W", "000006"}).toString());
        return;
    }
    std::string codes;
    // The first element of each picked row is its code, so rows S001 and S003 log "form picked
    // S001 S003".
    for (const vyk::Variant& row : rows.array().elements())
        codes += " " + row[0].toString();
    Log("form picked" + codes);
}

void TTestHostForm::btnDateClick()
{
    const vyk::Variant f2 = HostObject.toDispatch()->call("Com_F2Window");
    // debugString is logged so an empty or cancelled answer still shows.
    Log("form date " + f2.toDispatch()->call("ShowInputDay", {vyk::VarArrayOf({true, "20240131", ContextId})}).debugString());
}

void TTestHostForm::btnAskClick()
{
    const int answer = MessageDlg(QStringLiteral("删除单据 5801？\r\n删除后不能恢复"), TMsgDlgType::mtConfirmation, mbYes | mbNo);
    // Any result other than yes or no is logged by its number.
    Log(answer == mrYes ? "form deleted" : answer == mrNo ? "form kept" : "form answer " + std::to_string(answer));
}

void TTestHostForm::btnNameClick()
{
    QString name = QStringLiteral("方案A");
    // The edit starts with "方案A". The name is logged only when InputQuery answers true.
    Log(InputQuery(QStringLiteral("方案"), QStringLiteral("名称"), name) ? "form name " + name.toStdString()
                                                                          : std::string("form no name"));
}
