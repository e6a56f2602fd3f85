#pragma once
// The host's automation object handed to the plug-in as HostObject. Answers that come from the
// company's data (system information, validation, pick lists, messages, file lists) are forwarded
// to the host services object of the application server under the same member names; without
// that object they are Empty. The services object is created on the first such call, so a session
// that never asks opens no database. The host's own answers (version, product) are fixed here,
// and the actions (help, form style) are reported through the action log. The F2 window object
// the plug-in gets asks the host's prompts (HostPrompts.h) for the user's choices, and messages
// come in the language of the client's user interface.

#include "platform/Dispatch.h"

#include <functional>
#include <memory>
#include <string>

namespace vyhost {

class THostPrompts;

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
    // Who answers the pick lists, the date entry, the phrases and the help (script answers by
    // default).
    void SetPrompts(std::shared_ptr<THostPrompts> prompts);
    // The client's user-interface code page; "437" (English) asks the server for the English
    // message templates.
    void SetUICodePage(std::string codePage) { uiCodePage_ = std::move(codePage); }

private:
    vyk::Variant Forward(const char* member, Args& args);
    vyk::Variant F2Window();
    vyk::Variant CallHelp(const vyk::Variant& request);
    vyk::DispatchPtr Services();

    ServicesFactory factory_;
    bool created_ = false;
    vyk::DispatchPtr services_;
    std::string company_;
    ActionLog log_;
    std::shared_ptr<THostPrompts> prompts_;
    std::string uiCodePage_;
    vyk::DispatchPtr f2Window_;
};

// The user-interface code page of the client profile (TolvaneC.ini).
std::string ClientUICodePage();

// The host services object ("VykHost.Services"): from the application server the client profile
// names when its address is remote (raises DispatchError when it cannot be reached); otherwise
// in-process (CreateLocalServerObject).
vyk::DispatchPtr CreateHostServices();

}  // namespace vyhost
