#pragma once
// What the plug-in controller needs of the report option form. The report option base implements
// this interface; the controller creates the form through the class reference
// `frmVRBaseOptClass` and drives it only through these operations.
//
// Accessors are named Get.../Set... so that the form can keep fields under the plain names
// (`UserId`, `ReturnCode`, `OnShow`, ...).

#include <cstdint>
#include <functional>
#include <string>

class QObject;
class QWidget;

namespace vyk {

class Variant;

// An event handler that receives the object that raised the event.
using TNotifyEvent = std::function<void(QObject* Sender)>;

class TVRBaseOptFormIntf {
public:
    virtual ~TVRBaseOptFormIntf() = default;

    // The form's top-level window: visibility, window state and the native handle.
    virtual QWidget* FormWidget() = 0;
    // Shows the form modally and returns its modal result.
    virtual int ShowModal() = 0;

    virtual void SetModuleFileName(const std::string& Path) = 0;
    virtual void SetHostObject(const Variant& HostObject) = 0;

    // Initialisation from the host parameters; only the first call does anything.
    virtual bool Init(const Variant& Params) = 0;
    virtual void SetHostConditions(const Variant& Params) = 0;
    virtual bool Run(bool Preview) = 0;
    virtual bool RunForKeys(const Variant& Keys, bool Preview) = 0;
    virtual bool OutputForKeys(const Variant& Keys, int Kind, int Resolution,
                               const std::string& FileName, const std::string& Extra) = 0;
    virtual void CloseDesigner() = 0;

    virtual std::string GetVersion() const = 0;
    virtual std::string GetUserId() const = 0;
    virtual std::string GetDatabaseId() const = 0;
    virtual std::string GetProgramId() const = 0;
    virtual std::string GetFormTitle() const = 0;
    virtual std::int32_t GetReturnCode() const = 0;
    virtual Variant GetReturnValue() const = 0;

    virtual TNotifyEvent GetOnShow() const = 0;
    virtual void SetOnShow(TNotifyEvent Handler) = 0;
    virtual TNotifyEvent GetOnHide() const = 0;
    virtual void SetOnHide(TNotifyEvent Handler) = 0;
    virtual TNotifyEvent GetOnDestroy() const = 0;
    virtual void SetOnDestroy(TNotifyEvent Handler) = 0;

    // True from the moment the form starts to destroy itself.
    virtual bool IsDestroying() const = 0;
    // Destroys the form: marks it destroying, runs OnDestroy while the whole object is still
    // alive (the handler reads the return code and value), then deletes it. A form that frees
    // itself when the user closes it goes through the same path.
    virtual void Free() = 0;
};

// A class reference: creates a new form of one class, with no owner.
using TVRBaseOptFormClass = TVRBaseOptFormIntf* (*)();

template <class TForm>
TVRBaseOptFormIntf* CreateFormOfClass()
{
    return new TForm();
}

// The option form class the controller creates; set once by the library's main block, unset
// (nullptr) when the library provides no report form.
extern TVRBaseOptFormClass frmVRBaseOptClass;

}  // namespace vyk
