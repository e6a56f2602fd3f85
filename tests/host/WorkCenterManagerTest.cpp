#include "WorkCenterManager.h"

#include <gtest/gtest.h>

using namespace vyk;
using vyhost::TWorkCenterManager;

namespace {

// A services object answering each member it has with its name, argument count and company; it
// has no F2 window object.
class EchoServices : public DispatchObject {
public:
    EchoServices() : DispatchObject("EchoServices")
    {
        for (const char* member : {"Com_Counter", "Com_Validator", "GetMessage", "GetFileList"})
            addMethod(member, [this, member](Args& args) {
                return Variant(std::string(member) + "/" + std::to_string(args.size()) + "@" + company_);
            });
        addProperty(
            "DatabaseId", [this](Args&) { return Variant(company_); },
            [this](Args& args) { company_ = args.back().toString(); });
    }

private:
    std::string company_ = "DEMO";
};

TEST(VyhostWorkCenterManager, ForwardsDataCallsAndAnswersEmptyWithoutServices)
{
    std::vector<std::string> actions;
    const auto log = [&](const std::string& line) { actions.push_back(line); };
    int created = 0;
    TWorkCenterManager withServices(
        [&created] {
            ++created;
            return std::make_shared<EchoServices>();
        },
        log);
    withServices.SetCompany("SDTest60");
    EXPECT_EQ(created, 0);  // nothing opened until the plug-in asks
    TWorkCenterManager alone({}, log);
    const struct {
        const char* member;
        std::vector<Variant> args;
        Variant forwarded;
    } cases[] = {
        {"Com_Counter", {}, "Com_Counter/0@SDTest60"},
        {"com_validator", {}, "Com_Validator/0@SDTest60"},
        {"Com_F2Window", {}, Variant()},  // the services' own failure reaches the caller
        {"GetMessage", {"E", "000006"}, "GetMessage/2@SDTest60"},
        {"GetFileList", {VarArrayOf({"tarn52s.so"})}, "GetFileList/1@SDTest60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        std::vector<Variant> args = c.args;
        if (c.forwarded.isEmpty())
            EXPECT_THROW(withServices.invoke(c.member, InvokeKind::Method, args), DispatchError);
        else
            EXPECT_EQ(withServices.invoke(c.member, InvokeKind::Method, args), c.forwarded);
        args = c.args;
        EXPECT_TRUE(alone.invoke(c.member, InvokeKind::Method, args).isEmpty());
    }
    EXPECT_EQ(created, 1);
    withServices.SetCompany("OTHER");
    EXPECT_EQ(withServices.call("Com_Counter"), Variant("Com_Counter/0@OTHER"));
    EXPECT_EQ(alone.get("VersionType"), Variant(TWorkCenterManager::HostVersionType));
    EXPECT_EQ(alone.call("ProductID"), Variant(TWorkCenterManager::HostProductID));
    alone.call("CallHelp", {VarArrayOf({"MOC", "1252"})});
    alone.call("SetFormCreateStyle", {"<New>"});
    EXPECT_EQ(actions, (std::vector<std::string>{"host CallHelp [\"MOC\", \"1252\"]",
                                                 "host SetFormCreateStyle \"<New>\""}));
    EXPECT_THROW(alone.call("CallHelp"), DispatchError);
}

}  // namespace
