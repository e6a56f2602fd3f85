#include "db/Database.h"
#include "db/DemoData.h"
#include "platform/DataPacket.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using vyk::Variant;
using vyk::db::Database;

namespace {

int count(Database& db, const std::string& sql) { return db.rows(sql)[0][0].toInt(); }

}  // namespace

class DemoDataTest : public ::testing::Test {
protected:
    std::unique_ptr<Database> make(const char* company, int vouchers, int lines)
    {
        auto db = std::make_unique<Database>("sqlite:" + dir.path().toStdString(), company);
        db->createSchema();
        vyk::db::generateDemo(*db, {vouchers, lines});
        return db;
    }
    QTemporaryDir dir;
};

TEST_F(DemoDataTest, IsDeterministicAndSizedByItsArguments)
{
    auto a = make("A", 30, 4);
    auto b = make("B", 30, 4);
    const char* all = "SELECT * FROM $$MOCTJ ORDER BY TJ002, TJ003, TJ004";
    EXPECT_EQ(a->query(all).rows, b->query(all).rows);
    EXPECT_EQ(count(*a, "SELECT COUNT(*) FROM (SELECT DISTINCT TJ001, TJ005 FROM $$MOCTJ) V"), 30);
    EXPECT_LE(count(*a, "SELECT MAX(N) FROM (SELECT COUNT(*) AS N FROM $$MOCTJ GROUP BY TJ001, TJ005) V"), 4);

    // Regenerating replaces the data instead of adding to it.
    vyk::db::generateDemo(*a, {3, 2});
    EXPECT_EQ(count(*a, "SELECT COUNT(*) FROM (SELECT DISTINCT TJ001, TJ005 FROM $$MOCTJ) V"), 3);
    EXPECT_EQ(count(*a, "SELECT COUNT(*) FROM $$CMSML"), 1);
}

TEST_F(DemoDataTest, HoldsWhatTheReportNeeds)
{
    auto db = make("DEMO", 21, 3);
    // Receipt returns whose receipt has no lines, and arrival returns.
    EXPECT_GT(count(*db, "SELECT COUNT(*) FROM $$MOCTJ LEFT JOIN $$MOCTI ON TJ002=TI001 AND TJ003=TI002 AND "
                         "TJ004=TI003 JOIN $$MOCTH ON TJ002=TH001 AND TJ003=TH002 WHERE TI001 IS NULL"),
              0);
    EXPECT_GT(count(*db, "SELECT COUNT(*) FROM $$MOCTJ JOIN $$MOCCD ON TJ002=CD001 AND TJ003=CD002 AND TJ004=CD003"),
              0);
    // Arrival lines hold their quantities as numbers and their units as text.
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM $$MOCCD WHERE typeof(CD007) <> 'text' OR typeof(CD026) <> 'text' "
                         "OR typeof(CD008) NOT IN ('integer', 'real') OR typeof(CD019) NOT IN ('integer', 'real')"),
              0);
    // Receipt lines likewise: TI016 is the packing quantity, TI049 the packing unit.
    EXPECT_GT(count(*db, "SELECT COUNT(*) FROM $$MOCTI"), 0);
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM $$MOCTI WHERE typeof(TI008) <> 'text' OR typeof(TI049) <> 'text' "
                         "OR typeof(TI007) NOT IN ('integer', 'real') OR typeof(TI016) NOT IN ('integer', 'real')"),
              0);
    for (const char* kind : {"59", "D2", "D3", "5D"}) {
        SCOPED_TRACE(kind);
        EXPECT_GT(count(*db, std::string("SELECT COUNT(*) FROM $$CMSMQ WHERE MQ003 = '") + kind + "'"), 0);
    }
    for (const char* name : {"Sys001", "Sys002", "Sys026", "Sys042", "Sys060", "Sys174", "VYK002"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(count(*db, std::string("SELECT COUNT(*) FROM $$ADMSI WHERE SI001 = '") + name + "'"), 1);
    }
    for (const char* code : {"E000003", "E000025", "E100007", "E100319", "W000004", "W000006", "I000008", "I000012",
                             "R100235", "R200235"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(count(*db, std::string("SELECT COUNT(*) FROM $$ADMMG WHERE MG001 || MG002 = '") + code + "'"), 1);
    }
    // Every message has its English template too.
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM $$ADMMG WHERE COALESCE(MG004, '') = ''"), 0);
    EXPECT_EQ(db->rows("SELECT MG003 FROM $$ADMMG WHERE MG001 = 'E' AND MG002 = '000003'")[0][0],
              Variant("[%s] 不可空白！"));
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM $$ADMDP WHERE DP001 = 'U003'"), 1);
    EXPECT_GT(count(*db, "SELECT COUNT(*) FROM $$PURMA WHERE MA010 <> '' AND MA011 LIKE '%@%'"), 0);
    EXPECT_GT(count(*db, "SELECT COUNT(*) FROM $$KQSTP"), 0);
    EXPECT_GT(count(*db, "SELECT COUNT(*) FROM $$ADMMQ"), 0);
    EXPECT_EQ(db->rows("SELECT MB002 FROM $$ADMMB WHERE MB001 = 'TARN52'")[0][0], Variant("委外验退件退回单"));
}
