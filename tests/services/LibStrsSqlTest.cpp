/*
 * Checks the SQL text builders of LibStrs. SPSQLStr turns a filter value into a condition on one
 * column and returns it, while also adding it to the caller's where text: it starts that text with
 * "Where " when it is empty and joins later conditions with " and ". An empty condition leaves the
 * where text as it was. MakeBasePower reads a permission array whose first element is an entry
 * count and whose entries are a table name followed by a condition. For each listed table found in
 * the statement, it emits that condition rewritten to the alias the occurrence uses.
 */
#include "services/LibStrs.h"

#include <gtest/gtest.h>

#include <string>

namespace vyk {
namespace {

// As an array's first element, these one-character strings mark the rest of the array as a range
// or as a list; an unmarked array reads as a range.
const Variant kRange = Variant(std::string("\x04"));
const Variant kList = Variant(std::string("\x05"));

// Equal ends collapse to =. An empty begin gives <= plus OR IS NULL, so rows with no value pass,
// while a begin alone gives >= with no null test. Kinds 2 and 3 trim numbers and write them bare,
// a list of pairs uses the first item of each pair and drops blank items, a range holding one
// value reads as a begin only, and kind 4 gives nothing.
TEST(SPSQLStr, FragmentsByShapeAndKind) {
    const struct {
        const char* name;
        Variant value;
        int kind;
        const char* fragment;
    } cases[] = {
        {"plain range", VarArrayOf({"A01", "A09"}), 1, " (TJ001 Between 'A01' and 'A09') "},
        {"marked range", VarArrayOf({kRange, "A01", "A09"}), 1,
         " (TJ001 Between 'A01' and 'A09') "},
        {"equal ends", VarArrayOf({kRange, "A01", "A01"}), 1, " (TJ001='A01') "},
        {"begin only", Variant("A01"), 1, " (TJ001>= 'A01')"},
        {"end only", VarArrayOf({kRange, "", "x"}), 1, " (TJ001<= 'x' OR TJ001 IS NULL )"},
        {"kind 1 keeps blanks", VarArrayOf({" a", ""}), 1, " (TJ001>= ' a')"},
        {"numbers bare", VarArrayOf({kRange, " 10 ", "20"}), 2, " (TJ001 Between 10 and 20) "},
        {"number begin only", Variant(5), 3, " (TJ001>=5)"},
        {"number end only", VarArrayOf({"", "2.5"}), 2, " (TJ001<=2.5 OR TJ001 IS NULL )"},
        {"list", VarArrayOf({kList, "A01", "A02"}), 1, "(TJ001 IN ('A01', 'A02'))"},
        {"list of pairs, blanks dropped",
         VarArrayOf({kList, VarArrayOf({"A01", "Text"}), Variant(), "", "A03"}), 2,
         "(TJ001 IN ('A01', 'A03'))"},
        {"empty list", VarArrayOf({kList}), 1, ""},
        {"nothing", Variant(), 1, ""},
        {"null", Variant::null(), 1, ""},
        {"blank numbers", VarArrayOf({"  ", " "}), 2, ""},
        {"short array", VarArrayOf({kRange, "A01"}), 1, " (TJ001>= 'A01')"},
        {"unknown kind", Variant("A01"), 4, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string where;
        EXPECT_EQ(SPSQLStr(where, "TJ001", c.value, c.kind), c.fragment);
        // The where text becomes "Where " plus the fragment exactly when the fragment is not
        // empty.
        EXPECT_EQ(where, *c.fragment ? std::string("Where ") + c.fragment : std::string());
    }
}

TEST(SPSQLStr, ArraysFromIndexOneReadTheSame) {
    // Bounds 1 to 3: the reading starts at the lower bound, not at 0. The quote in B'1 is doubled
    // in the list.
    Variant range = VarArrayCreate({1, 3});
    range[1] = kRange;
    range[2] = "A01";
    range[3] = "A09";
    Variant list = VarArrayCreate({1, 2});
    list[1] = kList;
    list[2] = "B'1";
    std::string where;
    EXPECT_EQ(SPSQLStr(where, "TJ001", range, 1), " (TJ001 Between 'A01' and 'A09') ");
    EXPECT_EQ(SPSQLStr(where, "TJ002", list, 1), "(TJ002 IN ('B''1'))");
}

TEST(SPSQLStr, AppendsToAnExistingWhereWithAnd) {
    std::string where;
    SPSQLStr(where, "TJ001", VarArrayOf({"A01", "A09"}), 1);
    EXPECT_EQ(where, "Where  (TJ001 Between 'A01' and 'A09') ");
    SPSQLStr(where, "TJ003", Variant("20240101"), 1);
    EXPECT_EQ(where, "Where  (TJ001 Between 'A01' and 'A09')  and  (TJ003>= '20240101')");
    // An empty value adds nothing, not even " and ".
    SPSQLStr(where, "TJ004", Variant(), 1);
    EXPECT_EQ(where, "Where  (TJ001 Between 'A01' and 'A09')  and  (TJ003>= '20240101')");
}

// Values come from what the user typed; none may end up in the statement as SQL.
TEST(SPSQLStr, ValuesNeverReachTheStatementUnquoted) {
    // The number kinds write a value bare only when it is a decimal number, with a sign and an
    // exponent allowed. Anything else, hex included, is quoted with its quotes doubled, even
    // inside a Between.
    const struct {
        const char* name;
        Variant value;
        int kind;
        const char* fragment;
    } cases[] = {
        {"quote in kind 1", Variant("O'Brien"), 1, " (F>= 'O''Brien')"},
        {"quote in a list", VarArrayOf({kList, "a'b", "c"}), 1, "(F IN ('a''b', 'c'))"},
        {"text in a number kind", Variant("1 OR 1=1"), 2, " (F>='1 OR 1=1')"},
        {"quote in a number kind", VarArrayOf({"1", "2'; DROP TABLE X;--"}), 3,
         " (F Between 1 and '2''; DROP TABLE X;--') "},
        {"hex is no number", Variant("0x1F"), 2, " (F>='0x1F')"},
        {"exponent number", Variant("1e3"), 2, " (F>=1e3)"},
        {"signed number", Variant("-4.5"), 2, " (F>=-4.5)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string where;
        EXPECT_EQ(SPSQLStr(where, "F", c.value, c.kind), c.fragment);
    }
}

// Puts the entry count in front, the layout MakeBasePower expects.
Variant powers(std::initializer_list<Variant> entries) {
    std::vector<Variant> items{Variant(static_cast<int>(entries.size()))};
    items.insert(items.end(), entries);
    return VarArrayOf(std::move(items));
}

// The alias is the word after AS, or else the bare word after the table, or else the table's own
// name; it is upper-cased, so tj becomes TJ. The excluded text is a semicolon list matched without
// case, and a table name must match whole. The conditions follow the order of the permission
// entries, not the order of the statement, and a table may be written as database..TABLE instead
// of $$TABLE.
TEST(MakeBasePower, ConditionPerTableOccurrenceWithItsAlias) {
    const Variant p = powers({"PURMA PURMA.MA001='S01'", "MOCTJ MOCTJ.TJ005 IN ('01')"});
    const struct {
        const char* name;
        const char* sql;
        const char* excluded;
        const char* expected;
    } cases[] = {
        {"table used under its own name",
         "SELECT * FROM $$MOCTJ MOCTJ WHERE 1=1", "",
         "( ( MOCTJ.TJ005 IN ('01') )  or (MOCTJ.TJ001 is null))"},
        {"alias after AS",
         "SELECT * FROM $$PURMA AS P WHERE 1=1", "",
         "( ( P.MA001='S01' )  or (P.MA001 is null))"},
        {"bare alias before a join, upper-cased",
         "SELECT * FROM $$MOCTJ tj LEFT JOIN $$PURMA ON PURMA.MA001=tj.TJ004", "",
         "( ( PURMA.MA001='S01' )  or (PURMA.MA001 is null)) and "
         "( ( TJ.TJ005 IN ('01') )  or (TJ.TJ001 is null))"},
        {"alias in a comma list",
         "SELECT * FROM $$MOCTJ A, $$PURMA B WHERE A.TJ004=B.MA001(+)", "",
         "( ( B.MA001='S01' )  or (B.MA001 is null)) and "
         "( ( A.TJ005 IN ('01') )  or (A.TJ001 is null))"},
        {"excluded alias", "SELECT * FROM $$MOCTJ X WHERE 1=1", "Y;x",
         ""},
        {"no table of the list", "SELECT * FROM $$MOCTI", "", ""},
        {"longer table name is another table", "SELECT * FROM $$PURMAX", "", ""},
        {"database prefix without $$",
         "SELECT * FROM COMP..PURMA\r\nWHERE 1=1", "",
         "( ( PURMA.MA001='S01' )  or (PURMA.MA001 is null))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MakeBasePower(p, "COMP", c.sql, c.excluded), c.expected);
    }
}

// JOIN, ORDER BY, GROUP BY and the other clause words end a table reference as a comma does, so
// the word before them is the table's alias.
TEST(MakeBasePower, ClauseWordsAfterAnAliasEndTheTableReference) {
    const Variant p = powers({"PURMA PURMA.MA001='S01'"});
    for (const char* follower : {"JOIN $$MOCTJ M ON M.TJ004=B.MA001", "join $$MOCTJ M ON 1=1",
                                 "ORDER BY B.MA001", "GROUP BY B.MA001", "HAVING COUNT(*)>1",
                                 "FULL OUTER JOIN $$MOCTJ M ON 1=1", "CROSS JOIN $$MOCTJ M",
                                 "UNION SELECT * FROM $$MOCTI"}) {
        SCOPED_TRACE(follower);
        const std::string sql = std::string("SELECT * FROM $$PURMA B ") + follower;
        EXPECT_EQ(MakeBasePower(p, "COMP", sql, ""),
                  "( ( B.MA001='S01' )  or (B.MA001 is null))");
    }
    // A clause word right after the table leaves the table's own name as its alias.
    EXPECT_EQ(MakeBasePower(p, "COMP", "SELECT * FROM $$PURMA ORDER BY MA001", ""),
              "( ( PURMA.MA001='S01' )  or (PURMA.MA001 is null))");
}

TEST(MakeBasePower, BadPermissionArraysGiveNothing) {
    // A value that is not an array, or an array whose first element is not a count, gives nothing.
    EXPECT_EQ(MakeBasePower(Variant(), "DB", "SELECT * FROM $$PURMA", ""), "");
    EXPECT_EQ(MakeBasePower(VarArrayOf({"x"}), "DB", "SELECT * FROM $$PURMA", ""), "");
    // A count beyond the entries present reads only those present.
    const Variant p = VarArrayOf({Variant(5), Variant("PURMA PURMA.MA001='1'")});
    // The database name may also be passed with its trailing dots.
    EXPECT_EQ(MakeBasePower(p, "DB..", "SELECT * FROM DB..PURMA", ""),
              "( ( PURMA.MA001='1' )  or (PURMA.MA001 is null))");
}

}  // namespace
}  // namespace vyk
