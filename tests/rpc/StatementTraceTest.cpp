// The statement trace: what the client sends through its connection's application server,
// in-process and over TCP, reaches the installed observer in the order sent, and nothing else.

#include "ServerFixture.h"
#include "TestObjects.h"

#include "platform/LegacyText.h"
#include "platform/rpc/StatementTrace.h"
#include "platform/rpc/TClientDataSet.h"
#include "platform/rpc/TField.h"
#include "platform/rpc/TSocketConnection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace vyk::rpc::test {
namespace {

// Observer callback: context is the vector passed to SetStatementObserver, and each reported
// statement is appended in the order it arrives.
void Collect(void* context, const char* statement)
{
    static_cast<std::vector<std::string>*>(context)->push_back(statement);
}

// The parameter picks where the application server lives: false puts the provider object
// in-process, true starts a TestServer and reaches it over TCP. The observer is installed only
// after the connection is set up, so only what the tests themselves send is collected.
class StatementTrace : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        registerTestClasses();
        connection.setServerName(kProviderProgId);
        if (GetParam()) {
            server = std::make_unique<TestServer>();
            connection.setAddress("127.0.0.1");
            connection.setPort(server->port());
            connection.setSecret(kSecret);
            connection.open();
        } else {
            connection.setLocalServer(CreateOleObject(kProviderProgId));
        }
        ds.setRemoteServer(&connection);
        ds.setProviderName("pvdConSave");
        SetStatementObserver(&Collect, &seen);
    }
    // The observer is process-wide, so it is removed before this fixture's vector goes away.
    void TearDown() override { SetStatementObserver(nullptr, nullptr); }

    std::unique_ptr<TestServer> server;
    TSocketConnection connection;
    TClientDataSet ds;
    std::vector<std::string> seen;
};

INSTANTIATE_TEST_SUITE_P(Where, StatementTrace, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Remote" : "Local"; });

TEST_P(StatementTrace, ReportsEachCommandTextInTheOrderSent)
{
    ds.setCommandText("SELECT NCONDITION FROM $$GENES WHERE CREATOR = 'DS'");
    ds.Open();
    ds.Close();
    ds.setCommandText("SELECT 2\r\nFROM $$GENES");
    ds.Open();
    EXPECT_EQ(seen, (std::vector<std::string>{"SELECT NCONDITION FROM $$GENES WHERE CREATOR = 'DS'",
                                              "SELECT 2\r\nFROM $$GENES"}));
}

TEST_P(StatementTrace, ARemovedObserverAndCallsWithoutStatementsReportNothing)
{
    // With the observer removed, the opening SELECT must not be collected. Edit, Post and
    // ApplyUpdates carry no command text, so nothing reaches the reinstalled observer either.
    SetStatementObserver(nullptr, nullptr);
    ds.setCommandText("SELECT 1");
    ds.Open();
    SetStatementObserver(&Collect, &seen);
    ds.Edit();
    ds.FieldByName("CREATE_DATE").setAsString("20240201");
    ds.Post();
    // The provider answers the number of rows it could not apply. The edited row still has its
    // original key, so the answer is zero.
    EXPECT_EQ(ds.ApplyUpdates(), 0);
    EXPECT_TRUE(seen.empty());
}

// A data module with the members that carry statement text and one that does not.
class StatementModule : public DispatchObject {
public:
    // Three members answer 0 and AS_GetRecords answers empty, which is enough for calls to be
    // dispatched without a real provider.
    StatementModule() : DispatchObject("TStatementModule")
    {
        for (const char* member : {"RunFreeSQL", "SimpleSql", "Connect"})
            addMethod(member, [](Args&) { return Variant(0); });
        addMethod("AS_GetRecords", [](Args&) { return Variant(); });
    }
};

TEST(StatementTraceMembers, EveryStatementMemberIsReportedWithItsStatementAsText)
{
    ::setenv("VYK_SYSCODEPAGE", "936", 1);
    TSocketConnection connection;
    connection.setLocalServer(std::make_shared<StatementModule>());
    std::vector<std::string> seen;
    SetStatementObserver(&Collect, &seen);
    const DispatchPtr server = connection.appServer().toDispatch();
    // The member is named in lower case here and is still reported, so matching does not depend on
    // case.
    server->call("runfreesql", {"INSERT INTO $$ADMTA (TA001) VALUES ('1')"});
    // The statement is sent as bytes encoded in the code page that was just set in the
    // environment. The observer is expected to receive the original text.
    server->call("SimpleSql", {ByteString{encodeLegacy("SELECT '退货'", 936)}});
    server->call("Connect", {"TARN52"});
    // Connect's argument is not a statement. Of the AS_GetRecords calls, only the one with a
    // non-empty command text is reported, so three of the six calls appear.
    server->call("AS_GetRecords", {"Provider1", "SELECT 3", Variant()});
    server->call("AS_GetRecords", {"Provider1"});
    // An empty command text asks for the provider's own statement: the client sent none.
    server->call("AS_GetRecords", {"pvdConSave", "", Variant()});
    // The observer is removed before the expectations, so it never points at this local vector
    // once the test ends.
    SetStatementObserver(nullptr, nullptr);
    ::unsetenv("VYK_SYSCODEPAGE");
    EXPECT_EQ(seen, (std::vector<std::string>{"INSERT INTO $$ADMTA (TA001) VALUES ('1')", "SELECT '退货'", "SELECT 3"}));
    EXPECT_EQ(server->className(), "TStatementModule");
}

}  // namespace
}  // namespace vyk::rpc::test
