#pragma once
// The host's automation object handed to the plug-in as HostObject. Answers that come from the
// company's data (system information, validation, pick lists, messages, file lists) are forwarded
// to the host services object of the application server under the same member names; without
// that object they are Empty. The services object is created on the first such call, so a session
// that never asks opens no database. The host's own answers (version, product) are fixed here,
// and the actions (help, form style) are reported through the action log.

#include "platform/Dispatch.h"

#include <functional>
#include <string>

namespace vyhost {

class TWorkCenterManager : public vyk::DispatchObject {
public:
    using ActionLog = std::function<void(const std::string& line)>;
    using ServicesFactory = std::function<vyk::DispatchPtr()>;

    static constexpr int HostVersionType = 1;
    static constexpr int HostProductID = 1;

    // `services` may be empty or return null: the data-backed members then answer Empty.
    TWorkCenterManager(ServicesFactory services, ActionLog log);

    // The company database the host logged on to; the services look up their data there.
    void SetCompany(const std::string& databaseId);

private:
    vyk::Variant Forward(const char* member, Args& args);
    vyk::DispatchPtr Services();

    ServicesFactory factory_;
    bool created_ = false;
    vyk::DispatchPtr services_;
    std::string company_;
    ActionLog log_;
};

// The host services object ("VykHost.Services"): from the application server the client profile
// names when its address is remote (raises DispatchError when it cannot be reached); otherwise
// in-process (CreateLocalServerObject).
vyk::DispatchPtr CreateHostServices();

}  // namespace vyhost
