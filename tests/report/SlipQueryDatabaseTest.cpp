// The slip statements run against the demo company on SQLite and PostgreSQL, for the unrestricted
// user DS and the user U003, who may see suppliers S0001 and S0002 only (row and per-table
// permission). Expected rows are the returns that a plain query on MOCTJ finds with the same
// filter: the joins must neither lose nor repeat a return.
#include "ServerFixture.h"

#include "platform/DataPacket.h"
#include "report/Tarn52Query.h"

#include <algorithm>

using namespace vyk;
using vyk::report::TSlipSource;
using vyk::report::TTarn52Query;
using vyk::test::Backend;

namespace {

using Rows = std::vector<std::vector<Variant>>;

const char* const kRestrictedSuppliers = " AND TJ001 IN ('S0001','S0002')";

class SlipQueryDatabaseTest : public vyk::test::ServerObjectsTest {
protected:
    // The statement of one run as the option form completes it for the connected user.
    static std::string statement(const DispatchPtr& rdm, TSlipSource source, int mode, const Variant& values)
    {
        TTarn52Query q;
        q.DBType = rdm->get("SQLType").toInt();
        q.PowerData = rdm->get("PowerData");
        q.ContextId = "ctx1";
        q.OptionCount = 6;
        q.Source = source;
        std::string sql;
        q.BuildSQL(mode, values, sql);
        q.FinishSQL(sql);
        return mode == 0 ? q.ApplyTablePower(sql) : sql;
    }

    static Variant typeOnly(const std::string& type)
    {
        Variant v = VarArrayCreate({1, 6});
        v[1] = type.empty() ? std::string() : report::EqualsLiteral(type);
        for (int i = 2; i <= 6; ++i)
            v[i] = "";
        return v;
    }

    static Rows rows(const DispatchPtr& rdm, const std::string& sql)
    {
        return DataPacket::fromVariant(rdm->call("AS_GetRecords", {"Provider1", sql, Variant()})).rows;
    }

    // The return keys TJ001..TJ004 of rows (the first four columns), sorted.
    static Rows keys(Rows r)
    {
        for (auto& row : r)
            row.resize(4);
        std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) {
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                [](const Variant& x, const Variant& y) { return VarToStr(x) < VarToStr(y); });
        });
        return r;
    }

    Rows returnsWhere(const DispatchPtr& rdm, const std::string& condition)
    {
        return keys(rows(rdm, "SELECT TJ001,TJ002,TJ003,TJ004 FROM $$MOCTJ WHERE " + condition));
    }
};

TEST_P(SlipQueryDatabaseTest, EachSourceAndDialectReturnsTheReturnsTheUserMaySee)
{
    struct Case {
        const char* user;
        bool dialect1;
        TSlipSource source;
        const char* type;
        bool restricted;
    };
    // An empty type reads every return: the restricted user then loses suppliers S0003 and on.
    const Case cases[] = {
        {"DS", false, TSlipSource::Receipt, "", false},    {"U003", false, TSlipSource::Receipt, "", true},
        {"DS", false, TSlipSource::Receipt, "5902", false}, {"U003", false, TSlipSource::Receipt, "5902", true},
        {"DS", false, TSlipSource::Arrival, "", false},    {"U003", false, TSlipSource::Arrival, "", true},
        {"DS", true, TSlipSource::Receipt, "", false},     {"U003", true, TSlipSource::Receipt, "", true},
        {"DS", true, TSlipSource::Arrival, "5D01", false}, {"U003", true, TSlipSource::Arrival, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + (c.dialect1 ? " (+)" : " LEFT JOIN") +
                     (c.source == TSlipSource::Arrival ? " arrival " : " receipt ") + c.type);
        DispatchPtr rdm = connectedModule(c.user, c.dialect1);
        const Rows got = rows(rdm, statement(rdm, c.source, 0, typeOnly(c.type)));
        std::string filter = std::string("TJ002") + (*c.type ? "='" + std::string(c.type) + "'" : " IS NOT NULL");
        const Rows everyone = returnsWhere(rdm, filter);
        const Rows expected = c.restricted ? returnsWhere(rdm, filter + kRestrictedSuppliers) : everyone;
        ASSERT_FALSE(expected.empty());
        if (c.restricted && !*c.type) {
            EXPECT_LT(expected.size(), everyone.size());
        }
        EXPECT_EQ(keys(got), expected);
        if (c.source == TSlipSource::Arrival && !c.dialect1) {
            // The arrival variant reads the arrival lines and header of the arrival returns.
            for (const auto& r : got) {
                if (!VarToStr(r[1]).starts_with("5D"))
                    continue;
                EXPECT_FALSE(r[7].isNull());   // CD004
                EXPECT_FALSE(r[15].isNull());  // CC003
            }
        }
    }
}

TEST_P(SlipQueryDatabaseTest, RangeAndListConditionsRun)
{
    DispatchPtr rdm = connectedModule();
    const Rows first = rows(rdm, "SELECT TJ005 FROM $$MOCTJ ORDER BY TJ005");
    ASSERT_FALSE(first.empty());
    const std::string from = VarToStr(first[first.size() / 2][0]);
    Variant v = typeOnly("5901");
    v[1] = "";
    v[3] = VarArrayOf({"\x04", from, ""});
    v[4] = VarArrayOf({"\x05", VarArrayOf({"S0001"}), VarArrayOf({"S0003"})});
    const Rows got = rows(rdm, statement(rdm, TSlipSource::Receipt, 0, v));
    EXPECT_EQ(keys(got), returnsWhere(rdm, "TJ005 >= '" + from + "' AND TJ001 IN ('S0001','S0003')"));
}

TEST_P(SlipQueryDatabaseTest, HostKeysSelectTheLinesOfOneDocument)
{
    for (bool dialect1 : {false, true}) {
        SCOPED_TRACE(dialect1 ? "(+)" : "LEFT JOIN");
        DispatchPtr rdm = connectedModule("DS", dialect1);
        const Rows any = rows(rdm, "SELECT TJ002,TJ003,TJ004,TJ005 FROM $$MOCTJ WHERE TJ002='5901' ORDER BY TJ003");
        ASSERT_FALSE(any.empty());
        const std::string type = VarToStr(any[0][0]), number = VarToStr(any[0][1]), date = VarToStr(any[0][3]);
        // An empty line key: every line of the document returned on that date.
        const Rows got = rows(rdm, statement(rdm, TSlipSource::Receipt, 1, VarArrayOf({type, number, "", date})));
        EXPECT_EQ(keys(got),
                  returnsWhere(rdm, "TJ002='" + type + "' AND TJ003='" + number + "' AND TJ005='" + date + "'"));
    }
}

TEST_P(SlipQueryDatabaseTest, HostileValuesStayValues)
{
    DispatchPtr rdm = connectedModule();
    const std::string count = "SELECT COUNT(*) AS N FROM $$MOCTJ";
    const Variant before = rows(rdm, count)[0][0];
    for (const char* hostile : {"O'Brien", "'; DELETE FROM $$MOCTJ --", "x') OR ('1'='1"}) {
        SCOPED_TRACE(hostile);
        EXPECT_TRUE(rows(rdm, statement(rdm, TSlipSource::Receipt, 0, typeOnly(hostile))).empty());
        EXPECT_TRUE(rows(rdm, statement(rdm, TSlipSource::Receipt, 1, VarArrayOf({"5901", hostile, "", ""}))).empty());
    }
    EXPECT_EQ(rows(rdm, count)[0][0], before);
}

INSTANTIATE_TEST_SUITE_P(Databases, SlipQueryDatabaseTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         vyk::test::backendParamName);

}  // namespace
