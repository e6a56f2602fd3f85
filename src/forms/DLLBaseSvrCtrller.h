#pragma once
// The controller object a report's server-controller library hands out through its export
// GetSvrController (a function without parameters). The caller owns the object and frees it
// after use through the virtual destructor. Both sides are built from this header.

#include "platform/Variant.h"

#include <string>

class TDLLBaseSvrController {
public:
    virtual ~TDLLBaseSvrController() = default;
    // The text of the last failure; empty when there was none.
    virtual void GetErrorText(std::u16string& Text) = 0;
    // Runs the controller with the parameter array the option form built; a failure raises.
    virtual void Process(const vyk::Variant& Params) = 0;
};

// The export of a server-controller library.
using TGetSvrController = TDLLBaseSvrController* (*)();
inline constexpr const char* kGetSvrControllerName = "GetSvrController";
