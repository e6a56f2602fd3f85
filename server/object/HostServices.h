#pragma once
// The host services ("VykHost.Services"): what the stand-in host hands to the plug-in behind its
// automation object. Members: the sub-objects Com_Counter (system information and named
// services), Com_Validator (code checks and base-table queries) and Com_F2Window (pick lists,
// date entry, phrases), and GetMessage (type, number and, optionally, the client's UI code page:
// "437" asks for the English template), GetFileList, CallHelp, VersionType, ProductID. The
// company the lookups run on is the property DatabaseId (the demo company until set).

#include "platform/Dispatch.h"
#include "server/object/ServerObjects.h"

#include <memory>

namespace vyk::server {

struct HostState;

class TVykHostServices : public DispatchObject {
public:
    explicit TVykHostServices(DatabaseConfig config);
    ~TVykHostServices() override;

private:
    Variant message(const std::string& type, const std::string& number, const std::string& uiCodePage);

    std::shared_ptr<HostState> state_;
    DispatchPtr counter_, validator_, f2Window_;
};

class TVykCounter : public DispatchObject {
public:
    explicit TVykCounter(std::shared_ptr<HostState> state);

private:
    Variant sysInfo(const std::string& company);
    Variant counter(const std::string& name, const Variant& params, const Variant& env);
    std::shared_ptr<HostState> state_;
};

class TVykValidator : public DispatchObject {
public:
    explicit TVykValidator(std::shared_ptr<HostState> state);

private:
    bool lookup(Args& args, bool all);
    std::shared_ptr<HostState> state_;
    int productId_ = 1;
    std::string baseLimited_;
};

// The data behind the host's pick windows, without any window: F2GetData answers every candidate
// row, ShowInputDay the date it was given, GetPhrase no phrase, Phrases(user) the phrases the
// user may pick. vyhost's own F2 window asks the user from these (host/F2Window.h).
class TVykF2Window : public DispatchObject {
public:
    explicit TVykF2Window(std::shared_ptr<HostState> state);

private:
    Variant pick(const Variant& request);
    Variant phrases(const std::string& user);
    std::shared_ptr<HostState> state_;
};

}  // namespace vyk::server
