/*
 * Exercises the host services object and the counter, validator and pick-list objects it hands out
 * through its Com_ properties, on each backend of the fixture. Two helpers shape the calls:
 * validate passes five arguments with the result slot last and reads that slot back, and
 * pickRequest builds the fixed-length request the pick-list call takes. The tests cover system
 * settings and message lookup, the element positions of validator rows, every catalogue lookup,
 * stored condition sets, and the refusal of unknown company ids without leaving files or
 * connections behind.
 */
#include "ServerFixture.h"

#include "db/Catalogue.h"
#include "db/Database.h"

#include <QDir>

#include <cmath>

using namespace vyk;
using vyk::test::Backend;
using vyk::test::ServerObjectsTest;

namespace {

// The validator's call: Table, Kind, ContextId, Params, Result (by reference).
bool validate(const DispatchPtr& validator, const char* method, const char* table, const char* kind,
              const Variant& params, Variant& result)
{
    // The fifth slot starts empty and is the one the validator fills; args is passed to callRef,
    // and args[4] is read back after the call as the result.
    std::vector<Variant> args{table, kind, "ctx1", params, Variant()};
    // The boolean return says whether a row was found; a miss with an empty result is checked in
    // the validator test.
    const bool found = validator->callRef(method, args).toBool();
    result = args[4];
    return found;
}

// The 19-element pick request of the option form.
Variant pickRequest(const char* source, const char* kind, const Variant& filter, const Variant& company = "DEMO")
{
    // Only the source, kind, filter and company vary; every other element is the same fixed value
    // for each request in these tests, and "ctx1" matches the context id validate sends.
    return VarArrayOf({source, kind, filter, true, "", company, "ctx1", 0, 1, false, 1, "", "", "", "", true, true,
                       Variant(), "DS"});
}

}  // namespace

TEST_P(ServerObjectsTest, HostServicesAnswerSystemInformationAndMessages)
{
    DispatchPtr host = CreateOleObject("VykHost.Services");
    // Only the kinds of VersionType and ProductID are checked, not their values.
    EXPECT_EQ(host->get("VersionType").kind(), VarKind::Integer);
    EXPECT_EQ(host->get("ProductID").kind(), VarKind::Integer);
    DispatchPtr counter = host->get("Com_Counter").toDispatch();
    // GetSysInfo returns a two-dimensional array whose first dimension has two entries, name and
    // value, and whose second runs over the settings, so at(0, i) is the name and at(1, i) the
    // value of setting i.
    const Variant info = counter->call("GetSysInfo", {"DEMO"});
    ASSERT_EQ(info.array().dimCount(), 2);
    EXPECT_EQ(info.array().count(1), 2);
    std::map<std::string, std::string> values;
    for (int i = 0; i < info.array().count(2); ++i)
        values[info.at(0, i).toString()] = info.at(1, i).toString();
    EXPECT_EQ(values["Sys001"], "1");
    EXPECT_EQ(values["Sys002"], "/");
    EXPECT_EQ(values["VYK002"], "华东精密机械股份有限公司");
    // GetCounter dispatches on its service name; GETSYSINFO takes an array of setting names and an
    // environment array starting with the company.
    EXPECT_EQ(counter->call("GetCounter", {"GETSYSINFO", VarArrayOf({"Sys060"}), VarArrayOf({"DEMO", "c"})}),
              Variant("Y"));
    // An unknown service and an unknown company both throw instead of returning an empty value.
    EXPECT_THROW(counter->call("GetCounter", {"NOSERVICE", Variant(), Variant()}), DispatchError);
    EXPECT_THROW(counter->call("GetSysInfo", {"NOPE"}), DispatchError);

    // The third argument is the client's UI code page: 437 asks for the English template.
    db::Database(url, "DEMO").exec("INSERT INTO $$ADMMG (MG001, MG002, MG003, MG004) VALUES ('W', '900001', '只有中文', '')");
    // The inserted 900001 message has only Chinese text and an empty MG004, so under code page 437
    // the Chinese text comes back. An unknown number gives an empty string with or without a code
    // page.
    const struct {
        std::vector<Variant> args;
        const char* text;
    } messages[] = {
        {{"W", "000006"}, "没有符合条件的资料！"},
        {{"W", "000006", "936"}, "没有符合条件的资料！"},
        {{"W", "000006", "437"}, "No data match the conditions!"},
        {{"W", "900001", "437"}, "只有中文"},
        {{"W", "999999"}, ""},
        {{"W", "999999", "437"}, ""},
    };
    for (const auto& m : messages) {
        SCOPED_TRACE(Variant(VarArrayOf(m.args)).debugString());
        EXPECT_EQ(host->call("GetMessage", m.args), Variant(m.text));
    }
    // For this file list GetFileList is expected to answer with an empty string.
    EXPECT_EQ(host->call("GetFileList", {VarArrayOf({"tarn52s.so"})}), Variant(""));
    // A company id shaped like a path is refused when set as the host's DatabaseId.
    EXPECT_THROW(host->put("DatabaseId", "../x"), DispatchError);
}

TEST_P(ServerObjectsTest, ValidatorRowsHaveTheElementPositionsCallersRead)
{
    DispatchPtr validator = CreateOleObject("VykHost.Services")->get("Com_Validator").toDispatch();
    // ProductID and BaseLimited are set on the validator before any CheckValue call.
    validator->put("ProductID", 1);
    validator->put("BaseLimited", "");
    struct Case {
        const char* table;
        const char* kind;
        Variant params;
        int index;
        Variant expected;
    };
    // Each case names a table and kind, the parameters the lookup binds, and one element of the
    // returned row with its expected value. The ADMMB pair reads two positions of one row, and the
    // lower-case cmsmq case expects table names to match whatever their case.
    const Case cases[] = {
        {"CMSML", "01", VarArrayOf({"DEMO"}), 1, "华东精密机械股份有限公司"},
        {"ADMMB", "01", VarArrayOf({"TARN52"}), 0, "委外验退件退回单"},
        {"ADMMB", "01", VarArrayOf({"TARN52"}), 7, "Outsourced Inspection Return Slip"},
        {"CMSMT", "01", VarArrayOf({"TARN52"}), 6, "S01"},
        {"CMSMT", "01", VarArrayOf({"TARN52"}), 12, "<New>"},
        {"CMSMQ", "22", VarArrayOf({"D201", "59", "D2", "D3"}), 1, "D2"},
        {"CMSMQ", "38", VarArrayOf({"5901", "59"}), 11, "委外验退件退回单"},
        {"CMSMQ", "08", VarArrayOf({"5D01"}), 0, "委外到货单"},
        {"CMSMS", "01", VarArrayOf({"2", "S01"}), 1, "核准："},
        {"PURMA", "01", VarArrayOf({"S0002"}), 3, "0512-57792002"},
        {"cmsmq", "22", VarArrayOf({"5D01", "5D", "5D", "5D"}), 0, "委外到货单"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "/" + c.kind + " [" + std::to_string(c.index) + "]");
        Variant row;
        ASSERT_TRUE(validate(validator, "CheckValue", c.table, c.kind, c.params, row));
        EXPECT_EQ(row[c.index], c.expected);
    }
    // result starts non-empty so the following check shows a miss clears it instead of leaving the
    // old value.
    Variant result = "stale";
    EXPECT_FALSE(validate(validator, "CheckValue", "CMSMQ", "22", VarArrayOf({"5D01", "59", "D2", "D3"}), result));
    EXPECT_TRUE(result.isEmpty());
    // Too few parameters for CMSMQ/22 and an unknown table both throw rather than return false.
    EXPECT_THROW(validate(validator, "CheckValue", "CMSMQ", "22", VarArrayOf({"5901"}), result), DispatchError);
    EXPECT_THROW(validate(validator, "CheckValue", "NOPE", "01", VarArrayOf({"x"}), result), DispatchError);
}

TEST_P(ServerObjectsTest, EveryCatalogueLookupRunsAndPickListsOfferRows)
{
    DispatchPtr host = CreateOleObject("VykHost.Services");
    DispatchPtr validator = host->get("Com_Validator").toDispatch();
    DispatchPtr f2 = host->get("Com_F2Window").toDispatch();
    // Each catalogue entry is called with as many "x" values as its check and pick statements have
    // placeholders, so every statement is bound in full and run; only the absence of an exception
    // is checked here.
    for (const db::LookupEntry& e : db::lookupCatalogue()) {
        SCOPED_TRACE(e.source + "/" + e.kind);
        std::vector<Variant> checkParams(static_cast<std::size_t>(db::placeholderCount(e.checkSql)), Variant("x"));
        Variant rows;
        EXPECT_NO_THROW(validate(validator, "QueryData", e.source.c_str(), e.kind.c_str(), VarArrayOf(checkParams), rows));
        std::vector<Variant> filter(static_cast<std::size_t>(db::placeholderCount(e.pickStatement())), Variant("x"));
        EXPECT_NO_THROW(f2->call("F2GetData", {pickRequest(e.source.c_str(), e.kind.c_str(), VarArrayOf(filter))}));
    }

    // Kind 20 filtered by these three values offers four rows; each row is an array whose element
    // 0 is the code and element 1 the name.
    const Variant kinds = f2->call("F2GetData", {pickRequest("CMSMQ", "20", VarArrayOf({"59", "D2", "D3"}))});
    ASSERT_EQ(kinds.array().count(), 4);
    EXPECT_EQ(kinds[0][0], Variant("5901"));
    EXPECT_EQ(kinds[0][1], Variant("委外进货单"));
    const Variant suppliers = f2->call("F2GetData", {pickRequest("PURMA", "01", Variant())});
    // With an empty filter PURMA/01 is expected to list eight suppliers.
    EXPECT_EQ(suppliers.array().count(), 8);
    const Variant notes = f2->call("F2GetData", {pickRequest("CMSMS", "01", VarArrayOf({"1"}))});
    EXPECT_EQ(notes[0][2], Variant("1. 验退物料请于三日内补货。"));

    // Pick lists of receipt and arrival numbers for a document type.
    Variant all;
    ASSERT_TRUE(validate(validator, "QueryData", "CMSMQ", "20", VarArrayOf({"59", "D2", "D3"}), all));
    EXPECT_EQ(all.array().count(), 4);
    const Variant receipts = f2->call("F2GetData", {pickRequest("MOCTH", "61", VarArrayOf({"5901"}))});
    ASSERT_TRUE(receipts.isArray());
    // toString().size() counts bytes, so the first receipt number is expected to be eleven bytes
    // long.
    EXPECT_EQ(receipts[0][0].toString().size(), 11u);
    const Variant arrivals = f2->call("F2GetData", {pickRequest("C", "59", VarArrayOf({"5D02"}))});
    ASSERT_TRUE(arrivals.isArray());
    // A type with no arrivals yields an empty Variant, not an empty array.
    EXPECT_TRUE(f2->call("F2GetData", {pickRequest("C", "59", VarArrayOf({"0000"}))}).isEmpty());
    // With the first flag false, ShowInputDay returns the date it was given.
    EXPECT_EQ(f2->call("ShowInputDay", {VarArrayOf({false, "20260105", "ctx1"})}), Variant("20260105"));

    // The phrases a user may pick: the shared ones and the user's own, in list order.
    const Variant own = f2->call("Phrases", {"DS"});
    ASSERT_EQ(own.array().count(), 6);
    EXPECT_EQ(own[0], Variant("品质不良，退回重工"));
    EXPECT_EQ(own[4], Variant("急件，请优先处理"));
    // A second user gets four phrases against six for DS, so the list depends on the user passed.
    EXPECT_EQ(f2->call("Phrases", {"U002"}).array().count(), 4);
}

TEST_P(ServerObjectsTest, CounterKeepsUserDefinedConditionSets)
{
    DispatchPtr counter = CreateOleObject("VykHost.Services")->get("Com_Counter").toDispatch();
    // Every GetCounter call in this test passes the same environment of company and context id.
    const Variant env = VarArrayOf({"DEMO", "ctx1"});
    auto call = [&](const char* service, const Variant& params) { return counter->call("GetCounter", {service, params, env}); };
    const Variant suppliers = VarArrayOf({VarArrayOf({"S0001", "恒達電鍍"}), VarArrayOf({"S0002", "金鑫熱處理"})});
    // Each row holds a control name, its value, a kind and an empty last element. A discrete value
    // may itself be an array, as the supplier list is, and must come back equal.
    const Variant rows = VarArrayOf({VarArrayOf({"edtTJ002", "5901", "", ""}),
                                     VarArrayOf({"splTJ001", suppliers, "sp_Discrete", ""}),
                                     VarArrayOf({"splTJ005", "20260101~20260131", "sp_Range", ""})});
    // Success is an empty string. Three sets are stored: U001's private A01, U002's shared B01 and
    // U002's private B02.
    EXPECT_EQ(call("InsertUserDEFOption", VarArrayOf({"DEMO", "U001", "A01", "本月", "TARN52", rows, "N"})), Variant(""));
    EXPECT_EQ(call("InsertUserDEFOption", VarArrayOf({"DEMO", "U002", "B01", "共用", "TARN52", rows, "Y"})), Variant(""));
    EXPECT_EQ(call("InsertUserDEFOption", VarArrayOf({"DEMO", "U002", "B02", "私有", "TARN52", rows, "N"})), Variant(""));
    // An empty set id is refused with a non-empty message instead of a throw.
    EXPECT_FALSE(call("InsertUserDEFOption", VarArrayOf({"DEMO", "U001", "", "x", "TARN52", rows, "N"})).toString().empty());

    // Mode "1" lists sets. Element 0 is the count and each following element holds id, name,
    // shared flag and owner.
    const Variant list = call("GetUserDEFOption", VarArrayOf({"1", "DEMO", "U001", "TARN52"}));
    ASSERT_EQ(list[0], Variant(2));  // own and shared, not another user's private set
    EXPECT_EQ(list[1], VarArrayOf({"A01", "本月", "N", "U001"}));
    EXPECT_EQ(list[2], VarArrayOf({"B01", "共用", "Y", "U002"}));

    // Mode "2" opens one set. Element 0 is the row count and the rows follow from index 1 in the
    // order they were inserted.
    const Variant opened = call("GetUserDEFOption", VarArrayOf({"2", "DEMO", "U001", "TARN52", "B01"}));
    ASSERT_EQ(opened[0], Variant(3));
    EXPECT_EQ(opened[1][1], Variant("5901"));
    EXPECT_EQ(opened[2][1], suppliers);
    EXPECT_EQ(opened[3][2], Variant("sp_Range"));

    EXPECT_EQ(call("DelUserDEFOption", VarArrayOf({"DEMO", "U002", "B01", "TARN52"})), Variant(""));
    // Deleting the same set again returns a message, and opening it afterwards gives a count of 0.
    EXPECT_FALSE(call("DelUserDEFOption", VarArrayOf({"DEMO", "U002", "B01", "TARN52"})).toString().empty());
    EXPECT_EQ(call("GetUserDEFOption", VarArrayOf({"2", "DEMO", "U001", "TARN52", "B01"}))[0], Variant(0));
}

// Unknown company ids once created a database file each and kept a connection open, until the
// server ran out of file handles; numbers and booleans became ids ("True.db", "nan.db").
TEST_P(ServerObjectsTest, UnknownCompaniesOpenNothing)
{
    // On SQLite the part of url after its seven-character "sqlite:" prefix is opened as a
    // directory and its file names are compared. On PostgreSQL the client sessions on the current
    // database are counted.
    auto footprint = [this] {
        if (GetParam() == Backend::Sqlite)
            return QDir(QString::fromStdString(url.substr(7))).entryList(QDir::Files).join(' ').toStdString();
        return db::Database(url, "DEMO")
            .rows("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                  "AND backend_type = 'client backend'")[0][0]
            .toString();
    };
    DispatchPtr host = CreateOleObject("VykHost.Services");
    DispatchPtr counter = host->get("Com_Counter").toDispatch();
    DispatchPtr f2 = host->get("Com_F2Window").toDispatch();
    const std::string before = footprint();
    // Besides bad strings, a boolean, NaN and an integer are sent, and each must be refused by
    // every call that takes a company.
    for (const Variant& id : {Variant("NOPE"), Variant("../x"), Variant(true), Variant(std::nan("")), Variant(5)}) {
        SCOPED_TRACE(id.debugString());
        EXPECT_THROW(counter->call("GetSysInfo", {id}), DispatchError);
        EXPECT_THROW(counter->call("GetCounter", {"GETSYSINFO", VarArrayOf({"Sys001"}), VarArrayOf({id, "c"})}),
                     DispatchError);
        EXPECT_THROW(f2->call("F2GetData", {pickRequest("PURMA", "01", Variant(), id)}), DispatchError);
        EXPECT_THROW(CreateOleObject("TARN52S.TARN52RDM")->call("Connect", {VarArrayOf({"TARN52", "DS", id})}),
                     DispatchError);
        EXPECT_THROW(host->put("DatabaseId", id), DispatchError);
    }
    EXPECT_EQ(footprint(), before);
    // The host's own company still answers when a call names none.
    EXPECT_TRUE(counter->call("GetSysInfo", {""}).isArray());
}
