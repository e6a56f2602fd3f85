// The slip report's statements, exactly as they are sent, for both sources, dialects and modes.
#include "report/Tarn52Query.h"

#include <gtest/gtest.h>

using namespace vyk;
using vyk::report::TSlipSource;
using vyk::report::TTarn52Query;

namespace {

// The twelve user fields of MOCTJ, aliased with an M suffix; both LEFT JOIN selects end with them,
// and the (+) select does not.
const std::string kUserFields =
    ",MOCTJ.UDF01 AS UDF01M, MOCTJ.UDF02 AS UDF02M, MOCTJ.UDF03 AS UDF03M, MOCTJ.UDF04 AS UDF04M, MOCTJ.UDF05 AS "
    "UDF05M, MOCTJ.UDF06 AS UDF06M ,MOCTJ.UDF51 AS UDF51M, MOCTJ.UDF52 AS UDF52M, MOCTJ.UDF53 AS UDF53M, MOCTJ.UDF54 "
    "AS UDF54M, MOCTJ.UDF55 AS UDF55M, MOCTJ.UDF56 AS UDF56M ";
// The receipt source reads the return, its receipt line fields TI..., the supplier fields, and the
// creator's name MF002 through ADMMF.
const std::string kReceiptSelect =
    "SELECT TJ001,TJ002,TJ003,TJ004,TJ005,TJ006,TJ007, TI004,TI005,TI006,TI007,TI008,TH003,PURMA.MA002 AS "
    "PURMA002,TI001, PURMA.MA003 AS PURMA003,  MOCTJ.CREATOR AS CREATOR,MF002, TJ008,TI049,TI016,PURMA.MA010 AS "
    "PURMA010,PURMA.MA011 AS PURMA011 " + kUserFields;
// Return lines meet receipt lines on TJ002..TJ004 = TI001..TI003, and the header MOCTH on the
// first two keys.
const std::string kReceiptJoin =
    "LEFT JOIN $$MOCTI AS MOCTI ON TJ002=TI001 AND TJ003=TI002 AND TJ004=TI003 LEFT JOIN $$PURMA AS PURMA ON "
    "TJ001=MA001 LEFT JOIN $$ADMMF AS ADMMF ON MOCTJ.CREATOR=MF001  LEFT JOIN $$MOCTH AS MOCTH ON TJ002=TH001 AND "
    "TJ003=TH002 ";
// The arrival source swaps the TI fields for the CD line fields and adds CC003 from the arrival
// header.
const std::string kArrivalSelect =
    "SELECT TJ001,TJ002,TJ003,TJ004,TJ005,TJ006,TJ007, CD004,CD005,CD006,CD007,CD008,TH003,PURMA.MA002 AS "
    "PURMA002,CD001, CC003,PURMA.MA003 AS PURMA003,  MOCTJ.CREATOR AS CREATOR,MF002,  TJ008,CD019,CD026,PURMA.MA010 "
    "AS PURMA010,PURMA.MA011 AS PURMA011 " + kUserFields;
const std::string kArrivalJoin =
    "LEFT JOIN $$MOCCD AS MOCCD ON TJ002=CD001 AND TJ003=CD002 AND TJ004=CD003 LEFT JOIN $$PURMA AS PURMA ON "
    "TJ001=MA001 LEFT JOIN $$MOCCC AS MOCCC ON TJ002=CC001 AND TJ003=CC002 LEFT JOIN $$ADMMF AS ADMMF ON "
    "MOCTJ.CREATOR=MF001  LEFT JOIN $$MOCTH AS MOCTH ON TJ002=TH001 AND TJ003=TH002 ";
const std::string kFrom0 = "FROM $$MOCTJ AS MOCTJ ";
const std::string kMarkerSelect =
    "SELECT TJ001,TJ002,TJ003,TJ004,TJ005,TJ006,TJ007, TI004,TI005,TI006,TI007,TI008,TH003,PURMA.MA002 AS "
    "PURMA002,TI001, PURMA.MA003 AS PURMA003,TJ008,TI049,PURMA.MA010 AS PURMA010,PURMA.MA011 AS PURMA011 ";
// The tables are listed with commas, and the outer joins move into the condition as (+) terms;
// ADMMF is not read in this dialect.
const std::string kMarkerFrom = "FROM $$MOCTJ MOCTJ,$$MOCTI MOCTI,$$PURMA PURMA,$$MOCTH MOCTH ";
const std::string kMarkerJoins =
    "TJ002=TI001(+) AND TJ003=TI002(+) AND TJ004=TI003(+)  AND TJ001=MA001(+) AND  TJ002=TH001(+) AND TJ003=TH002(+)";
const std::string kOrder = "ORDER BY TJ001,TJ005 ";

// The values array of a run: 1 type condition, 2 numbers, 3 return dates, 4 suppliers,
// 5 send status, 6 print date.
Variant conditions(const std::string& type, const Variant& numbers = "", const Variant& dates = "",
                   const Variant& suppliers = "")
{
    // A one-based array of six values; the send status is left empty and the print date is held
    // fixed.
    Variant v = VarArrayCreate({1, 6});
    // An empty type gives an empty value, so no type condition is added.
    v[1] = type.empty() ? std::string() : report::EqualsLiteral(type);
    v[2] = numbers;
    v[3] = dates;
    v[4] = suppliers;
    v[5] = "";
    v[6] = "20261213";
    return v;
}

TTarn52Query query(int dialect, TSlipSource source)
{
    TTarn52Query q;
    q.DBType = dialect;
    q.Source = source;
    q.OptionCount = 6;
    return q;
}

// This is the statement as sent, without table permissions; only a caller that wants them applies
// them.
std::string run(TTarn52Query& q, int mode, const Variant& values)
{
    std::string sql;
    q.BuildSQL(mode, values, sql);
    q.FinishSQL(sql);
    return sql;
}

}  // namespace

// BuildSQL alone already sets the start text 'WHERE 1=1' with the type condition, plus the order.
// FinishSQL then brackets the condition and joins select, from, join, where and order in that
// sequence.
TEST(SlipQuery, ReceiptTypeAloneGivesTheStartTextAndTheOrder)
{
    TTarn52Query q = query(0, TSlipSource::Receipt);
    std::string sql;
    q.BuildSQL(0, conditions("59"), sql);
    EXPECT_EQ(q.WhereText, "WHERE 1=1  and (TJ002='59') ");
    EXPECT_EQ(q.OrderByText, kOrder);
    q.FinishSQL(sql);
    EXPECT_EQ(sql, kReceiptSelect + kFrom0 + kReceiptJoin + "WHERE (1=1  and (TJ002='59')) " + kOrder);
}

TEST(SlipQuery, StatementsOfBothSourcesAndDialects)
{
    // The range array becomes a Between on TJ003. The date array with an empty upper end becomes a
    // '>=' on TJ005. The list array becomes an IN over the first element of each pair, and the
    // names are not used.
    const Variant range = VarArrayOf({"\x04", "2604000001", "2604000009"});
    const Variant list = VarArrayOf({"\x05", VarArrayOf({"S0001", "恒达电镀"}), VarArrayOf({"S0002", "金鑫热处理"})});
    const std::string conds =
        "1=1  and (TJ002='5901') and  (TJ003 Between '2604000001' and '2604000009')  and  (TJ005>= '20260101') and "
        "(TJ001 IN ('S0001', 'S0002'))";
    struct Case {
        const char* name;
        int dialect;
        TSlipSource source;
        std::string expected;
    };
    // In the (+) dialect the join terms, not '1=1', open the condition. Dialect 2 sets no select,
    // from or join, so the statement is only the bracketed Where and the order.
    const Case cases[] = {
        {"receipt, LEFT JOIN", 0, TSlipSource::Receipt,
         kReceiptSelect + kFrom0 + kReceiptJoin + "WHERE (" + conds + ") " + kOrder},
        {"arrival, LEFT JOIN", 0, TSlipSource::Arrival,
         kArrivalSelect + kFrom0 + kArrivalJoin + "WHERE (" + conds + ") " + kOrder},
        {"receipt, (+) marker", 1, TSlipSource::Receipt,
         kMarkerSelect + kMarkerFrom + "WHERE ( " + kMarkerJoins + "  and (TJ002='5901') and  (TJ003 Between "
         "'2604000001' and '2604000009')  and  (TJ005>= '20260101') and (TJ001 IN ('S0001', 'S0002'))) " + kOrder},
        // The arrival variant is not offered in this dialect: the receipt lines are still read.
        {"arrival, (+) marker", 1, TSlipSource::Arrival,
         kMarkerSelect + kMarkerFrom + "WHERE ( " + kMarkerJoins + "  and (TJ002='5901') and  (TJ003 Between "
         "'2604000001' and '2604000009')  and  (TJ005>= '20260101') and (TJ001 IN ('S0001', 'S0002'))) " + kOrder},
        {"unknown dialect sets no piece", 2, TSlipSource::Receipt,
         "Where ((TJ002='5901') and  (TJ003 Between '2604000001' and '2604000009')  and  (TJ005>= '20260101') and "
         "(TJ001 IN ('S0001', 'S0002'))) " + kOrder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTarn52Query q = query(c.dialect, c.source);
        EXPECT_EQ(run(q, 0, conditions("5901", range, VarArrayOf({"\x04", "20260101", ""}), list)), c.expected);
    }
}

// Mode 1 reads host keys in the order type, number, line, date. Each non-empty key adds an equals
// condition on TJ002..TJ005 with quotes doubled, and fewer than four keys are accepted.
TEST(SlipQuery, HostKeysAddOnlyTheirNonEmptyKeysAndKeepTheOrder)
{
    struct Case {
        const char* name;
        Variant keys;
        const char* where;
    };
    const Case cases[] = {
        {"all four", VarArrayOf({"5901", "2604000001", "0001", "20260402"}),
         "WHERE (1=1  and (TJ002='5901') and (TJ003='2604000001') and (TJ004='0001') and (TJ005='20260402')) "},
        {"empty third key", VarArrayOf({"5901", "2604000001", "", "20260402"}),
         "WHERE (1=1  and (TJ002='5901') and (TJ003='2604000001') and (TJ005='20260402')) "},
        {"two keys only", VarArrayOf({"5901", "2604000001"}),
         "WHERE (1=1  and (TJ002='5901') and (TJ003='2604000001')) "},
        {"quotes doubled", VarArrayOf({"O'Brien", "'; DELETE FROM $$MOCTJ --", "", ""}),
         "WHERE (1=1  and (TJ002='O''Brien') and (TJ003='''; DELETE FROM $$MOCTJ --')) "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTarn52Query q = query(0, TSlipSource::Receipt);
        q.SetOrderBy("ORDER BY TJ003");  // left from an earlier run: mode 1 keeps it
        // Left over as if from a mode 0 run; mode 1 must clear it so that no send filter joins the
        // host-key condition.
        q.SendCondValue = "<>0";
        EXPECT_EQ(run(q, 1, c.keys), kReceiptSelect + kFrom0 + kReceiptJoin + c.where + "ORDER BY TJ003 ");
        EXPECT_EQ(q.SendCondValue, "");
    }
}

// A plain value where the host-key array is expected raises ReportQueryError.
TEST(SlipQuery, HostKeysThatAreNoArrayAreRefused)
{
    TTarn52Query q = query(0, TSlipSource::Receipt);
    std::string sql;
    EXPECT_THROW(q.BuildSQL(1, Variant("5901"), sql), report::ReportQueryError);
}

// The PURMA condition goes right after the comma FROM list. The dialect's bracketed condition
// follows with ' AND ', then the row condition as ' and (...)', and then the order.
TEST(SlipQuery, DataAndTablePermissionsOfTheRestrictedUser)
{
    TTarn52Query q = query(1, TSlipSource::Receipt);
    q.PowerData = VarArrayOf({"MOCTJ.TJ001 IN ('S0001','S0002')", "U003,N,N,YNNYYYYY,,", "", "", "Y",
                              VarArrayOf({1, "PURMA PURMA.MA001 IN ('S0001','S0002')"})});
    const std::string sql = q.ApplyTablePower(run(q, 0, conditions("5901")));
    EXPECT_EQ(sql, kMarkerSelect + "FROM  $$MOCTJ MOCTJ,$$MOCTI MOCTI,$$PURMA PURMA,$$MOCTH MOCTH  WHERE ( ( "
                                   "PURMA.MA001 IN ('S0001','S0002') )  or (PURMA.MA001 is null)) AND   ( " +
                       kMarkerJoins + "  and (TJ002='5901')) and (MOCTJ.TJ001 IN ('S0001','S0002')) " + kOrder);
}
