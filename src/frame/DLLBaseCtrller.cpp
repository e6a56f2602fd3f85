/*
 * Supplies the controller's notification slots, which turn form events into OnNotify codes, and
 * the registered class slot.
 */
#include "frame/DLLBaseCtrller.h"

namespace vyk {

// Null until a controller class is registered.
TDLLControllerClass DLLControllerClass = nullptr;

TDLLBaseController::~TDLLBaseController() = default;

void TDLLBaseController::DoCreated(QObject*) { Notify(NotifyFormCreated); }
void TDLLBaseController::DoShow(QObject*) { Notify(NotifyFormShown); }
void TDLLBaseController::DoHide(QObject*) { Notify(NotifyFormHidden); }
void TDLLBaseController::DoDestroy(QObject*) { Notify(NotifyFormDestroyed); }
void TDLLBaseController::DoNotify320(QObject*) { Notify(Notify320); }

void TDLLBaseController::Notify(std::int32_t Code)
{
    // When the host left Code null, notifications are dropped; otherwise Data returns as the first
    // argument.
    if (OnNotify.Code)
        OnNotify.Code(OnNotify.Data, Code, this);
}

void TDLLBaseController::CloseDesigner() {}

}  // namespace vyk
