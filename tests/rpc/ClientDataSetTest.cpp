/*
 * Exercises the client dataset through a socket connection, each fixture test twice: once against
 * a data module created in process and once against one behind a test server. SetUp wires the
 * dataset to the connection and to the provider 'pvdConSave', whose three records the tests read
 * and change. The tests cover field definitions, cursor movement, Locate, text hooks, editing with
 * a change log applied to the provider, refused changes and misuse. The last two tests use the
 * socket connection alone against an echo class, checking property-driven connects, release of the
 * server object and failed connects.
 */
#include "ServerFixture.h"
#include "TestObjects.h"

#include "platform/rpc/TClientDataSet.h"
#include "platform/rpc/TField.h"
#include "platform/rpc/TSocketConnection.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace vyk::rpc::test {
namespace {

// The same dataset behaviour against an in-process data module and one behind the server.
class RpcDataSet : public ::testing::TestWithParam<bool> {
protected:
    // Remote runs start a test server and open the connection to it with the shared secret. Local
    // runs hand the connection an object created in process and never call open.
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
        ds.setObjectName("ClientDataSet1");
        ds.setRemoteServer(&connection);
        ds.setProviderName("pvdConSave");
    }

    // Walks from the first record until Eof, which leaves RecNo on the last record.
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out.push_back(ds.FieldByName("NCONDITION").AsString());
        return out;
    }

    // Declared before the connection and the dataset, so it is destroyed after both of them.
    std::unique_ptr<TestServer> server;  // outlives the connection
    TSocketConnection connection;
    TClientDataSet ds;
};

INSTANTIATE_TEST_SUITE_P(Where, RpcDataSet, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Remote" : "Local"; });

TEST_P(RpcDataSet, OpensWithFieldDefinitionsAndWalksTheCursor)
{
    ds.Open();
    const struct {
        const char* name;
        const char* type;
        int size;
        const char* label;
    } expected[] = {{"NCONDITION", "string", 20, "方案名称"}, {"CREATOR", "string", 10, "建立者"},
                    {"PROGRAMME", "string", 10, "程序"},     {"QTY", "integer", 4, "数量"},
                    {"CREATE_DATE", "string", 8, "CREATE_DATE"}};
    ASSERT_EQ(ds.FieldCount(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i].name);
        const TField& f = ds.Fields(i);
        EXPECT_EQ(f.FieldName(), expected[i].name);
        EXPECT_EQ(f.DataType(), expected[i].type);
        EXPECT_EQ(f.Size(), expected[i].size);
        EXPECT_EQ(f.DisplayLabel(), expected[i].label);
    }

    // A fresh open has three records and the cursor on the first one, with Bof set.
    EXPECT_EQ(ds.RecordCount(), 3);
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(names(), (std::vector<std::string>{"Monthly", "monthly-b", "Weekly"}));
    EXPECT_EQ(ds.RecNo(), 3);
    // Field lookup ignores case; the last record's QTY is null and AsInteger reads it as 0.
    EXPECT_TRUE(ds.FieldByName("qty").IsNull());
    EXPECT_EQ(ds.FieldByName("QTY").AsInteger(), 0);
    // Prior from the Eof position reaches the second record, whose QTY is 7. Two more steps reach
    // the first record and set Bof.
    ds.Prior();
    EXPECT_FALSE(ds.Eof());
    EXPECT_EQ(ds.FieldByName("QTY").AsInteger(), 7);
    ds.Prior();
    ds.Prior();
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(ds.RecNo(), 1);

    try {
        ds.FieldByName("NOPE");
        ADD_FAILURE() << "unknown field found";
    } catch (const DatabaseError& e) {
        EXPECT_STREQ(e.what(), "ClientDataSet1: Field 'NOPE' not found");
    }

    // Parameters reach the provider.
    ds.Close();
    // Parameters take effect on the next Open, hence the Close first; 'JOE' leaves only Weekly.
    ds.setParams("JOE");
    ds.Open();
    EXPECT_EQ(names(), std::vector<std::string>{"Weekly"});
}

// Options are given as case-insensitive, then partial. A case-sensitive partial 'month' skips
// 'Monthly' and finds 'monthly-b'. A double 7.0 matches the integer 7, and a null matches the null
// QTY. Several fields are split at ';' and need an array with one value per field.
TEST_P(RpcDataSet, LocateFindsByOneOrSeveralKeys)
{
    ds.Open();
    const struct {
        const char* name;
        const char* fields;
        Variant values;
        LocateOptions options;
        const char* found;  // nullptr: not found, the cursor stays on the first record
    } cases[] = {
        {"exact", "NCONDITION", "Weekly", {}, "Weekly"},
        {"case differs", "NCONDITION", "weekly", {}, nullptr},
        {"case-insensitive", "NCONDITION", "weekly", {true, false}, "Weekly"},
        {"partial", "NCONDITION", "month", {false, true}, "monthly-b"},
        {"partial case-insensitive", "ncondition", "MONTH", {true, true}, "Monthly"},
        {"three keys", "NCONDITION;CREATOR;PROGRAMME", VarArrayOf({"Weekly", "JOE", "TARN52"}), {}, "Weekly"},
        {"three keys, one differs", "NCONDITION;CREATOR;PROGRAMME", VarArrayOf({"Weekly", "DS", "TARN52"}), {},
         nullptr},
        {"number of another kind", "QTY", 7.0, {}, "monthly-b"},
        {"null", "QTY", Variant::null(), {}, "Weekly"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Moving away and back puts the cursor on the first record, so a failed Locate must show
        // 'Monthly' there.
        ds.Last();
        ds.First();
        EXPECT_EQ(ds.Locate(c.fields, c.values, c.options), c.found != nullptr);
        EXPECT_EQ(ds.FieldByName("NCONDITION").AsString(), c.found ? c.found : "Monthly");
    }
    // A single value for two fields, or an unknown field, raises instead of returning false.
    EXPECT_THROW(ds.Locate("NCONDITION;CREATOR", "Weekly"), DatabaseError);
    EXPECT_THROW(ds.Locate("NOPE", "Weekly"), DatabaseError);
}

TEST_P(RpcDataSet, TextHooksReplaceTheConversionsAndSurviveAReopen)
{
    ds.Open();
    TField& name = ds.FieldByName("NCONDITION");
    name.OnGetText = [](const TField& sender, std::string& text, bool displayText) {
        text = "[" + sender.AsString() + (displayText ? "]*" : "]");
    };
    name.OnSetText = [](TField& sender, const std::string& text) { sender.setValue("S:" + text); };
    name.setDisplayLabel("Scheme");
    // The hooks and display label set before Close are still on the field after the reopen.
    ds.Close();
    ds.Open();
    TField& again = ds.FieldByName("NCONDITION");
    EXPECT_EQ(again.Text(), "[Monthly]");
    EXPECT_EQ(again.DisplayText(), "[Monthly]*");
    EXPECT_EQ(again.DisplayLabel(), "Scheme");
    ds.Edit();
    again.setText("new");
    EXPECT_EQ(again.Value(), Variant("S:new"));

    // Without hooks, text converts by the field's type.
    TField& qty = ds.FieldByName("QTY");
    // '12' becomes an integer, empty text becomes null, and text that is no number raises
    // VariantError.
    qty.setText("12");
    EXPECT_EQ(qty.Value().kind(), VarKind::Integer);
    EXPECT_EQ(qty.AsInteger(), 12);
    qty.setText("");
    EXPECT_TRUE(qty.IsNull());
    EXPECT_THROW(qty.setText("twelve"), VariantError);
    // Cancel drops the whole edit, so nothing is logged and the old name is back.
    ds.Cancel();
    EXPECT_EQ(ds.FieldByName("NCONDITION").AsString(), "Monthly");
    EXPECT_EQ(ds.ChangeCount(), 0);
}

TEST_P(RpcDataSet, EditPostAndApplyUpdatesReachTheProvider)
{
    ds.Open();
    // The scheme rename: the record of the old key gets the new name and is posted.
    ASSERT_TRUE(ds.Locate("NCONDITION;CREATOR;PROGRAMME", VarArrayOf({"Monthly", "DS", "TARN52"})));
    ds.Edit();
    ds.FieldByName("NCONDITION").setValue("Quarterly");
    ds.Post();
    ds.Append();
    ds.FieldByName("NCONDITION").setValue("Yearly");
    ds.FieldByName("CREATOR").setValue("DS");
    ds.FieldByName("PROGRAMME").setValue("TARN52");
    ds.FieldByName("QTY").setValue(1);
    ds.Post();
    ASSERT_TRUE(ds.Locate("NCONDITION", "Weekly"));
    ds.Delete();
    // The edit, the append and the delete are each logged as one change.
    EXPECT_EQ(ds.ChangeCount(), 3);

    // ApplyUpdates returns the count of refused changes. Zero clears the log, and the reopen shows
    // the rename, the new record and Weekly gone.
    EXPECT_EQ(ds.ApplyUpdates(), 0);
    EXPECT_EQ(ds.ChangeCount(), 0);
    ds.Close();
    ds.Open();
    EXPECT_EQ(names(), (std::vector<std::string>{"Quarterly", "monthly-b", "Yearly"}));
}

TEST_P(RpcDataSet, ChangesTheProviderCannotApplyStayInTheLog)
{
    // A second dataset on the same connection is opened before the first one's change is applied.
    TClientDataSet other;
    other.setRemoteServer(&connection);
    other.setProviderName("pvdConSave");
    ds.Open();
    other.Open();
    ds.Edit();
    ds.FieldByName("NCONDITION").setValue("A");
    ASSERT_EQ(ds.ApplyUpdates(), 0);

    // The other dataset still holds the old key, which no longer exists on the provider.
    other.Edit();
    other.FieldByName("NCONDITION").setValue("B");
    // One refused change is counted and stays in the change log.
    EXPECT_EQ(other.ApplyUpdates(), 1);
    EXPECT_EQ(other.ChangeCount(), 1);
}

TEST_P(RpcDataSet, MisuseAndProviderFailuresRaise)
{
    ds.Open();
    EXPECT_THROW(ds.FieldByName("QTY").setValue(1), DatabaseError);  // not in edit mode
    ds.Close();
    EXPECT_THROW(ds.FieldByName("QTY").Value(), DatabaseError);  // closed

    // An unknown provider raises DispatchError naming it and leaves the dataset inactive. An empty
    // provider name raises DatabaseError instead.
    ds.setProviderName("pvdMissing");
    try {
        ds.Open();
        ADD_FAILURE() << "unknown provider opened";
    } catch (const DispatchError& e) {
        EXPECT_STREQ(e.what(), "Provider 'pvdMissing' not found");
    }
    EXPECT_FALSE(ds.Active());
    ds.setProviderName("");
    EXPECT_THROW(ds.Open(), DatabaseError);
}

TEST(RpcSocketConnection, ConnectsByPropertiesAndReleasesTheServerObjectOnDisconnect)
{
    TestServer running;
    const int before = liveEchoObjects;
    TSocketConnection connection;
    // Properties set by name configure the connection, and setting Connected opens it.
    connection.setProperty("Address", "127.0.0.1");
    connection.setProperty("Port", running.port());
    connection.setProperty("ServerName", kEchoProgId);
    connection.setSecret(kSecret);
    connection.setProperty("Connected", true);
    EXPECT_TRUE(connection.property("Connected").toBool());
    EXPECT_EQ(connection.appServer().toDispatch()->call("Echo", {5}), Variant(5));

    connection.close();
    EXPECT_FALSE(connection.connected());
    EXPECT_TRUE(connection.appServer().isEmpty());
    // The live count is polled up to 400 times at 5 ms, about two seconds, until it is back to
    // where it started.
    bool released = false;
    for (int i = 0; i < 400 && !released; ++i) {
        released = liveEchoObjects == before;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(released);
}

// A wrong secret, an unknown class and an empty server name each make open raise DispatchError.
// Afterwards the connection is closed and holds no server object.
TEST(RpcSocketConnection, FailedConnectsRaiseAndLeaveNoServer)
{
    TestServer running;
    TSocketConnection connection;
    connection.setAddress("127.0.0.1");
    connection.setPort(running.port());
    connection.setServerName(kEchoProgId);
    connection.setSecret("wrong");
    EXPECT_THROW(connection.open(), DispatchError);

    connection.setSecret(kSecret);
    connection.setServerName("No.Such.Class");
    EXPECT_THROW(connection.open(), DispatchError);

    connection.setServerName("");
    EXPECT_THROW(connection.open(), DispatchError);
    EXPECT_FALSE(connection.connected());
    EXPECT_TRUE(connection.appServer().isEmpty());
}

}  // namespace
}  // namespace vyk::rpc::test
