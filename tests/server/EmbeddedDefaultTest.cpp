/*
 * Checks where the embedded server configuration puts its database. With VYK_DB unset the URL lies
 * under XDG_DATA_HOME, and an in-process module connected there must find demo rows. With VYK_DB
 * set, that value is taken as the URL unchanged, and a database already having its schema is
 * expected there.
 */
#include "db/Database.h"
#include "platform/Dispatch.h"
#include "server/object/ServerObjects.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace vyk;

TEST(EmbeddedDefaultTest, CreatesTheDemoCompanyWhereTheEnvironmentPoints)
{
    QTemporaryDir dir;
    const std::string data = dir.path().toStdString();
    ::unsetenv("VYK_DB");
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    const server::DatabaseConfig embedded = server::defaultEmbeddedConfig();
    EXPECT_EQ(embedded.url, "sqlite:" + data + "/vyk/db");
    EXPECT_FALSE(embedded.reportDialect1);

    // In-process use: the plug-in registers the objects and creates the module by ProgID.
    server::registerServerObjects(embedded);
    DispatchPtr rdm = CreateOleObject("TARN52S.TARN52RDM");
    rdm->call("Connect", {VarArrayOf({"TARN52", "DS", server::kDemoCompany, "c", "MOCTJ"})});
    EXPECT_GT(rdm->call("RunFreeSQL", {"SELECT * FROM $$MOCTJ"}).toInt(), 0);

    const std::string chosen = "sqlite:" + data + "/chosen.db";
    ::setenv("VYK_DB", chosen.c_str(), 1);
    EXPECT_EQ(server::defaultEmbeddedConfig().url, chosen);
    EXPECT_TRUE(db::Database(chosen, server::kDemoCompany).hasSchema());
    ::unsetenv("VYK_DB");
}
