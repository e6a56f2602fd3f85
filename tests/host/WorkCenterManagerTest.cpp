/*
 * These tests cover TWorkCenterManager, the host object a plug-in calls. Data members are
 * forwarded to a services object that a factory creates on first use, carrying the company set on
 * the manager. Without a factory those members answer empty. Host-only members are answered by the
 * manager or reported through the log callback. The F2 window the services return is wrapped so
 * that row, date, phrase and help requests go to the host's prompts.
 */
#include "HostPrompts.h"
#include "WorkCenterManager.h"

#include <gtest/gtest.h>

using namespace vyk;
using vyhost::TWorkCenterManager;

namespace {

// A services object answering each member it has with its name, argument count and company; it
// has no F2 window object.
class EchoServices : public DispatchObject {
public:
    // Each method answers "member/argument count@company", plus ":" and the third argument when
    // there are more than two. The DatabaseId setter is the only way company_ changes, so an
    // answer showing "@SDTest60" shows that the manager set it.
    EchoServices() : DispatchObject("EchoServices")
    {
        for (const char* member : {"Com_Counter", "Com_Validator", "GetMessage", "GetFileList"})
            addMethod(member, [this, member](Args& args) {
                const std::string third = args.size() > 2 ? ":" + VarToStr(args[2]) : "";
                return Variant(std::string(member) + "/" + std::to_string(args.size()) + "@" + company_ + third);
            });
        addProperty(
            "DatabaseId", [this](Args&) { return Variant(company_); },
            [this](Args& args) { company_ = args.back().toString(); });
    }

private:
    std::string company_ = "DEMO";
};

// The factory counter shows that services are created only on the first forwarded call, and that
// one object then serves every later call, including after a change of company. Member names match
// regardless of case. Com_F2Window, which EchoServices lacks, raises through the manager, while
// the manager without services answers every case empty.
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
        {"GetMessage", {"E", "000006"}, "GetMessage/3@SDTest60:"},  // with the UI code page, none set
        {"GetFileList", {VarArrayOf({"tarn52s.so"})}, "GetFileList/1@SDTest60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        // invoke takes the arguments by non-const reference, so they are reset from the case
        // before the second use.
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
    withServices.SetUICodePage("437");
    // GetMessage is sent with two arguments but arrives with three: the manager appends the UI
    // code page, which is empty until SetUICodePage is called.
    EXPECT_EQ(withServices.call("GetMessage", {"W", "000006"}), Variant("GetMessage/3@OTHER:437"));
    // VersionType and ProductID are answered by the manager itself, even without services.
    EXPECT_EQ(alone.get("VersionType"), Variant(TWorkCenterManager::HostVersionType));
    EXPECT_EQ(alone.call("ProductID"), Variant(TWorkCenterManager::HostProductID));
    alone.call("CallHelp", {VarArrayOf({"MOC", "1252"})});
    alone.call("SetFormCreateStyle", {"<New>"});
    // Members such as CallHelp and SetFormCreateStyle are reported to the log callback with their
    // arguments in variant text. CallHelp with no argument raises.
    EXPECT_EQ(actions, (std::vector<std::string>{"host CallHelp [\"MOC\", \"1252\"]",
                                                 "host SetFormCreateStyle \"<New>\""}));
    EXPECT_THROW(alone.call("CallHelp"), DispatchError);
}

// Prompts that answer every window with a fixed choice and record the help asked for.
class FixedPrompts : public vyhost::THostPrompts {
public:
    // Always chooses the row at index 1, the second offered.
    std::optional<std::vector<std::size_t>> PickRows(const vyhost::TPickRequest&) override
    {
        return std::vector<std::size_t>{1};
    }
    std::string PickDate(const std::string&, bool) override { return "20240229"; }
    std::string PickPhrase(const std::vector<std::string>& phrases) override { return phrases.back(); }
    void ShowHelp(const std::string& module, const std::string& topic) override { help.push_back(module + " " + topic); }

    std::vector<std::string> help;
};

// A services object whose F2 window object offers two rows and one phrase.
class F2Services : public DispatchObject {
public:
    // The window is created once, so every Com_F2Window call returns the same server object.
    F2Services() : DispatchObject("F2Services")
    {
        addMethod("Com_F2Window", [this](Args&) { return Variant(window_); });
    }

private:
    class ServerWindow : public DispatchObject {
    public:
        ServerWindow() : DispatchObject("TVykF2Window")
        {
            addMethod("F2GetData", [](Args&) { return VarArrayOf({VarArrayOf({"a"}), VarArrayOf({"b"})}); });
            addMethod("Phrases", [](Args&) { return VarArrayOf({"only phrase"}); });
        }
    };
    DispatchPtr window_ = std::make_shared<ServerWindow>();
};

// The host returns the same wrapper for both Com_F2Window calls. F2GetData keeps only the row the
// prompts picked, index 1, which is ["b"]. ShowInputDay is answered by PickDate, and GetPhrase by
// PickPhrase over the server's Phrases list. CallHelp is logged either way, but only an array
// argument reaches ShowHelp as module and topic.
TEST(VyhostWorkCenterManager, F2WindowAndHelpAskTheHostsPrompts)
{
    std::vector<std::string> actions;
    TWorkCenterManager host([] { return std::make_shared<F2Services>(); },
                            [&](const std::string& line) { actions.push_back(line); });
    const auto prompts = std::make_shared<FixedPrompts>();
    host.SetPrompts(prompts);
    const DispatchPtr f2 = host.call("Com_F2Window").toDispatch();
    EXPECT_EQ(f2, host.call("Com_F2Window").toDispatch());
    EXPECT_EQ(f2->call("F2GetData", {VarArrayOf({"PURMA", "01", Variant(), false})}), VarArrayOf({VarArrayOf({"b"})}));
    EXPECT_EQ(f2->call("ShowInputDay", {VarArrayOf({true, "20240101", "ctx"})}), Variant("20240229"));
    EXPECT_EQ(f2->call("GetPhrase", {"DS", "ctx", 0}), Variant("only phrase"));
    host.call("CallHelp", {VarArrayOf({"MOC", "12080000"})});
    host.call("CallHelp", {"no array"});
    EXPECT_EQ(prompts->help, (std::vector<std::string>{"MOC 12080000"}));
    EXPECT_EQ(actions, (std::vector<std::string>{"host CallHelp [\"MOC\", \"12080000\"]", "host CallHelp \"no array\""}));
}

}  // namespace
