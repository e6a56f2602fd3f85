#pragma once
// The host's automation object handed to the plug-in as HostObject. Answers that come from the
// company's data (system information, validation, pick lists, messages, file lists) are forwarded
// to the host services object of the application server under the same member names; without
// that object they are Empty. The host's own answers (version, product) are fixed here, and the
// actions (help, form style) are reported through the action log.

#include "platform/Dispatch.h"

#include <functional>
#include <string>

namespace vyhost {

class TWorkCenterManager : public vyk::DispatchObject {
public:
    using ActionLog = std::function<void(const std::string& line)>;

    static constexpr int HostVersionType = 1;
    static constexpr int HostProductID = 1;

    // `services` may be null: the data-backed members then answer Empty.
    TWorkCenterManager(vyk::DispatchPtr services, ActionLog log);

private:
    vyk::Variant Forward(const char* member, Args& args);

    vyk::DispatchPtr services_;
    ActionLog log_;
};

// The host services object when the application server's object library is linked in and
// registers it ("VykHost.Services"), else null.
vyk::DispatchPtr CreateHostServices();

}  // namespace vyhost
