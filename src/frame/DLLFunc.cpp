#include "frame/DLLFunc.h"

#include "frame/DLLBaseCtrller.h"
#include "frame/DLLVRCtrller.h"
#include "frame/VRBaseOptIntf.h"

#if defined(TARN52_REPORT_FORM_HEADER)
#include TARN52_REPORT_FORM_HEADER
#endif

#include <stdexcept>

vyk::TDLLBaseController* GetController()
{
    if (!vyk::DLLControllerClass)
        throw std::runtime_error("Vyk DLL Internal Error :\rNot Assign \"DLLControllerClass\" varible");
    return vyk::DLLControllerClass();
}

namespace {

// The library's main block. The units are initialised here explicitly, in order, instead of by
// their own static initialisers, so that the form class is registered after every unit has
// started whatever order the linker gives the object files.
struct LibraryMain {
    LibraryMain()
    {
        vyk::InitializeDLLVRCtrller();
#if defined(TARN52_REPORT_FORM_CLASS)
        vyk::frmVRBaseOptClass = &vyk::CreateFormOfClass<TARN52_REPORT_FORM_CLASS>;
#endif
    }
};

const LibraryMain libraryMain;

}  // namespace
