#include "WorkCenterManager.h"

#include "VariantText.h"

#include "platform/rpc/RpcClient.h"
#include "platform/rpc/TSocketConnection.h"
#include "services/LibStrs.h"
#include "services/TolvaneINI.h"

#include <cstdlib>

#include "server/object/LocalServer.h"

namespace vyhost {

using vyk::Variant;

TWorkCenterManager::TWorkCenterManager(ServicesFactory services, ActionLog log)
    : DispatchObject("PelionWorkCenter.Manager"), factory_(std::move(services)), log_(std::move(log))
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

void TWorkCenterManager::SetCompany(const std::string& databaseId)
{
    company_ = databaseId;
    if (services_)
        services_->put("DatabaseId", company_);
}

vyk::DispatchPtr TWorkCenterManager::Services()
{
    if (!created_) {
        created_ = true;
        services_ = factory_ ? factory_() : nullptr;
        if (services_ && !company_.empty())
            services_->put("DatabaseId", company_);
    }
    return services_;
}

Variant TWorkCenterManager::Forward(const char* member, Args& args)
{
    const vyk::DispatchPtr services = Services();
    if (!services)
        return {};
    return services->invoke(member, vyk::InvokeKind::Method, args);
}

vyk::DispatchPtr CreateHostServices()
{
    constexpr const char* progId = "VykHost.Services";
    // The client profile names the application server; a remote address is served over TCP,
    // the local one (or none at all) by the server objects in this process.
    const vyk::TTolvaneIniC profile;
    const Variant& servers = profile.Servers;
    if (servers.isArray() && servers.array().dimCount() == 2) {
        const std::string host = servers.at(0, 0).toString();
        if (!host.empty() && !vyk::IsLocalAddress(host)) {
            const char* secret = std::getenv(vyk::TSocketConnection::kSecretVariable);
            vyk::rpc::RpcClient::Options options;
            options.tlsTrustFile = profile.TlsTrustFile;
            options.allowPlainSecret = profile.AllowPlainSecret;
            return vyk::rpc::RpcClient::connect(host, servers.at(1, 0).toInt(), secret ? secret : "",
                                                vyk::rpc::withTlsEnvironment(options))
                ->createObject(progId);
        }
    }
    return vyk::server::CreateLocalServerObject(progId);
}

}  // namespace vyhost
