/*
 * Exercises the remote data module created by ProgID: choosing a company on Connect, reading
 * through named providers, the free-SQL and simple-SQL calls, print counts, sign-off data and
 * reconnection. The instantiation at the end runs every test on SQLite and PostgreSQL. The fixed
 * statements write one slip report in two SQL dialects, so rows from two providers can be
 * compared. Much of the suite checks that client text can only read, whatever comments, quotes or
 * stacked statements it holds, and that errors reach the caller as readable text.
 */
#include "ServerFixture.h"

#include "db/Database.h"
#include "platform/DataPacket.h"
#include "server/object/ServerObjects.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

using namespace vyk;
using vyk::test::Backend;
using vyk::test::ServerObjectsTest;

namespace {

// The slip statements as the report writes them, receipt variant, both dialects, with the
// document-type condition and the order the report adds.
const std::string kSelect1 =
    "SELECT TJ001,TJ002,TJ003,TJ004,TJ005,TJ006,TJ007, TI004,TI005,TI006,TI007,TI008,TH003,PURMA.MA002 AS "
    "PURMA002,TI001, PURMA.MA003 AS PURMA003,TJ008,TI049,PURMA.MA010 AS PURMA010,PURMA.MA011 AS PURMA011 ";
// Dialect 0 writes outer joins as LEFT JOIN and is sent to Provider1; dialect 1 lists the tables
// in FROM, marks outer joins with (+) in WHERE and is sent to Provider2.
const std::string kFrom0 = " FROM $$MOCTJ AS MOCTJ ";
const std::string kJoin0 =
    " LEFT JOIN $$MOCTI AS MOCTI ON TJ002=TI001 AND TJ003=TI002 AND TJ004=TI003 LEFT JOIN $$PURMA AS PURMA ON "
    "TJ001=MA001 LEFT JOIN $$ADMMF AS ADMMF ON MOCTJ.CREATOR=MF001  LEFT JOIN $$MOCTH AS MOCTH ON TJ002=TH001 AND "
    "TJ003=TH002 ";
const std::string kFrom1 = " FROM $$MOCTJ MOCTJ,$$MOCTI MOCTI,$$PURMA PURMA,$$MOCTH MOCTH ";
// The first seven characters are " WHERE ", which substr(7) strips later to reuse the join
// predicates alone.
const std::string kWhere1 = " WHERE  TJ002=TI001(+) AND TJ003=TI002(+) AND TJ004=TI003(+)  AND TJ001=MA001(+) AND  "
                            "TJ002=TH001(+) AND TJ003=TH002(+) ";
const std::string kOrder = " ORDER BY TJ001,TJ005,TJ002,TJ003,TJ004 ";

// The arrival variant with 36 result columns, restricted to document type 5D01.
const std::string kFullSelect0 =
    "SELECT TJ001,TJ002,TJ003,TJ004,TJ005,TJ006,TJ007, CD004,CD005,CD006,CD007,CD008,TH003,PURMA.MA002 AS "
    "PURMA002,CD001, CC003,PURMA.MA003 AS PURMA003,  MOCTJ.CREATOR AS CREATOR,MF002,  TJ008,CD019,CD026,PURMA.MA010 "
    "AS PURMA010,PURMA.MA011 AS PURMA011 ,MOCTJ.UDF01 AS UDF01M, MOCTJ.UDF02 AS UDF02M, MOCTJ.UDF03 AS UDF03M, "
    "MOCTJ.UDF04 AS UDF04M, MOCTJ.UDF05 AS UDF05M, MOCTJ.UDF06 AS UDF06M ,MOCTJ.UDF51 AS UDF51M, MOCTJ.UDF52 AS "
    "UDF52M, MOCTJ.UDF53 AS UDF53M, MOCTJ.UDF54 AS UDF54M, MOCTJ.UDF55 AS UDF55M, MOCTJ.UDF56 AS UDF56M  FROM "
    "$$MOCTJ AS MOCTJ LEFT JOIN $$MOCCD AS MOCCD ON TJ002=CD001 AND TJ003=CD002 AND TJ004=CD003 LEFT JOIN $$PURMA AS "
    "PURMA ON TJ001=MA001 LEFT JOIN $$MOCCC AS MOCCC ON TJ002=CC001 AND TJ003=CC002 LEFT JOIN $$ADMMF AS ADMMF ON "
    "MOCTJ.CREATOR=MF001  LEFT JOIN $$MOCTH AS MOCTH ON TJ002=TH001 AND TJ003=TH002 WHERE 1=1  and (TJ002='5D01') "
    " Order by TJ001,TJ005 ";

DataPacket records(const DispatchPtr& rdm, const char* provider, const std::string& sql)
{
    // AS_GetRecords takes a provider name, a statement and an empty third argument; its reply is
    // turned into a DataPacket of fields and rows.
    return DataPacket::fromVariant(rdm->call("AS_GetRecords", {provider, sql, Variant()}));
}

std::string errorOf(const std::function<void()>& call)
{
    // Only DispatchError is caught; a call that succeeds yields "(no error)", so a search for a
    // word in the text fails.
    try {
        call();
    } catch (const DispatchError& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST_P(ServerObjectsTest, ConnectChoosesTheCompanyAndRefusesUnknownOnes)
{
    // Objects are registered against the fixture database before the module is created.
    server::registerServerObjects({url, false, ""});
    DispatchPtr rdm = CreateOleObject("TARN52S.TARN52RDM");
    // Before Connect, a call is refused with a message naming Connect.
    EXPECT_NE(errorOf([&] { rdm->call("RunFreeSQL", {"SELECT 1 FROM $$CMSML"}); }).find("Connect"), std::string::npos);
    EXPECT_NE(errorOf([&] { rdm->call("Connect", {VarArrayOf({"TARN52", "DS", "NOPE"})}); }).find("NOPE"),
              std::string::npos);
    // A company id with a path part is refused like an unknown one.
    EXPECT_THROW(rdm->call("Connect", {VarArrayOf({"TARN52", "DS", "../DEMO"})}), DispatchError);
    rdm->call("Connect", {VarArrayOf({"TARN52", "DS", "DEMO", "c", "MOCTJ"})});
    // RunFreeSQL on a SELECT returns the row count, here the one CMSML row.
    EXPECT_EQ(rdm->call("RunFreeSQL", {"SELECT * FROM $$CMSML"}), Variant(1));
    // SQLType is 0 here, and 1 for a module the fixture connects with its second argument true.
    EXPECT_EQ(rdm->get("SQLType"), Variant(0));
    EXPECT_EQ(connectedModule("DS", true)->get("SQLType"), Variant(1));
}

TEST_P(ServerObjectsTest, PowerDataGrantsAllByDefaultAndCarriesRestrictions)
{
    // For U001 element 0, the row condition, is empty and element 5 starts with a count of zero
    // table conditions.
    const Variant open = connectedModule("U001")->get("PowerData");
    EXPECT_EQ(open[0], Variant(""));
    EXPECT_EQ(open[1], Variant("U001,Y,Y,YYYYYYYY,,"));
    EXPECT_EQ(open[4], Variant("N"));
    EXPECT_EQ(open[5][0], Variant(0));

    // For U003 element 0 is a row condition, and element 5 holds one table condition, the table
    // name followed by its predicate.
    DispatchPtr restricted = connectedModule("U003");
    const Variant p = restricted->get("PowerData");
    EXPECT_EQ(p[1], Variant("U003,N,N,YNNYYYYY,,"));
    EXPECT_EQ(p[4], Variant("Y"));
    EXPECT_EQ(p[5][0], Variant(1));
    EXPECT_EQ(p[5][1], Variant("PURMA PURMA.MA001 IN ('S0001','S0002')"));
    // The row condition is SQL the report appends to its WHERE: it must run and restrict.
    const auto rows = records(restricted, "Provider1",
                              kSelect1 + kFrom0 + kJoin0 + " WHERE 1=1 and (" + p[0].toString() + ")" + kOrder)
                          .rows;
    // The non-empty check keeps the loop below from passing over nothing.
    ASSERT_FALSE(rows.empty());
    for (const auto& r : rows)
        EXPECT_TRUE(r[0] == Variant("S0001") || r[0] == Variant("S0002")) << r[0];
}

TEST_P(ServerObjectsTest, SlipStatementsOfBothDialectsReturnTheSameRows)
{
    DispatchPtr rdm = connectedModule();
    // The same filter goes to both dialects; with the shared ORDER BY the rows must match exactly
    // and in order.
    const DataPacket d0 = records(rdm, "Provider1", kSelect1 + kFrom0 + kJoin0 + " WHERE 1=1  and (TJ002 IN ('5901','D201'))" + kOrder);
    const DataPacket d1 = records(rdm, "Provider2", kSelect1 + kFrom1 + kWhere1 + " and (TJ002 IN ('5901','D201'))" + kOrder);
    ASSERT_FALSE(d0.rows.empty());
    EXPECT_EQ(d0.rows, d1.rows);
    EXPECT_EQ(d0.fields.size(), 20u);
    EXPECT_EQ(d0.fields[13].name, "PURMA002");
    // Returns of receipts without lines keep their row with empty line columns.
    const auto lineless = std::count_if(d0.rows.begin(), d0.rows.end(), [](const auto& r) { return r[7].isNull(); });
    EXPECT_GT(lineless, 0);
    EXPECT_LT(lineless, static_cast<long>(d0.rows.size()));

    // The per-table permission condition goes in front of the join predicates.
    const DataPacket limited = records(
        rdm, "Provider2", kSelect1 + kFrom1 + " WHERE PURMA.MA001 IN ('S0001','S0002') AND " + kWhere1.substr(7) + kOrder);
    ASSERT_FALSE(limited.rows.empty());
    for (const auto& r : limited.rows)
        EXPECT_TRUE(r[0] == Variant("S0001") || r[0] == Variant("S0002")) << r[0];

    // Column 1 is TJ002 and column 7 is CD004 in this statement.
    const DataPacket arrival = records(rdm, "Provider1", kFullSelect0);
    ASSERT_FALSE(arrival.rows.empty());
    EXPECT_EQ(arrival.fields.size(), 36u);
    for (const auto& r : arrival.rows) {
        EXPECT_EQ(r[1], Variant("5D01"));
        EXPECT_FALSE(r[7].isNull());  // arrival line item code
    }
}

TEST_P(ServerObjectsTest, ProvidersOnlyRead)
{
    DispatchPtr rdm = connectedModule();
    const Variant before = rdm->call("RunFreeSQL", {"SELECT * FROM $$MOCTJ"});
    // The texts write directly, after a SELECT, inside a WITH clause and through UPDATE; all three
    // entry points must refuse each one.
    for (const char* sql : {"DELETE FROM $$MOCTJ", "SELECT 1 FROM $$CMSML; DELETE FROM $$MOCTJ",
                            "WITH gone AS (DELETE FROM $$MOCTJ RETURNING TJ001) SELECT * FROM gone",
                            "UPDATE $$MOCTJ SET TJ008 = 'x'"}) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(records(rdm, "Provider1", sql), DispatchError);
        EXPECT_THROW(rdm->call("RunFreeSQL", {sql}), DispatchError);
        EXPECT_THROW(rdm->call("SimpleSql", {sql}), DispatchError);
    }
    EXPECT_EQ(rdm->call("RunFreeSQL", {"SELECT * FROM $$MOCTJ"}), before);
    // An unknown provider is refused, and its name appears in the error text.
    EXPECT_NE(errorOf([&] { records(rdm, "Provider9", "SELECT 1"); }).find("Provider9"), std::string::npos);
    // A database error reaches the caller with the database's own message.
    EXPECT_NE(foldName(errorOf([&] { records(rdm, "pvdTemp", "SELECT NOSUCHCOL FROM $$MOCTJ"); })).find("nosuchcol"),
              std::string::npos);
}

// Comments and quoted names once hid a ";" from the check, and PostgreSQL ran every statement
// of the text: the read-only transaction was committed and the rest ran with autocommit.
TEST_P(ServerObjectsTest, StackedStatementsBehindCommentsAndQuotesNeverRun)
{
    DispatchPtr rdm = connectedModule();
    const std::string lines = "SELECT TJ002, TJ003, TJ004, TJ008 FROM $$MOCTJ ORDER BY TJ002, TJ003, TJ004";
    const auto before = select(rdm, lines);
    // Each text hides a ";" from a plain character scan inside a comment or quoted name, then
    // stacks COMMIT and a write.
    const char* hostile[] = {
        "SELECT 1 -- '\n; COMMIT; UPDATE $$MOCTJ SET TJ008 = 'x'; --'",
        "SELECT 1 /* ' */; COMMIT; INSERT INTO $$PURMA (MA001) VALUES ('EVIL'); --'",
        "SELECT 1 AS \"a'\"; COMMIT; DROP TABLE $$PURMA; --'",
        "SELECT 1 -- '\n; COMMIT; CREATE TABLE $$STRAY (A INTEGER); --'",
    };
    for (const char* sql : hostile) {
        SCOPED_TRACE(sql);
        for (const char* provider : {"Provider1", "Provider2", "pvdTemp"})
            EXPECT_EQ(errorOf([&] { records(rdm, provider, sql); }).find("not an error"), std::string::npos);
        EXPECT_THROW(rdm->call("RunFreeSQL", {sql}), DispatchError);
        EXPECT_THROW(rdm->call("SimpleSql", {sql}), DispatchError);
    }
    // Unchanged lines, no EVIL supplier and no STRAY table show that nothing stacked ran through
    // any entry point.
    EXPECT_EQ(select(rdm, lines), before);
    EXPECT_TRUE(select(rdm, "SELECT MA001 FROM $$PURMA WHERE MA001 = 'EVIL'").empty());
    EXPECT_THROW(select(rdm, "SELECT * FROM $$STRAY"), DispatchError);

    // Comments and literals holding ";" or quotes are still one statement.
    const auto kept = select(rdm, "SELECT 'a;b' AS X /* it's; */ FROM $$CMSML -- done;");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0][0], Variant("a;b"));
}

// A superuser's session once read the server's files through a client SELECT.
TEST_P(ServerObjectsTest, ClientStatementsRunWithoutTheServersRights)
{
    if (GetParam() != Backend::Postgres)
        GTEST_SKIP() << "SQLite has no server files or rights to read them";
    DispatchPtr rdm = connectedModule();
    // pg_read_file must fail with a permission error, so client statements lack the rights to read
    // server files.
    EXPECT_NE(foldName(errorOf([&] { select(rdm, "SELECT pg_read_file('PG_VERSION')"); })).find("permission denied"),
              std::string::npos);
}

// Names sent as legacy bytes were echoed into error texts as bytes, which are not UTF-8.
TEST_P(ServerObjectsTest, ErrorsNameLegacyByteArgumentsAsText)
{
    // The caller's value is saved and restored at the end; 936 makes byte-string arguments be read
    // as that code page.
    const char* before = std::getenv("VYK_SYSCODEPAGE");
    const std::string saved = before ? before : "";
    ::setenv("VYK_SYSCODEPAGE", "936", 1);
    const Variant gbName = ByteString{"\xb2\xe2\xca\xd4"};  // "测试" in GBK
    DispatchPtr rdm = connectedModule();
    DispatchPtr counter = CreateOleObject("VykHost.Services")->get("Com_Counter").toDispatch();
    // The error text is the fixed prefix followed by the name converted to UTF-8.
    EXPECT_EQ(errorOf([&] { rdm->call("AS_GetRecords", {gbName, "SELECT 1", Variant()}); }), "Provider not found: 测试");
    EXPECT_EQ(errorOf([&] { counter->call("GetCounter", {gbName, Variant(), Variant()}); }),
              "Unknown counter service: 测试");
    if (before)
        ::setenv("VYK_SYSCODEPAGE", saved.c_str(), 1);
    else
        ::unsetenv("VYK_SYSCODEPAGE");
}

TEST_P(ServerObjectsTest, FreeSqlCountsRowsAndWritesOnlyTheSendOutLog)
{
    DispatchPtr rdm = connectedModule();
    // A SELECT returns its row count: one ADMMQ row for 5901, no KQSMC row for 5D01.
    EXPECT_EQ(rdm->call("RunFreeSQL", {"SELECT * FROM $$ADMMQ WHERE MQ002='5901'"}), Variant(1));
    EXPECT_EQ(rdm->call("RunFreeSQL", {"SELECT * FROM $$KQSMC WHERE MC002='5D01'"}), Variant(0));

    const std::string insert =
        "INSERT INTO $$ADMTA (COMPANY,CREATOR,USR_GROUP,CREATE_DATE,FLAG,TA001,TA002,TA003,TA004,TA005,TA006) "
        "VALUES('DEMO','DS','ADMIN','20260105','1','TARN52','O''Brien','Y','fax 0512-66881001','10:20:30','20260105')";
    // An INSERT into ADMTA is accepted and returns 1; the doubled quote in 'O''Brien' is stored as
    // one.
    EXPECT_EQ(rdm->call("RunFreeSQL", {insert}), Variant(1));
    const auto logged = select(rdm, "SELECT TA002, TA004, FLAG FROM $$ADMTA");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0][0], Variant("O'Brien"));
    EXPECT_EQ(logged[0][1], Variant("fax 0512-66881001"));

    // Refused: a stacked DROP, an unknown column, more columns than values, and an insert into a
    // table other than ADMTA.
    for (const char* bad : {"INSERT INTO $$ADMTA (TA001) VALUES ('x'); DROP TABLE $$MOCTJ; --')",
                            "INSERT INTO $$ADMTA (TA001, NOSUCH) VALUES ('x','y')",
                            "INSERT INTO $$ADMTA (TA001,TA002) VALUES ('x')",
                            "INSERT INTO $$MOCTJ (TJ001) VALUES ('x')"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(rdm->call("RunFreeSQL", {bad}), DispatchError);
    }
    // ADMTA still holds only the one logged row, and MOCTJ still has its rows.
    EXPECT_EQ(select(rdm, "SELECT * FROM $$ADMTA").size(), 1u);
    EXPECT_GT(rdm->call("RunFreeSQL", {"SELECT * FROM $$MOCTJ"}).toInt(), 0);
}

TEST_P(ServerObjectsTest, SimpleSqlAnswersTheNameLimitAndPlainSelects)
{
    DispatchPtr rdm = connectedModule();
    // This catalogue query for a column length is answered with 20 for NT002 of WARRANT, in a
    // two-dimensional array.
    const Variant limit = rdm->call(
        "SimpleSql", {"select col.length from syscolumns col inner join sysobjects obj on obj.id=col.id where "
                      "obj.name = 'WARRANT' AND col.name ='NT002'"});
    ASSERT_TRUE(limit.isArray());
    EXPECT_EQ(limit.at(0, 0), Variant(20));
    // A column that does not exist gives an empty Variant.
    EXPECT_TRUE(rdm->call("SimpleSql", {"select col.length from syscolumns col inner join sysobjects obj on "
                                        "obj.id=col.id where obj.name = 'WARRANT' AND col.name ='NOPE'"})
                    .isEmpty());
    const Variant grid = rdm->call("SimpleSql", {"SELECT MQ001, MQ003 FROM $$CMSMQ WHERE MQ003 = '5D' ORDER BY MQ001"});
    // Two rows of two columns give bounds 0..1 in both dimensions. The first index is the row, so
    // at(1, 0) is MQ001 of the second row.
    EXPECT_EQ(grid.array().bounds(), (std::vector<VariantArray::Bound>{{0, 1}, {0, 1}}));
    EXPECT_EQ(grid.at(1, 0), Variant("5D02"));
    // A SELECT with no rows gives an empty Variant, not an empty array.
    EXPECT_TRUE(rdm->call("SimpleSql", {"SELECT * FROM $$CMSMQ WHERE 1=0"}).isEmpty());
}

TEST_P(ServerObjectsTest, UpdatePrintCountCountsEachPrintOfTheKeyedLines)
{
    DispatchPtr rdm = connectedModule();
    // The keys of the first line are document type, number and line, taken in TJ003, TJ004 order.
    const auto line = select(rdm, "SELECT TJ002, TJ003, TJ004 FROM $$MOCTJ ORDER BY TJ003, TJ004");
    const Variant keys = VarArrayOf({line[0][0], line[0][1], line[0][2]});
    // Each call returns the number of lines it updated; the second print of the same line updates
    // it again.
    EXPECT_EQ(rdm->call("UpdatePrintCount", {keys}), Variant(1));
    EXPECT_EQ(rdm->call("UpdatePrintCount", {keys}), Variant(1));
    // A key that matches no line updates nothing and returns 0.
    EXPECT_EQ(rdm->call("UpdatePrintCount", {VarArrayOf({"XXXX", "1", "0001"})}), Variant(0));
    // Only the keyed line has a count above zero, and two prints leave it at 2.
    const auto counted = select(rdm, "SELECT TJ009 FROM $$MOCTJ WHERE TJ009 > 0");
    ASSERT_EQ(counted.size(), 1u);
    EXPECT_EQ(counted[0][0].toInt(), 2);
}

TEST_P(ServerObjectsTest, SignOffDataInBothReplyShapes)
{
    DispatchPtr rdm = connectedModule();
    const auto voucher = select(rdm, "SELECT DISTINCT SP001, SP002 FROM $$KQSTP ORDER BY SP001");
    ASSERT_FALSE(voucher.empty());
    const std::string type = voucher[0][0].toString(), sheet = voucher[0][1].toString();
    // The request names two forms: the first voucher from KQSTP, and S0009/19990101, which has no
    // sign-off history.
    const std::string request = "<FormSet>  <Form wfProgramID=''  wfFormType='" + type + "'  wfSheetNo ='" + sheet
                                + "'  wfParameter3=''  wfParameter4='' /> \r\n <Form wfProgramID=''  "
                                  "wfFormType='S0009'  wfSheetNo ='19990101'  wfParameter3=''  wfParameter4='' /> "
                                  "\r\n</FormSet> ";

    const Variant reply = rdm->call("GetKqData", {request});
    // Element 0 is the number of forms; their entries follow at indices 1 and 2.
    EXPECT_EQ(reply[0], Variant(2));
    const Variant& entry = reply[1];
    EXPECT_EQ(entry[1], Variant(type));
    EXPECT_EQ(entry[2], Variant(sheet));
    // Element 5 of an entry is the step table, 13 rows by 3 columns.
    const Variant& steps = entry[5];
    EXPECT_EQ(steps.array().bounds(), (std::vector<VariantArray::Bound>{{0, 12}, {0, 2}}));
    EXPECT_EQ(steps.at(12, 0), Variant("品管主管"));
    EXPECT_EQ(steps.at(10, 2), Variant("系统管理员"));
    EXPECT_FALSE(steps.at(5, 1).toString().empty());
    EXPECT_EQ(reply[2].array().count(), 5);  // a voucher without history has no step table

    // The XML reply carries the voucher's attributes and a step line ending in the approval text,
    // and leaves out the voucher that has no history.
    const std::string xml = rdm->call("GetWebserviceKqData", {request, "TARN52"}).toString();
    EXPECT_NE(xml.find("wfFormType=\"" + type + "\" wfSheetNo=\"" + sheet + "\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("||核准</Form>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("S0009"), std::string::npos);
    // A request that is not a form set throws.
    EXPECT_THROW(rdm->call("GetKqData", {"not a request"}), DispatchError);
}

TEST_P(ServerObjectsTest, ReconnectsAfterTheDatabaseDroppedTheConnection)
{
    if (GetParam() != Backend::Postgres)
        GTEST_SKIP() << "only a server database drops connections";
    DispatchPtr rdm = connectedModule();
    const Variant count = rdm->call("RunFreeSQL", {"SELECT * FROM $$MOCTJ"});
    // Another thread has its own connection; it ends every other session, as a server restart would.
    std::thread([this] {
        db::Database admin(url, "DEMO");
        admin.rows("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE pid <> pg_backend_pid() "
                   "AND datname = current_database()");
    }).join();
    // Client statements and the server's own run on connections of their own; each reconnects.
    EXPECT_THROW(rdm->call("RunFreeSQL", {"SELECT * FROM $$MOCTJ"}), DispatchError);
    EXPECT_EQ(rdm->call("RunFreeSQL", {"SELECT * FROM $$MOCTJ"}), count);
    const Variant noLine = VarArrayOf({"XXXX", "1", "0001"});
    EXPECT_THROW(rdm->call("UpdatePrintCount", {noLine}), DispatchError);
    EXPECT_EQ(rdm->call("UpdatePrintCount", {noLine}), Variant(0));
}

// Each TEST_P runs once per backend, and backendParamName names the instances.
INSTANTIATE_TEST_SUITE_P(Backends, ServerObjectsTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         vyk::test::backendParamName);
