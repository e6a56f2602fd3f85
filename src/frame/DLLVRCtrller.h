#pragma once
// The report controller: owns the one option form, forwards the host's calls to it and turns
// the form's show, hide and destroy events into notifications for the host.

#include "frame/DLLBaseCtrller.h"
#include "frame/VRBaseOptIntf.h"

namespace vyk {

class TDLLVRCtrller : public TDLLBaseController {
public:
    TDLLVRCtrller() = default;
    TDLLVRCtrller(const TDLLVRCtrller&) = delete;
    TDLLVRCtrller& operator=(const TDLLVRCtrller&) = delete;
    ~TDLLVRCtrller() override;

    void GetVersion(std::u16string& Version) override;
    LongBool GetVisible() override;
    void SetVisible(WordBool Value) override;
    TWindowHandle GetHandle() override;
    std::int32_t Init(Variant Params) override;
    std::int32_t SetCondition(const Variant& Params) override;
    std::int32_t Execute(std::int32_t Kind, std::int32_t Reserved, const Variant& Params) override;
    void ShowModal(Variant& Result) override;
    void FreeForm() override;
    std::int32_t GetFormInfo(Variant& Info) override;
    bool IsFormFreed() override;
    void DoShow(QObject* Sender) override;
    void DoHide(QObject* Sender) override;
    void DoDestroy(QObject* Sender) override;
    void CloseDesigner() override;

    TVRBaseOptFormIntf* Form = nullptr;  // nil until Init, nil again once the form is destroyed
    std::int32_t Reserved2 = 0;          // not used by the plug-in
    TNotifyEvent OldOnShow;
    TNotifyEvent OldOnHide;
    TNotifyEvent OldOnDestroy;

private:
    void CreateForm();
    void HookFormEvents();
    void ForgetForm();
    bool OutputForKeys(const Variant& Params);
};

// The full path of the loaded plug-in library, as the loader reports it, at most 260
// characters.
std::string PluginModuleFileName();

// Initialisation of this unit: registers TDLLVRCtrller as the controller class. Called by the
// library's main block before it registers the form class; calling it again does no harm.
void InitializeDLLVRCtrller();

}  // namespace vyk
