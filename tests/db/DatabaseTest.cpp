#include "db/Database.h"
#include "platform/DataPacket.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using vyk::Variant;
using vyk::db::Database;
using vyk::db::DbError;
using vyk::db::DbUrl;

TEST(DbUrlTest, ParsesBothKindsAndRefusesOthers)
{
    const DbUrl pg = DbUrl::parse("postgresql://erp:pw@10.0.0.5:6543/tarn");
    EXPECT_EQ(pg.kind, DbUrl::Kind::Postgres);
    EXPECT_EQ(pg.user, "erp");
    EXPECT_EQ(pg.password, "pw");
    EXPECT_EQ(pg.host, "10.0.0.5");
    EXPECT_EQ(pg.port, 6543);
    EXPECT_EQ(pg.database, "tarn");
    EXPECT_EQ(DbUrl::parse("postgresql://erp@localhost/tarn").port, 5432);

    const DbUrl lite = DbUrl::parse("sqlite:/var/lib/vyk/db");
    EXPECT_EQ(lite.kind, DbUrl::Kind::Sqlite);
    EXPECT_EQ(lite.path, "/var/lib/vyk/db");
    EXPECT_FALSE(lite.singleFile());
    EXPECT_TRUE(DbUrl::parse("sqlite:/tmp/one.db").singleFile());

    for (const char* bad : {"", "sqlite:", "mysql://u@h/db", "postgresql://u@h:1/db;drop", "postgresql://u@h"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(DbUrl::parse(bad), DbError);
    }
}

TEST(DbUrlTest, CompanyIdsCannotLeaveTheirFileOrSchema)
{
    EXPECT_TRUE(vyk::db::isValidCompanyId("DEMO"));
    EXPECT_TRUE(vyk::db::isValidCompanyId("Co_2024"));
    for (const char* bad : {"", "../etc", "a b", "x\";drop", "DEMO.db", "ABCDEFGHIJKLMNOPQRSTU"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(vyk::db::isValidCompanyId(bad));
        EXPECT_THROW(Database("sqlite:/tmp/x", bad), DbError);
    }
}

TEST(DatabaseTest, ResolvesPrefixOutsideLiteralsOnly)
{
    const Database lite("sqlite:/tmp/vyk-unused", "DEMO");
    EXPECT_EQ(lite.resolve("SELECT * FROM $$MOCTJ AS MOCTJ WHERE TJ008 = '$$x'"),
              "SELECT * FROM MOCTJ AS MOCTJ WHERE TJ008 = '$$x'");
    const Database pg("postgresql://u@127.0.0.1:1/db", "DEMO");
    EXPECT_EQ(pg.resolve("SELECT 1 FROM $$MOCTJ M, $$PURMA P WHERE 'it''s $$' = ''"),
              "SELECT 1 FROM \"DEMO\".MOCTJ M, \"DEMO\".PURMA P WHERE 'it''s $$' = ''");
}

// Errors opening a database once named the server's folder, or the URL with its password.
TEST(DatabaseTest, OpenFailuresNameTheCompanyNotPathsOrUrl)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    const std::string folder = dir.filePath("file/companies").toStdString();
    const struct {
        std::string url, hidden;
    } cases[] = {{"sqlite:" + folder, dir.path().toStdString()},
                 {"postgresql://erp:pw0rd@127.0.0.1:1/erp", "pw0rd"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        try {
            Database(c.url, "DEMO").createSchema();
            FAIL() << "no error";
        } catch (const DbError& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.find(c.hidden), std::string::npos) << message;
            EXPECT_NE(message.find("DEMO"), std::string::npos) << message;
        }
    }
}

class SqliteDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<Database>("sqlite:" + dir.path().toStdString(), "ACME");
        ASSERT_FALSE(db->hasSchema());
        db->createSchema();
    }
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

TEST_F(SqliteDatabaseTest, CreatesOneFilePerCompanyWithDeclaredLengths)
{
    EXPECT_TRUE(db->hasSchema());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("ACME.db")));
    EXPECT_EQ(db->columnLength("WARRANT", "NT002"), 20);
    EXPECT_EQ(db->columnLength("WARRANT", "NOSUCH"), 0);
    EXPECT_EQ(db->columns("ADMTA").size(), 11u);
    Database other("sqlite:" + dir.path().toStdString(), "OTHER");
    EXPECT_FALSE(other.hasSchema());
}

TEST_F(SqliteDatabaseTest, BindsValuesAndReportsTypes)
{
    db->exec("INSERT INTO $$PURMA (MA001, MA002) VALUES (?, ?)", {"S'1", "恒达"});
    const vyk::DataPacket p = db->query("SELECT MA001, MA002, COUNT(*) AS N FROM $$PURMA WHERE MA001 = ?", {"S'1"});
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(p.fields[0].name, "MA001");
    EXPECT_EQ(p.rows[0][1], Variant("恒达"));
    EXPECT_EQ(p.rows[0][2], Variant(1));
}

TEST_F(SqliteDatabaseTest, ReadOnlyQueriesCannotWriteAndLeaveTheConnectionWritable)
{
    db->exec("INSERT INTO $$PURMA (MA001) VALUES ('S1')");
    EXPECT_THROW(db->query("DELETE FROM $$PURMA", {}, true), DbError);
    EXPECT_EQ(db->rows("SELECT COUNT(*) FROM $$PURMA")[0][0], Variant(1));
    EXPECT_EQ(db->exec("DELETE FROM $$PURMA"), 1);
}

TEST_F(SqliteDatabaseTest, ErrorsCarryTheDatabaseMessage)
{
    try {
        db->rows("SELECT NOSUCHCOLUMN FROM $$PURMA");
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find("NOSUCHCOLUMN"), std::string::npos) << e.what();
    }
}
