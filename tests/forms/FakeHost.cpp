/*
 * Builds the fake host as a dispatch object with three child objects, Counter, Validator and
 * F2Window, reached through the Com_ properties, plus some host-level properties and methods. Each
 * method adds "Object.Member" and its arguments' debug text to calls, then answers from public
 * fields the test sets: sysInfo, tables, pickAnswer, dayAnswer, phrase and messages. The lambdas
 * capture this, so they read the fields at call time and stay valid only while the FakeHost lives.
 * offerF2Window and productIdFails make their properties throw DispatchError instead of answering.
 */
#include "FakeHost.h"

using Args = vyk::DispatchObject::Args;
using vyk::DispatchObject;
using vyk::Variant;

namespace {

// Makes the protected addMethod and addProperty public so the constructor can fill child objects.
class HostPart : public DispatchObject {
public:
    explicit HostPart(std::string name) : DispatchObject(std::move(name)) {}
    using DispatchObject::addMethod;
    using DispatchObject::addProperty;
};

// Each argument is preceded by a space, so a call with no arguments logs just the member name.
std::string argsText(const DispatchObject::Args& a)
{
    std::string text;
    for (const Variant& v : a)
        text += " " + v.debugString();
    return text;
}

}  // namespace

FakeHost::FakeHost() : DispatchObject("FakeHost")
{
    auto log = [this](const std::string& member, const Args& a) { calls.push_back(member + argsText(a)); };

    auto counter = std::make_shared<HostPart>("Counter");
    counter->addMethod("GetSysInfo", [this, log](Args& a) {
        log("Counter.GetSysInfo", a);
        // A 2 by n grid: index 0 of the first dimension holds the keys and index 1 the values, one
        // column per pair, so the three default pairs fill columns 0 to 2.
        Variant grid = vyk::VarArrayCreate({0, 1, 0, int(sysInfo.size()) - 1});
        for (std::size_t i = 0; i < sysInfo.size(); ++i) {
            grid.at(0, int(i)) = sysInfo[i].first;
            grid.at(1, int(i)) = sysInfo[i].second;
        }
        return grid;
    });
    counter->addMethod("GetCounter", [log](Args& a) {
        log("Counter.GetCounter", a);
        return Variant("counted " + vyk::VarToStr(a.at(0)));
    });
    counter_ = counter;

    auto validator = std::make_shared<HostPart>("Validator");
    validator->addProperty("ProductID", [](Args&) { return Variant(0); },
                           [log](Args& a) { log("Validator.ProductID=", a); });
    validator->addProperty("BaseLimited", [](Args&) { return Variant(""); },
                           [log](Args& a) { log("Validator.BaseLimited=", a); });
    // Both methods share one body; all decides whether every row of the table is answered or only
    // the first.
    for (const char* name : {"QueryData", "CheckValue"}) {
        const bool all = std::string(name) == "QueryData";
        validator->addMethod(name, [this, log, all, name](Args& a) {
            log(std::string("Validator.") + name, a);
            // An unknown table or one without rows answers false and leaves the arguments
            // untouched.
            const auto it = tables.find(vyk::VarToStr(a.at(0)));
            if (it == tables.end() || it->second.empty())
                return Variant(false);
            // The answer is written into argument index 4 of the call, not returned; the return
            // value only reports success.
            a.at(4) = all ? vyk::VarArrayOf(it->second) : it->second.front();
            return Variant(true);
        });
    }
    validator_ = validator;

    auto f2 = std::make_shared<HostPart>("F2Window");
    f2->addMethod("F2GetData", [this, log](Args& a) {
        log("F2Window.F2GetData", a);
        return pickAnswer;
    });
    f2->addMethod("ShowInputDay", [this, log](Args& a) {
        log("F2Window.ShowInputDay", a);
        return Variant(dayAnswer);
    });
    f2->addMethod("GetPhrase", [this, log](Args& a) {
        log("F2Window.GetPhrase", a);
        return Variant(phrase);
    });
    f2Window_ = f2;

    // Each read of a Com_ property hands back the same child object built in this constructor.
    addProperty("Com_Counter", [this](Args&) { return Variant(counter_); });
    addProperty("Com_Validator", [this](Args&) { return Variant(validator_); });
    addProperty("Com_F2Window", [this](Args&) {
        if (!offerF2Window)
            throw vyk::DispatchError("no F2 window");
        return Variant(f2Window_);
    });
    addProperty("VersionType", [](Args&) { return Variant(1); });
    addProperty("ProductID", [this](Args&) {
        if (productIdFails)
            throw vyk::DispatchError("no product");
        return Variant(1);
    });
    addMethod("GetMessage", [this, log](Args& a) {
        log("Host.GetMessage", a);
        // Templates are keyed "type;number"; without one, for example type E number 000005, the
        // answer is "msg E 000005".
        const std::string key = vyk::VarToStr(a.at(0)) + ";" + vyk::VarToStr(a.at(1));
        const auto it = messages.find(key);
        return Variant(it != messages.end() ? it->second
                                            : "msg " + vyk::VarToStr(a.at(0)) + " " + vyk::VarToStr(a.at(1)));
    });
    addMethod("CallHelp", [log](Args& a) {
        log("Host.CallHelp", a);
        return Variant();
    });
    addMethod("GetFileList", [log](Args& a) {
        log("Host.GetFileList", a);
        return Variant("");
    });
}

// Searches newest first; rfind at position 0 is a starts-with test, and "" is returned when
// nothing matches.
std::string FakeHost::lastCall(const std::string& prefix) const
{
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->rfind(prefix, 0) == 0)
            return *it;
    return {};
}
