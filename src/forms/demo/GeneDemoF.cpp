/*
 * Demonstrates a generic option form with two range panels on the first option page. The options,
 * condition fields and values each call the base step first and then fill slots 1 and 2. Run
 * builds the condition array and shows its value part. The host's show, hide and destroy handlers
 * are stored on the form and called from the Qt events and from Free.
 */
#include "forms/demo/GeneDemoF.h"

#include "controls/RukMaskEdit.h"
#include "controls/SelectPnl.h"
#include "forms/BaseGeneSupport.h"
#include "platform/rpc/TSocketConnection.h"
#include "platform/vcl/ComCtrls.h"

#include <QTimer>

using vyk::Variant;

namespace {

TSelectPanel* rangePanel(TfrmGeneDemo* form, const char* name, const char* caption, int top, int order)
{
    auto* panel = new TSelectPanel(form, form->tsOption1);
    panel->setObjectName(QString::fromLatin1(name));
    panel->SetCaption(QString::fromUtf8(caption));
    // Every panel sits at x 8 and is 320 by 50 pixels. The tops of 8 and 66 leave an 8-pixel gap
    // between the two.
    panel->SetBounds(8, top, 320, 50);
    panel->SetTabOrder(order);
    return panel;
}

}  // namespace

TfrmGeneDemo::TfrmGeneDemo()
{
    setObjectName(QStringLiteral("frmMOCI09"));
    splMA001 = rangePanel(this, "splMA001", "供应商", 8, 0);
    splTJ003 = rangePanel(this, "splTJ003", "验退日期", 66, 1);
}

void TfrmGeneDemo::SetModuleFileName(const std::string& Path)
{
    TfrmBaseGene::SetModuleFileName(QString::fromStdString(Path));
}

void TfrmGeneDemo::SetupOptions()
{
    TfrmBaseGene::SetupOptions();
    ServiceFlags |= 0x04;  // pick lists and the date picker through the host's F2 window
    // Two own options match the two slots filled below: index 1 for the supplier and index 2 for
    // the return date.
    SetOwnOptionCount(2);
    RegisterDateFields(QStringLiteral("splTJ003"));
    SetRequiredFields(QStringLiteral("splTJ003;Y;0"));
}

void TfrmGeneDemo::ConfigureConnection(vyk::TSocketConnection* Connection)
{
    Connection->setServerName(QStringLiteral("TARN52S.TARN52RDM"));
}

bool TfrmGeneDemo::FillConditionFields(Variant& Fields, int OwnCount)
{
    // When the base step fails, no slot is written and the failure is passed on.
    if (!TfrmBaseGene::FillConditionFields(Fields, OwnCount))
        return false;
    Fields[1] = "MA001";
    Fields[2] = "TJ003";
    return true;
}

bool TfrmGeneDemo::FillConditionValues(Variant& Values, int OwnCount)
{
    if (!TfrmBaseGene::FillConditionValues(Values, OwnCount))
        return false;
    // The supplier panel can give either a list or a range, whereas the return date is always sent
    // as a range of its two edit texts.
    PutPanel(splMA001, Values, 1);
    PutRange(splTJ003->edBegin()->Text(), splTJ003->edFinal()->Text(), 2, Values);
    return true;
}

void TfrmGeneDemo::F2Action(int Key, QWidget* Control)
{
    TfrmBaseGene::F2Action(Key, Control);
    // Pick lists open only for controls inside the supplier panel; the base action still runs for
    // every control first.
    if (basegene::OwningPanel(Control) == splMA001)
        PanelPick(Control, QStringLiteral("PURMA"), QStringLiteral("01"), false, {}, Variant());
}

void TfrmGeneDemo::btnOkClick(QObject* /*Sender*/)
{
    Run(true);
}

bool TfrmGeneDemo::Run(bool /*Preview*/)
{
    if (!BuildConditionArray())
        return false;
    // The return code becomes 1 only after the condition array was built; on failure it keeps its
    // previous value.
    returnCode_ = 1;
    AskUser(QString::fromStdString(ConditionArray[2].debugString()), TMsgDlgType::mtInformation, mbOK);
    return true;
}

bool TfrmGeneDemo::RunForKeys(const Variant& /*Keys*/, bool /*Preview*/)
{
    return false;
}

bool TfrmGeneDemo::OutputForKeys(const Variant& /*Keys*/, int /*Kind*/, int /*Resolution*/,
                                 const std::string& /*FileName*/, const std::string& /*Extra*/)
{
    return false;
}

void TfrmGeneDemo::FormClose(QObject* /*Sender*/)
{
    // The controller frees the form; a close by the user goes the same way, once the close is done.
    QTimer::singleShot(0, this, [this] { Free(); });
}

void TfrmGeneDemo::Free()
{
    // The flag is set before the host's destroy handler runs, so IsDestroying answers true inside
    // that callback; nothing touches members after the delete.
    destroying_ = true;
    if (hostOnDestroy_)
        hostOnDestroy_(this);
    delete this;
}

void TfrmGeneDemo::showEvent(QShowEvent* event)
{
    // The base show runs first, so the creation step and centring are done before the host is
    // told.
    TfrmBaseGene::showEvent(event);
    if (hostOnShow_)
        hostOnShow_(this);
}

void TfrmGeneDemo::hideEvent(QHideEvent* event)
{
    TfrmBaseGene::hideEvent(event);
    if (hostOnHide_)
        hostOnHide_(this);
}
