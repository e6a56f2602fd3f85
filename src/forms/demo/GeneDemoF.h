#pragma once
// TfrmGeneDemo: a small option form on the generic form alone, built as the plug-in
// "MOCI09C.so" so that vyhost can show a generic option form before any report exists: a
// supplier range with F2 pick lists, a required return-date range, and a run that builds the
// condition array and shows it.

#include "forms/BaseGene.h"
#include "frame/VRBaseOptIntf.h"

class TSelectPanel;

class TfrmGeneDemo : public TfrmBaseGene, public vyk::TVRBaseOptFormIntf {
    Q_OBJECT

public:
    TfrmGeneDemo();

    TSelectPanel* splMA001;
    TSelectPanel* splTJ003;

    // The generic form's operations this form fills in.
    void SetupOptions() override;
    void ConfigureConnection(vyk::TSocketConnection* Connection) override;
    bool FillConditionFields(vyk::Variant& Fields, int OwnCount) override;
    bool FillConditionValues(vyk::Variant& Values, int OwnCount) override;
    void F2Action(int Key, QWidget* Control) override;
    void btnOkClick(QObject* Sender) override;
    void FormClose(QObject* Sender) override;

    // What the controller needs of the form.
    QWidget* FormWidget() override { return this; }
    int ShowModal() override { return TForm::ShowModal(); }
    void SetModuleFileName(const std::string& Path) override;
    void SetHostObject(const vyk::Variant& Host) override { HostObject = Host; }
    bool Init(const vyk::Variant& Params) override { return TfrmBaseGene::Init(Params); }
    void SetHostConditions(const vyk::Variant& Params) override { TfrmBaseGene::SetHostConditions(Params); }
    bool Run(bool Preview) override;
    bool RunForKeys(const vyk::Variant& Keys, bool Preview) override;
    bool OutputForKeys(const vyk::Variant& Keys, int Kind, int Resolution, const std::string& FileName,
                       const std::string& Extra) override;
    void CloseDesigner() override {}
    std::string GetVersion() const override { return VersionText.toStdString(); }
    std::string GetUserId() const override { return UserId.toStdString(); }
    std::string GetDatabaseId() const override { return DatabaseId.toStdString(); }
    std::string GetProgramId() const override { return ProgramId.toStdString(); }
    std::string GetFormTitle() const override { return FormTitle.toStdString(); }
    std::int32_t GetReturnCode() const override { return returnCode_; }
    vyk::Variant GetReturnValue() const override { return ConditionArray; }
    vyk::TNotifyEvent GetOnShow() const override { return hostOnShow_; }
    void SetOnShow(vyk::TNotifyEvent Handler) override { hostOnShow_ = std::move(Handler); }
    vyk::TNotifyEvent GetOnHide() const override { return hostOnHide_; }
    void SetOnHide(vyk::TNotifyEvent Handler) override { hostOnHide_ = std::move(Handler); }
    vyk::TNotifyEvent GetOnDestroy() const override { return hostOnDestroy_; }
    void SetOnDestroy(vyk::TNotifyEvent Handler) override { hostOnDestroy_ = std::move(Handler); }
    bool IsDestroying() const override { return destroying_; }
    void Free() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    vyk::TNotifyEvent hostOnShow_, hostOnHide_, hostOnDestroy_;
    std::int32_t returnCode_ = 0;
    bool destroying_ = false;
};
