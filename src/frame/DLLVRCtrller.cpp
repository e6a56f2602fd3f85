/*
 * Implements the report controller that the host drives through the library's one export, and
 * registers NewVRCtrller as the controller class. Init creates the option form once through
 * frmVRBaseOptClass, hands it the library path and host object, and chains the controller's show,
 * hide and destroy handlers in front of the form's own. Every later host call is forwarded only
 * while Form is set; without a form the calls answer -1, false, 0 or an empty result. The form's
 * destruction reaches DoDestroy, which copies the return code and value, clears Form and the saved
 * handlers, and then notifies the form's handler and the host.
 */
#include "frame/DLLVRCtrller.h"

#include <QString>
#include <QWidget>

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>

namespace vyk {

TVRBaseOptFormClass frmVRBaseOptClass = nullptr;

namespace {

constexpr int MaxModulePath = 260;
constexpr int DefaultResolution = 96;
// The modal result ShowModal reports when no form exists.
constexpr int ModalCancel = 2;

// Besides being the controller factory, its address is a known location inside this library, which
// PluginModuleFileName hands to dladdr.
TDLLBaseController* NewVRCtrller() { return new TDLLVRCtrller(); }

// Cuts a UTF-8 text to at most `limit` characters.
std::string LimitCharacters(const std::string& text, int limit)
{
    // The limit is counted in UTF-16 code units of the QString, not in bytes; a text within it is
    // returned unchanged, without re-encoding.
    const QString s = QString::fromStdString(text);
    return s.size() <= limit ? text : s.left(limit).toStdString();
}

}  // namespace

std::string PluginModuleFileName()
{
    Dl_info info{};
    // A failed lookup or a loader without a file name gives an empty path.
    if (dladdr(reinterpret_cast<void*>(&NewVRCtrller), &info) == 0 || !info.dli_fname)
        return {};
    std::error_code ec;
    // A relative loader name is made absolute against the current directory; if that fails, the
    // name as reported is kept.
    const auto path = std::filesystem::absolute(info.dli_fname, ec);
    return LimitCharacters(ec ? std::string(info.dli_fname) : path.string(), MaxModulePath);
}

void InitializeDLLVRCtrller() { DLLControllerClass = &NewVRCtrller; }

TDLLVRCtrller::~TDLLVRCtrller()
{
    // FreeForm skips a form that is already destroying itself, so destroying the controller from
    // inside the form's OnDestroy does not free it twice.
    if (Form)
        FreeForm();
}

void TDLLVRCtrller::GetVersion(std::u16string& Version)
{
    if (Form)
        Version = QString::fromStdString(Form->GetVersion()).toStdU16String();
}

LongBool TDLLVRCtrller::GetVisible()
{
    return Form && Form->FormWidget()->isVisible() ? LongTrue : LongFalse;
}

void TDLLVRCtrller::SetVisible(WordBool Value)
{
    if (!Form)
        return;
    QWidget* window = Form->FormWidget();
    // Hiding ends here; showing also restores a minimised window and brings it to the front.
    window->setVisible(Value != 0);
    if (Value == 0)
        return;
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

TWindowHandle TDLLVRCtrller::GetHandle()
{
    return Form ? static_cast<TWindowHandle>(Form->FormWidget()->winId()) : 0;
}

std::int32_t TDLLVRCtrller::Init(Variant Params)
{
    // Only the first Init creates and hooks a form; later calls pass Params to the same form
    // again. The result is 0 when the form's Init succeeds and -1 otherwise.
    if (!Form) {
        CreateForm();
        HookFormEvents();
    }
    return Form->Init(Params) ? 0 : -1;
}

void TDLLVRCtrller::CreateForm()
{
    // The exception leaves Form unset and propagates out of Init.
    if (!frmVRBaseOptClass)
        throw std::runtime_error("Vyk DLL Internal Error :\rNot Assign \"frmVRBaseOptClass\" varible");
    Form = frmVRBaseOptClass();
#if !defined(TARN52_EDITION_CHT)
    // The traditional-Chinese edition's form reads the library's file name by itself.
    Form->SetModuleFileName(PluginModuleFileName());
#endif
    // The module path and host object are in place before DoCreated receives the form's widget.
    Form->SetHostObject(HostObject);
    DoCreated(Form->FormWidget());
}

// Installed once per form, right after it was created, so a handler of the controller never
// becomes its own previous handler.
void TDLLVRCtrller::HookFormEvents()
{
    OldOnShow = Form->GetOnShow();
    Form->SetOnShow([this](QObject* Sender) { DoShow(Sender); });
    OldOnHide = Form->GetOnHide();
    Form->SetOnHide([this](QObject* Sender) { DoHide(Sender); });
    OldOnDestroy = Form->GetOnDestroy();
    Form->SetOnDestroy([this](QObject* Sender) { DoDestroy(Sender); });
}

std::int32_t TDLLVRCtrller::SetCondition(const Variant& Params)
{
    // A null parameter or any exception from the form becomes -1, so nothing raised by the form
    // reaches the host.
    if (!Form || Params.isNull())
        return -1;
    try {
        Form->SetHostConditions(Params);
    } catch (...) {
        return -1;
    }
    return 0;
}

std::int32_t TDLLVRCtrller::Execute(std::int32_t Kind, std::int32_t, const Variant& Params)
{
    if (!Form)
        return -1;
    bool done = false;
    // Kind 5 takes the preview flag at [0]; kind 6 takes the preview flag at [0] and the keys at
    // [1]; kind 11 is unpacked by OutputForKeys. Any other kind returns -1, and the second
    // argument is ignored.
    switch (Kind) {
    case 5:
        done = Form->Run(Params[0].toBool());
        break;
    case 6: {
        const bool preview = Params[0].toBool();
        done = Form->RunForKeys(Params[1], preview);
        break;
    }
    case 11:
        done = OutputForKeys(Params);
        break;
    default:
        break;
    }
    return done ? 0 : -1;
}

// Execute(11): [0] keys, [1] picture kind, [2] base file name, [3] resolution (96 when missing
// or not a number), [4] extra text (read only when the array reaches index 4).
bool TDLLVRCtrller::OutputForKeys(const Variant& Params)
{
    const Variant& keys = Params[0];
    const int kind = Params[1].toInt();
    const std::string fileName = Params[2].toString();
    int resolution = DefaultResolution;
    try {
        resolution = Params[3].toInt();
    } catch (const std::exception&) {
        // Missing or not a number: the default resolution stands.
    }
    const std::string extra = VarArrayHighBound(Params, 1) >= 4 ? Params[4].toString() : std::string();
    return Form->OutputForKeys(keys, kind, resolution, fileName, extra);
}

void TDLLVRCtrller::ShowModal(Variant& Result)
{
    Result = Form ? Variant(Form->ShowModal()) : Variant(ModalCancel);
}

void TDLLVRCtrller::FreeForm()
{
    // Form stays set after Free; DoDestroy, reached through the form's OnDestroy, is what clears
    // it.
    if (Form && !Form->IsDestroying())
        Form->Free();
}

std::int32_t TDLLVRCtrller::GetFormInfo(Variant& Info)
{
    if (!Form)
        return -1;
    // The array order is user id, database id, program id, title.
    Info = VarArrayOf({Form->GetUserId(), Form->GetDatabaseId(), Form->GetProgramId(), Form->GetFormTitle()});
    return 0;
}

bool TDLLVRCtrller::IsFormFreed() { return Form == nullptr; }

void TDLLVRCtrller::DoShow(QObject* Sender)
{
    // The form's own handler runs before the controller notifies through its base class.
    if (OldOnShow)
        OldOnShow(Sender);
    TDLLBaseController::DoShow(Sender);
}

void TDLLVRCtrller::DoHide(QObject* Sender)
{
    if (OldOnHide)
        OldOnHide(Sender);
    TDLLBaseController::DoHide(Sender);
}

void TDLLVRCtrller::DoDestroy(QObject* Sender)
{
    // Without a form only the saved handlers are cleared, and the host gets no destroy
    // notification.
    if (!Form) {
        ForgetForm();
        return;
    }
    // Both values are copied now because Free deletes the form right after its OnDestroy returns.
    ReturnCode = Form->GetReturnCode();
    ReturnValue = Form->GetReturnValue();
    // The handler is moved out before ForgetForm clears it, and Form is cleared before it runs, so
    // a handler calling back into the controller finds no form.
    const TNotifyEvent formOnDestroy = std::move(OldOnDestroy);
    ForgetForm();
    if (formOnDestroy)
        formOnDestroy(Sender);
    // The host may free this controller while it handles the notification: nothing follows it.
    TDLLBaseController::DoDestroy(Sender);
}

// The saved handlers belong to the destroyed form.
void TDLLVRCtrller::ForgetForm()
{
    Form = nullptr;
    OldOnShow = nullptr;
    OldOnHide = nullptr;
    OldOnDestroy = nullptr;
}

void TDLLVRCtrller::CloseDesigner()
{
    if (Form)
        Form->CloseDesigner();
}

}  // namespace vyk
