#pragma once
// A small option form for tests: implements the controller's form interface on a real widget,
// reports each call and each of its own event handlers through `Log`, and lets a test choose
// what its operations answer.

#include "frame/VRBaseOptIntf.h"
#include "platform/Variant.h"

#include <QWidget>

#include <functional>
#include <string>

class TTestOptionForm : public QWidget, public vyk::TVRBaseOptFormIntf {
public:
    TTestOptionForm();
    ~TTestOptionForm() override;

    // Receives one line per call and per own event handler ("form OnShow", "form Run true").
    // Prints to standard output unless a test replaces it.
    static std::function<void(const std::string&)> Log;
    // Forms alive right now, so tests can check that nothing leaks or is freed twice.
    static int LiveCount;

    QWidget* FormWidget() override { return this; }
    int ShowModal() override;
    void SetModuleFileName(const std::string& Path) override;
    void SetHostObject(const vyk::Variant& Value) override;
    bool Init(const vyk::Variant& Params) override;
    void SetHostConditions(const vyk::Variant& Params) override;
    bool Run(bool Preview) override;
    bool RunForKeys(const vyk::Variant& Keys, bool Preview) override;
    bool OutputForKeys(const vyk::Variant& Keys, int Kind, int Resolution, const std::string& FileName,
                       const std::string& Extra) override;
    void CloseDesigner() override;

    std::string GetVersion() const override { return "test-1.0"; }
    std::string GetUserId() const override { return UserId; }
    std::string GetDatabaseId() const override { return DatabaseId; }
    std::string GetProgramId() const override { return ProgramId; }
    std::string GetFormTitle() const override { return "Test form"; }
    std::int32_t GetReturnCode() const override { return ReturnCode; }
    vyk::Variant GetReturnValue() const override { return ReturnValue; }

    vyk::TNotifyEvent GetOnShow() const override { return OnShow; }
    void SetOnShow(vyk::TNotifyEvent Handler) override { OnShow = std::move(Handler); }
    vyk::TNotifyEvent GetOnHide() const override { return OnHide; }
    void SetOnHide(vyk::TNotifyEvent Handler) override { OnHide = std::move(Handler); }
    vyk::TNotifyEvent GetOnDestroy() const override { return OnDestroy; }
    void SetOnDestroy(vyk::TNotifyEvent Handler) override { OnDestroy = std::move(Handler); }

    bool IsDestroying() const override { return Destroying; }
    void Free() override;

    std::string ModuleFileName;
    vyk::Variant HostObject;
    std::string UserId, DatabaseId, ContextId, ProgramId;
    std::int32_t ReturnCode = 0;
    vyk::Variant ReturnValue;
    int ModalResult = 1;
    bool OperationResult = true;  // what Run, RunForKeys and OutputForKeys answer
    // Set by a user close: the values the controller must copy.
    std::int32_t CloseReturnCode = 7;
    vyk::Variant CloseReturnValue = "closed by user";

    vyk::TNotifyEvent OnShow;
    vyk::TNotifyEvent OnHide;
    vyk::TNotifyEvent OnDestroy;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool Destroying = false;
};
