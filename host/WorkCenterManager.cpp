/*
 * A dispatch object whose members the plug-in calls. Most members forward to a services object
 * that the factory creates lazily on first use, while F2Window, CallHelp and SetFormCreateStyle
 * are answered by the host through its prompts and action log. SetCompany and the first Services
 * call both push the database id, so their order does not matter. CreateHostServices builds the
 * services object, either remotely over RPC or inside this process.
 */
#include "WorkCenterManager.h"

#include "F2Window.h"
#include "HostPrompts.h"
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
    : DispatchObject("PelionWorkCenter.Manager"),
      factory_(std::move(services)),
      log_(std::move(log)),
      prompts_(std::make_shared<TScriptPrompts>())
{
    for (const char* member : {"Com_Counter", "Com_Validator", "GetFileList"})
        addMethod(member, [this, member](Args& args) { return Forward(member, args); });
    addMethod("Com_F2Window", [this](Args&) { return F2Window(); });
    addMethod("GetMessage", [this](Args& args) {
        arg(args, 1, "GetMessage");
        // The UI code page is appended as a third argument; any arguments beyond the first two are
        // dropped.
        Args withLanguage{args[0], args[1], uiCodePage_};
        return Forward("GetMessage", withLanguage);
    });
    addProperty("VersionType", [](Args&) { return Variant(HostVersionType); });
    addProperty("ProductID", [](Args&) { return Variant(HostProductID); });
    addMethod("CallHelp", [this](Args& args) { return CallHelp(arg(args, 0, "CallHelp")); });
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

void TWorkCenterManager::SetPrompts(std::shared_ptr<THostPrompts> prompts)
{
    prompts_ = std::move(prompts);
    // The cached F2 window holds the previous prompts, so it is dropped and rebuilt with the new
    // ones on the next request.
    f2Window_.reset();
}

// The server's F2 window object, asking this host's prompts for the choices; one per prompts.
Variant TWorkCenterManager::F2Window()
{
    if (!f2Window_) {
        Args none;
        const Variant server = Forward("Com_F2Window", none);
        // A non-dispatch answer, such as the Empty that Forward returns without services, is
        // passed back uncached, so the next call asks again.
        if (server.kind() != vyk::VarKind::Dispatch)
            return server;
        f2Window_ = std::make_shared<TF2Window>(server.toDispatch(), prompts_);
    }
    return Variant(f2Window_);
}

// [module, topic]: reported on the action log, then shown by the prompts.
Variant TWorkCenterManager::CallHelp(const Variant& request)
{
    log_("host CallHelp " + FormatVariant(request));
    // Anything other than a one-dimensional array of at least two elements is only logged. The
    // index is read from the array's own lower bound, so both "@1[mod, topic]" and "[mod, topic]"
    // work.
    if (request.isArray() && request.array().dimCount() == 1 && request.array().count() >= 2) {
        const int low = vyk::VarArrayLowBound(request, 1);
        prompts_->ShowHelp(vyk::VarToStr(request[low]), vyk::VarToStr(request[low + 1]));
    }
    return {};
}

vyk::DispatchPtr TWorkCenterManager::Services()
{
    if (!created_) {
        // The flag is set before the factory runs, so the factory runs at most once; a null result
        // is kept and creation is not retried.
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

std::string ClientUICodePage() { return vyk::TTolvaneIniC().UICodePage; }

vyk::DispatchPtr CreateHostServices()
{
    constexpr const char* progId = "VykHost.Services";
    // The client profile names the application server; a remote address is served over TCP,
    // the local one (or none at all) by the server objects in this process.
    const vyk::TTolvaneIniC profile;
    const Variant& servers = profile.Servers;
    // At(0, 0) is read as the host and at(1, 0) as the port.
    if (servers.isArray() && servers.array().dimCount() == 2) {
        const std::string host = servers.at(0, 0).toString();
        if (!host.empty() && !vyk::IsLocalAddress(host)) {
            // An unset variable is passed on as an empty secret.
            const char* secret = std::getenv(vyk::TSocketConnection::kSecretVariable);
            vyk::rpc::RpcClient::Options options;
            options.tlsTrustFile = profile.TlsTrustFile;
            options.allowPlainSecret = profile.AllowPlainSecret;
            return vyk::rpc::RpcClient::connect(host, servers.at(1, 0).toInt(), secret ? secret : "",
                                                vyk::rpc::withTlsEnvironment(options))
                ->createObject(progId);
        }
    }
    // Reached when Servers is not a two-dimensional array, when its host is empty, or when that
    // host is a local address.
    return vyk::server::CreateLocalServerObject(progId);
}

}  // namespace vyhost
