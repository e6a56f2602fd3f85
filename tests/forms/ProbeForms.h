#pragma once
// Option forms for tests, built on the generic form the way report forms are: four own
// conditions, optionally under a base that adds a send-status condition, with a fake remote
// data module as the application server.

#include "forms/BaseGene.h"
#include "platform/Dispatch.h"

#include <functional>

// The ProgID of the fake remote data module the probe forms connect to.
inline constexpr const char* kProbeServerName = "ProbeRDM.Test";
void RegisterProbeServer();

class TfrmProbeReport : public TfrmBaseGene {
    Q_OBJECT

public:
    // With sendStatusBase the form behaves as under the report option base: one more base
    // condition (the send status) before the print date.
    explicit TfrmProbeReport(bool sendStatusBase = false);

    bool sendStatusBase;
    int ownCount = 4;
    // Replaces the value of one own condition after the fill (to break it in tests).
    std::function<void(vyk::Variant& values)> spoilValues;
    QString serverName = QString::fromLatin1(kProbeServerName);

    void SetupOptions() override;
    void ConfigureConnection(vyk::TSocketConnection* Connection) override;
    bool FillConditionFields(vyk::Variant& Fields, int OwnCount) override;
    bool FillConditionValues(vyk::Variant& Values, int OwnCount) override;
};
