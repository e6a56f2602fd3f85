/*
 * Implements the probe forms and their fake server. RegisterProbeServer registers a factory under
 * kProbeServerName whose object answers LoadTable and AS_GetRecords with empty results.
 * TfrmProbeReport fills its own conditions as fields TJ001, TJ002 and so on, with values ='V1',
 * ='V2' and so on. With sendStatusBase it adds one base condition: SENDSTATUS with value =0 in the
 * last slot.
 */
#include "ProbeForms.h"

#include "platform/DataPacket.h"
#include "platform/rpc/TSocketConnection.h"

using vyk::Variant;

void RegisterProbeServer()
{
    // The factory runs on each creation and returns a new Rdm.
    vyk::ClassRegistry::instance().registerClass(kProbeServerName, [] {
        // The form lists the user's schemes when it shows: this server has none.
        struct Rdm : vyk::DispatchObject {
            Rdm() : DispatchObject("ProbeRDM")
            {
                // Both methods return empty answers: an empty string and an empty data packet.
                addMethod("LoadTable", [](Args&) { return Variant(""); });
                addMethod("AS_GetRecords", [](Args&) { return vyk::DataPacket().toVariant(); });
            }
        };
        return std::make_shared<Rdm>();
    });
}

TfrmProbeReport::TfrmProbeReport(bool sendStatus) : sendStatusBase(sendStatus)
{
    setObjectName(QStringLiteral("frmTarn52"));
}

void TfrmProbeReport::SetupOptions()
{
    TfrmBaseGene::SetupOptions();
    // With the send-status base, one more base condition is counted and the own count is set to 0
    // before the final ownCount is applied.
    if (sendStatusBase) {
        ++BaseOptionCount;
        SetOwnOptionCount(0);
    }
    SetOwnOptionCount(ownCount);
}

bool TfrmProbeReport::RunPresetAction(int Mode)
{
    presetAction = Mode;
    return true;
}

void TfrmProbeReport::ConfigureConnection(vyk::TSocketConnection* Connection)
{
    Connection->setServerName(serverName);
}

bool TfrmProbeReport::FillConditionFields(Variant& Fields, int OwnCount)
{
    if (!TfrmBaseGene::FillConditionFields(Fields, OwnCount))
        return false;
    if (sendStatusBase)
        Fields[OptionCount - 1] = "SENDSTATUS";
    // Own conditions use indices 1 to OwnCount: with four, "TJ001" to "TJ004". Index 0 is left as
    // the base fill set it.
    for (int i = 1; i <= OwnCount; ++i)
        Fields[i] = "TJ00" + std::to_string(i);
    return true;
}

bool TfrmProbeReport::FillConditionValues(Variant& Values, int OwnCount)
{
    if (!TfrmBaseGene::FillConditionValues(Values, OwnCount))
        return false;
    if (sendStatusBase)
        Values[OptionCount - 1] = "=0";
    // The values follow the same numbering: "='V1'" to "='V4'".
    for (int i = 1; i <= OwnCount; ++i)
        Values[i] = "='V" + std::to_string(i) + "'";
    // spoilValues runs after the whole array is filled, so it can overwrite any slot.
    if (spoilValues)
        spoilValues(Values);
    return true;
}
