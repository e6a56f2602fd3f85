#include "HostTestForm.h"

#include "platform/DataPacket.h"
#include "platform/Dispatch.h"
#include "platform/rpc/TClientDataSet.h"
#include "platform/rpc/TSocketConnection.h"
#include "platform/vcl/StdCtrls.h"
#include "services/LibStrs.h"

namespace {

// Answers every provider request with one row holding the statement it was given.
class EchoDataModule : public vyk::DispatchObject {
public:
    EchoDataModule() : DispatchObject("TEchoDataModule")
    {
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
    btnLocked->SetEnabled(false);
    btnLocked->OnClick = [](QObject*) { Log("form btnLocked clicked"); };
    MainMidas->setLocalServer(std::make_shared<EchoDataModule>());
    cdsSlip->setObjectName("cdsSlip");
    cdsSlip->setRemoteServer(MainMidas);
    cdsSlip->setProviderName("Provider1");
}

TTestHostForm::~TTestHostForm() = default;

void TTestHostForm::btnQueryClick()
{
    cdsSlip->Close();
    cdsSlip->setCommandText(QString::fromStdString(
        "SELECT TJ001 FROM $$MOCTJ WHERE TJ002 = "
        + vyk::QuotedSqlStr(edtTJ002->Text().toStdString()) + " AND TJ009 < " + std::to_string(edtTJ002->MaxLength())));
    cdsSlip->Open();
    Log("form rows " + std::to_string(cdsSlip->RecordCount()));
}
