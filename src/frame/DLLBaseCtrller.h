#pragma once
// The controller object that the host drives. The host calls the virtual operations by vtable
// slot and reads and writes the fields directly, so the order of both is binding: slot i of the
// vtable is operation i of the list below.

#include "platform/Variant.h"

#include <cstdint>
#include <string>

class QObject;

namespace vyk {

class TDLLBaseController;

using LongBool = std::int32_t;  // -1 true, 0 false
using WordBool = std::int16_t;  // non-zero true
using TWindowHandle = std::uintptr_t;

constexpr LongBool LongTrue = -1;
constexpr LongBool LongFalse = 0;

// Notification codes passed to OnNotify.
constexpr std::int32_t NotifyFormCreated = 0x100;
constexpr std::int32_t NotifyFormShown = 0x110;
constexpr std::int32_t NotifyFormHidden = 0x120;
constexpr std::int32_t NotifyFormDestroyed = 0x130;
constexpr std::int32_t Notify320 = 0x140;

// A method pointer as a host that is not C++ can fill it: a plain function and the object it
// belongs to, which the function receives as its first argument.
extern "C" {
typedef void (*TNotifyProc)(void* Data, std::int32_t Code, TDLLBaseController* Sender);
}

struct TNotifyMethod {
    TNotifyProc Code = nullptr;
    void* Data = nullptr;
};

class TDLLBaseController {
public:
    virtual void GetVersion(std::u16string& Version) = 0;                                // 0
    virtual LongBool GetVisible() = 0;                                                  // 1
    virtual void SetVisible(WordBool Value) = 0;                                        // 2
    virtual TWindowHandle GetHandle() = 0;                                              // 3
    virtual std::int32_t Init(Variant Params) = 0;                                      // 4
    virtual std::int32_t SetCondition(const Variant& Params) = 0;                       // 5
    virtual std::int32_t Execute(std::int32_t Kind, std::int32_t Reserved,
                                 const Variant& Params) = 0;                            // 6
    virtual void ShowModal(Variant& Result) = 0;                                        // 7
    virtual void FreeForm() = 0;                                                        // 8
    virtual std::int32_t GetFormInfo(Variant& Info) = 0;                                // 9
    virtual bool IsFormFreed() = 0;                                                     // 10
    virtual void DoCreated(QObject* Sender);                                            // 11
    virtual void DoShow(QObject* Sender);                                               // 12
    virtual void DoHide(QObject* Sender);                                               // 13
    virtual void DoDestroy(QObject* Sender);                                            // 14
    virtual void DoNotify320(QObject* Sender);                                          // 15
    virtual void Notify(std::int32_t Code);                                             // 16
    virtual void CloseDesigner();                                                       // 17
    // Declared after slot 17 on purpose: the destructor's vtable entries (two in the Itanium
    // ABI) follow the 18 operations, so the host's slot numbers stay valid.
    virtual ~TDLLBaseController();

    // Fields shared with the host, in this order. A new controller is all zero.
    std::int32_t Reserved1 = 0;  // not used by the plug-in
    Variant HostObject;
    std::int32_t ReturnCode = 0;
    Variant ReturnValue;
    TNotifyMethod OnNotify;
};

// A class reference: creates a new controller of one class.
using TDLLControllerClass = TDLLBaseController* (*)();

// The controller class that GetController instantiates; registered when the library starts.
extern TDLLControllerClass DLLControllerClass;

}  // namespace vyk
