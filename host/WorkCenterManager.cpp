#include "WorkCenterManager.h"

#include "VariantText.h"

#if defined(VYHOST_HAVE_SERVER_OBJECTS)
#include "server/object/ServerObjects.h"
#endif

namespace vyhost {

using vyk::Variant;

TWorkCenterManager::TWorkCenterManager(vyk::DispatchPtr services, ActionLog log)
    : DispatchObject("PelionWorkCenter.Manager"), services_(std::move(services)), log_(std::move(log))
{
    for (const char* member : {"Com_Counter", "Com_Validator", "Com_F2Window", "GetMessage", "GetFileList"})
        addMethod(member, [this, member](Args& args) { return Forward(member, args); });
    addProperty("VersionType", [](Args&) { return Variant(HostVersionType); });
    addProperty("ProductID", [](Args&) { return Variant(HostProductID); });
    addMethod("CallHelp", [this](Args& args) {
        log_("host CallHelp " + FormatVariant(arg(args, 0, "CallHelp")));
        return Variant();
    });
    addMethod("SetFormCreateStyle", [this](Args& args) {
        log_("host SetFormCreateStyle " + FormatVariant(arg(args, 0, "SetFormCreateStyle")));
        return Variant();
    });
}

Variant TWorkCenterManager::Forward(const char* member, Args& args)
{
    if (!services_)
        return {};
    return services_->invoke(member, vyk::InvokeKind::Method, args);
}

vyk::DispatchPtr CreateHostServices()
{
#if defined(VYHOST_HAVE_SERVER_OBJECTS)
    vyk::registerServerObjects(vyk::defaultEmbeddedConfig());
#endif
    const char* progId = "VykHost.Services";
    return vyk::ClassRegistry::instance().contains(progId) ? vyk::CreateOleObject(progId) : nullptr;
}

}  // namespace vyhost
