/*
 * Gives each backend-parameterised server test its own fresh demo database, and helpers that open
 * a connected remote data module and read rows through its free-SELECT provider.
 */
#include "ServerFixture.h"

#include "platform/DataPacket.h"
#include "server/object/ServerObjects.h"

namespace vyk::test {

void ServerObjectsTest::SetUp()
{
    std::string reason;
    // An empty URL means the backend cannot run here, so the test is skipped with the reason
    // rather than failed.
    url = freshDatabaseUrl(GetParam(), &reason);
    if (url.empty())
        GTEST_SKIP() << reason;
    ASSERT_EQ(server::initDemo(url, 12, 4), 0);
    server::registerServerObjects({url, false, ""});
}

DispatchPtr ServerObjectsTest::connectedModule(const std::string& user, bool dialect1)
{
    // Registers again with this call's dialect flag before the module is created.
    server::registerServerObjects({url, dialect1, ""});
    DispatchPtr rdm = CreateOleObject("TARN52S.TARN52RDM");
    rdm->call("Connect", {VarArrayOf({"TARN52", user, "DEMO", "ctx1", "MOCTJ"})});
    return rdm;
}

std::vector<std::vector<Variant>> ServerObjectsTest::select(const DispatchPtr& rdm, const std::string& sql)
{
    return DataPacket::fromVariant(rdm->call("AS_GetRecords", {"pvdTemp", sql, Variant()})).rows;
}

std::string backendParamName(const ::testing::TestParamInfo<Backend>& info) { return backendName(info.param); }

}  // namespace vyk::test
