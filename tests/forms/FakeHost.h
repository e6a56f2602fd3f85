#pragma once
// A host automation object for form tests: the work-center manager with its counter, validator
// and F2 window objects, answering from tables the test fills and logging every call.

#include "platform/Dispatch.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class FakeHost : public vyk::DispatchObject {
public:
    // Every call as "Object.Member" followed by its arguments' debug text.
    std::vector<std::string> calls;
    // System information pairs (GetSysInfo).
    std::vector<std::pair<std::string, std::string>> sysInfo{{"Sys001", "1"}, {"Sys002", "/"}, {"VYK002", "演示公司"}};
    // Message templates by "type;number"; others answer "msg <type> <number>".
    std::map<std::string, std::string> messages;
    // Rows of the validator by table; QueryData answers them all, CheckValue the first.
    std::map<std::string, std::vector<vyk::Variant>> tables;
    vyk::Variant pickAnswer;
    std::string dayAnswer;
    std::string phrase;
    bool productIdFails = false;
    bool offerF2Window = true;

    FakeHost();
    std::shared_ptr<FakeHost> self() { return std::static_pointer_cast<FakeHost>(shared_from_this()); }
    // The last logged call whose text starts with prefix, or "".
    std::string lastCall(const std::string& prefix) const;

private:
    vyk::DispatchPtr counter_, validator_, f2Window_;
};
