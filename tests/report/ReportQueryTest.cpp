// The statement pieces, the data-permission condition and the per-table permissions.
#include "report/ReportQuery.h"

#include <gtest/gtest.h>

using namespace vyk;
using vyk::report::TReportQuery;

namespace {

// The shape of the server's PowerData: [row condition, letters, -, -, per-table flag, [count, entries]].
Variant powerData(const std::string& rowCondition, const std::string& perTable, const std::string& tableEntry)
{
    return VarArrayOf({rowCondition, "U003,N,N,YNNYYYYY,,", "", "", perTable,
                       tableEntry.empty() ? VarArrayOf({0}) : VarArrayOf({1, tableEntry})});
}

}  // namespace

// Each case reaches its setter, and the member that setter writes, through pointers to members, so
// one loop covers every piece. A keyword already typed is kept as typed, and leading blanks are
// dropped. Bare text gets the keyword, with a leading blank for every piece but Select. A keyword
// counts only when a blank follows it, so 'WHEREVER=1' is bare. A join never gets a keyword. Blank
// text gives an empty piece, and every other result ends with one blank.
TEST(ReportQueryPieces, SettersAddTheMissingKeywordAndEndWithOneBlank)
{
    struct Case {
        const char* name;
        void (TReportQuery::*set)(std::string_view);
        std::string TReportQuery::*piece;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"where with keyword", &TReportQuery::SetWhere, &TReportQuery::WhereText, "  WHERE a=1  ", "WHERE a=1 "},
        {"bare where", &TReportQuery::SetWhere, &TReportQuery::WhereText, " a=1 ", " Where a=1 "},
        {"keyword needs its blank", &TReportQuery::SetWhere, &TReportQuery::WhereText, "WHEREVER=1", " Where WHEREVER=1 "},
        {"lower-case keyword kept", &TReportQuery::SetSelect, &TReportQuery::SelectText, "select x", "select x "},
        {"bare select", &TReportQuery::SetSelect, &TReportQuery::SelectText, "x, y", "Select x, y "},
        {"bare from", &TReportQuery::SetFrom, &TReportQuery::FromText, "$$MOCTJ", " From $$MOCTJ "},
        {"from with keyword", &TReportQuery::SetFrom, &TReportQuery::FromText, " FROM $$MOCTJ AS MOCTJ", "FROM $$MOCTJ AS MOCTJ "},
        {"bare group by", &TReportQuery::SetGroupBy, &TReportQuery::GroupByText, "TJ001", " Group By TJ001 "},
        {"bare order by", &TReportQuery::SetOrderBy, &TReportQuery::OrderByText, "TJ001", " Order by TJ001 "},
        {"order by with keyword", &TReportQuery::SetOrderBy, &TReportQuery::OrderByText, " ORDER BY TJ001,TJ005", "ORDER BY TJ001,TJ005 "},
        {"join has no keyword", &TReportQuery::SetJoin, &TReportQuery::JoinText, " LEFT JOIN $$PURMA ", "LEFT JOIN $$PURMA "},
        {"blank text clears", &TReportQuery::SetOrderBy, &TReportQuery::OrderByText, " \t ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TReportQuery q;
        // Filling the piece first shows that the setter replaces the earlier text instead of
        // adding to it, and that blank text clears it.
        q.*c.piece = "earlier";
        (q.*c.set)(c.text);
        EXPECT_EQ(q.*c.piece, c.expected);
    }
}

// A non-empty where gets ' and (' field condition ')' appended, and an empty one becomes just the
// bracketed pair. With ' WHERE 1=1 ', its own trailing blank plus the added one give the double
// blank. The piece receives the bracketed pair too. An empty field or an empty condition leaves
// both strings unchanged.
TEST(ReportQueryPieces, AddConditionJoinsWithAndOnlyWhenFieldAndConditionAreSet)
{
    struct Case {
        const char* where, *field, *cond, *expectedWhere, *expectedPiece;
    };
    const Case cases[] = {
        {"", "TJ002", "='5901'", "(TJ002='5901')", "(TJ002='5901')"},
        {" WHERE 1=1 ", "TJ002", "='5901'", " WHERE 1=1  and (TJ002='5901')", "(TJ002='5901')"},
        {"W", "", "='5901'", "W", "untouched"},
        {"W", "TJ002", "", "W", "untouched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + c.cond);
        std::string where = c.where, piece = "untouched";
        report::AddCondition(where, c.field, piece, c.cond);
        EXPECT_EQ(where, c.expectedWhere);
        EXPECT_EQ(piece, c.expectedPiece);
    }
}

// The value is wrapped in single quotes after '=' and each embedded quote is doubled, so text
// carrying quotes, a semicolon or a comment marker stays one literal.
TEST(ReportQueryPieces, EqualsLiteralDoublesQuotes)
{
    EXPECT_EQ(report::EqualsLiteral("5901"), "='5901'");
    EXPECT_EQ(report::EqualsLiteral("O'Brien"), "='O''Brien'");
    EXPECT_EQ(report::EqualsLiteral("'; DELETE FROM $$MOCTJ --"), "='''; DELETE FROM $$MOCTJ --'");
}

// Without a main table, the text is only set as SetWhere does. With one, an existing condition is
// bracketed after its keyword and the row condition joins it as ' and (p)'. A row condition alone
// becomes the whole condition, and with neither the piece is empty.
TEST(ReportQueryPermissions, DataPowerBracketsTheConditionAndAddsTheRowCondition)
{
    struct Case {
        const char* name, *mainTable, *where, *rowCondition, *expected;
    };
    const Case cases[] = {
        {"no main table", "", " WHERE c ", "p", "WHERE c "},
        {"both", "MOCTJ", "WHERE c", "p", "WHERE (c) and (p) "},
        {"permission only", "MOCTJ", "", "p", "Where p "},
        {"condition only", "MOCTJ", " WHERE 1=1  and (X) ", "", "WHERE (1=1  and (X)) "},
        {"bare condition", "MOCTJ", "c", "", " Where (c) "},
        {"keyword later in the text", "MOCTJ", "x WHERE c", "p", " Where x WHERE (c) and (p) "},
        {"neither", "MOCTJ", "  ", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TReportQuery q;
        q.MainTable = c.mainTable;
        // Flag 'N' and no table entries, so only the row condition can change the result.
        q.PowerData = powerData(c.rowCondition, "N", "");
        q.ApplyDataPower(c.where);
        EXPECT_EQ(q.WhereText, c.expected);
    }
}

// The send filter is added to the condition before the data power brackets it. For example, 'WHERE
// 1=1' becomes 'WHERE 1=1 ', then 'WHERE 1=1  and (TJ009<>0) ', then 'WHERE (1=1  and (TJ009<>0))
// and (p) '. SendType 0, an empty field or an empty value leave the filter out.
TEST(ReportQueryPermissions, FinishAddsTheSendFilterOnlyWhenSendingWithFieldAndValue)
{
    struct Case {
        int sendType;
        const char* field;
        const char* conditionValue;
        const char* expected;
    };
    const Case cases[] = {
        {0, "TJ009", "<>0", "WHERE (1=1) and (p) "},
        {1, "TJ009", "<>0", "WHERE (1=1  and (TJ009<>0)) and (p) "},
        {2, "TJ009", "=0", "WHERE (1=1  and (TJ009=0)) and (p) "},
        {1, "", "<>0", "WHERE (1=1) and (p) "},
        {1, "TJ009", "", "WHERE (1=1) and (p) "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sendType) + c.field + c.conditionValue);
        TReportQuery q;
        q.MainTable = "MOCTJ";
        q.PowerData = powerData("p", "N", "");
        q.SendType = c.sendType;
        q.SendCondField = c.field;
        q.SendCondValue = c.conditionValue;
        q.SetWhere("WHERE 1=1");
        std::string sql;
        q.FinishSQL(sql);
        EXPECT_EQ(q.WhereText, c.expected);
    }
}

// With OptionCount 6 and seven values, mode 0 takes the value just before the last one, the print
// date, as SendCondValue. A later mode 1 build on the same object resets it to empty.
TEST(ReportQueryPermissions, SendConditionComesFromTheElementBeforeThePrintDateInModeZeroOnly)
{
    TReportQuery q;
    q.OptionCount = 6;
    const Variant values = VarArrayOf({"", "='5901'", "", "", "", "<>0", "20260101"});
    std::string sql;
    q.BuildSQL(0, values, sql);
    EXPECT_EQ(q.SendCondValue, "<>0");
    q.BuildSQL(1, values, sql);
    EXPECT_EQ(q.SendCondValue, "");
}

// With flag 'Y', an entry is a table name followed by its condition. After each FROM list naming
// that table, the condition goes into a WHERE, moved to the alias in use ('P.MA001' for '$$PURMA
// AS P') and widened with 'or ... is null'. An existing WHERE follows with ' AND ', before any
// ORDER BY, and nested selects get the same treatment. A table without an entry only has its
// spacing changed, and flag 'N' changes nothing.
TEST(ReportQueryPermissions, TablePowerGoesAfterEveryFromList)
{
    const std::string purma = "PURMA PURMA.MA001 IN ('S0001','S0002')";
    const std::string purmaCondition = "( ( PURMA.MA001 IN ('S0001','S0002') )  or (PURMA.MA001 is null))";
    struct Case {
        const char* name;
        const char* perTable;
        std::string sql, expected;
    };
    const Case cases[] = {
        {"flag not Y", "N", "SELECT A FROM $$PURMA PURMA WHERE MA001='S0003'", "SELECT A FROM $$PURMA PURMA WHERE MA001='S0003'"},
        {"ORDER BY and no WHERE", "Y", "SELECT A FROM $$PURMA PURMA ORDER BY MA001",
         "SELECT A FROM $$PURMA PURMA  WHERE " + purmaCondition + " ORDER BY MA001"},
        {"own WHERE follows", "Y", "SELECT A FROM $$PURMA PURMA WHERE MA001='S0003' ORDER BY MA001",
         "SELECT A FROM  $$PURMA PURMA  WHERE " + purmaCondition + " AND   MA001='S0003' ORDER BY MA001"},
        {"no WHERE, no ORDER", "Y", "SELECT A FROM $$PURMA AS P", "SELECT A FROM  $$PURMA AS P WHERE ( ( P.MA001 IN ('S0001','S0002') )  or (P.MA001 is null))"},
        {"table without permission", "Y", "SELECT A FROM $$MOCTJ MOCTJ WHERE TJ001='S0003'",
         "SELECT A FROM  $$MOCTJ MOCTJ  WHERE   TJ001='S0003'"},
        {"nested select in the WHERE", "Y",
         "SELECT A FROM $$MOCTJ M WHERE TJ001 IN (SELECT MA001 FROM $$PURMA PURMA WHERE MA002<>'')",
         "SELECT A FROM  $$MOCTJ M  WHERE  TJ001 IN (SELECT MA001 FROM  $$PURMA PURMA  WHERE " + purmaCondition +
             " AND   MA002<>'')"},
        {"nested select in the FROM list", "Y",
         "SELECT A FROM (SELECT MA001 FROM $$PURMA PURMA WHERE MA002<>'') X WHERE A=1",
         "SELECT A FROM (SELECT MA001 FROM  $$PURMA PURMA  WHERE " + purmaCondition + " AND   MA002<>'') X WHERE A=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TReportQuery q;
        // The row condition is empty, so only the table power acts.
        q.PowerData = powerData("", c.perTable, purma);
        EXPECT_EQ(q.ApplyTablePower(c.sql), c.expected);
    }
}

// With the flag but no table entries, only the spacing around the FROM list and the WHERE changes;
// no condition is added.
TEST(ReportQueryPermissions, TablePowerWithoutItsDataLeavesTheStatement)
{
    TReportQuery q;
    const std::string sql = "SELECT A FROM $$PURMA PURMA WHERE MA001='S1'";
    EXPECT_EQ(q.ApplyTablePower(sql), sql);  // no PowerData at all
    q.PowerData = VarArrayOf({"", "", "", "", "Y"});  // flag without the table data
    EXPECT_EQ(q.ApplyTablePower(sql), "SELECT A FROM  $$PURMA PURMA  WHERE   MA001='S1'");
}
