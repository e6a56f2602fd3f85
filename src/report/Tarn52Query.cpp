/*
 * Fills the base query's pieces for one slip statement. BuildSQL runs the base first so the
 * send-status value is captured. SetDialectPieces then sets SELECT, FROM and JOIN for the DBType
 * and returns the start of the WHERE text. Mode 0 extends that start from the form's condition
 * values and mode 1 from the host's key array, before it is stored with SetWhere. FinishSQL lets
 * the base add its filters to WHERE and only then joins the pieces into SQL, so the SQL argument
 * holds the statement only after FinishSQL.
 */
#include "report/Tarn52Query.h"

#include "services/LibStrs.h"

namespace vyk::report {

namespace {

// Appended to either left-join select list; the leading commas continue the list after its last
// column.
constexpr std::string_view kUserFields =
    ",MOCTJ.UDF01 AS UDF01M, MOCTJ.UDF02 AS UDF02M, MOCTJ.UDF03 AS UDF03M, MOCTJ.UDF04 AS UDF04M, "
    "MOCTJ.UDF05 AS UDF05M, MOCTJ.UDF06 AS UDF06M "
    ",MOCTJ.UDF51 AS UDF51M, MOCTJ.UDF52 AS UDF52M, MOCTJ.UDF53 AS UDF53M, MOCTJ.UDF54 AS UDF54M, "
    "MOCTJ.UDF55 AS UDF55M, MOCTJ.UDF56 AS UDF56M ";

constexpr std::string_view kReceiptSelect =
    "SELECT TJ001,TJ002,TJ003,TJ004,TJ005,TJ006,TJ007, TI004,TI005,TI006,TI007,TI008,TH003,"
    "PURMA.MA002 AS PURMA002,TI001, PURMA.MA003 AS PURMA003,  MOCTJ.CREATOR AS CREATOR,MF002, "
    "TJ008,TI049,TI016,PURMA.MA010 AS PURMA010,PURMA.MA011 AS PURMA011 ";

constexpr std::string_view kReceiptJoin =
    " LEFT JOIN $$MOCTI AS MOCTI ON TJ002=TI001 AND TJ003=TI002 AND TJ004=TI003 "
    "LEFT JOIN $$PURMA AS PURMA ON TJ001=MA001 LEFT JOIN $$ADMMF AS ADMMF ON MOCTJ.CREATOR=MF001  "
    "LEFT JOIN $$MOCTH AS MOCTH ON TJ002=TH001 AND TJ003=TH002";

constexpr std::string_view kArrivalSelect =
    "SELECT TJ001,TJ002,TJ003,TJ004,TJ005,TJ006,TJ007, CD004,CD005,CD006,CD007,CD008,TH003,"
    "PURMA.MA002 AS PURMA002,CD001, CC003,PURMA.MA003 AS PURMA003,  MOCTJ.CREATOR AS CREATOR,MF002,  "
    "TJ008,CD019,CD026,PURMA.MA010 AS PURMA010,PURMA.MA011 AS PURMA011 ";

constexpr std::string_view kArrivalJoin =
    " LEFT JOIN $$MOCCD AS MOCCD ON TJ002=CD001 AND TJ003=CD002 AND TJ004=CD003 "
    "LEFT JOIN $$PURMA AS PURMA ON TJ001=MA001 "
    "LEFT JOIN $$MOCCC AS MOCCC ON TJ002=CC001 AND TJ003=CC002 "
    "LEFT JOIN $$ADMMF AS ADMMF ON MOCTJ.CREATOR=MF001  "
    "LEFT JOIN $$MOCTH AS MOCTH ON TJ002=TH001 AND TJ003=TH002";

constexpr std::string_view kLeftJoinFrom = " FROM $$MOCTJ AS MOCTJ";
// The "1=1" start is never empty, so every added condition joins with " and " and SetWhere keeps
// the WHERE keyword as it stands.
constexpr std::string_view kLeftJoinWhere = " WHERE 1=1 ";

// The "(+)" dialect offers the receipt variant only, without user fields, creator or arrival
// columns.
constexpr std::string_view kMarkerSelect =
    "SELECT TJ001,TJ002,TJ003,TJ004,TJ005,TJ006,TJ007, TI004,TI005,TI006,TI007,TI008,TH003,"
    "PURMA.MA002 AS PURMA002,TI001, PURMA.MA003 AS PURMA003,TJ008,TI049,PURMA.MA010 AS PURMA010,"
    "PURMA.MA011 AS PURMA011";
constexpr std::string_view kMarkerFrom = " FROM $$MOCTJ MOCTJ,$$MOCTI MOCTI,$$PURMA PURMA,$$MOCTH MOCTH ";
// In this dialect the joins live in the WHERE text as outer-join markers, and JoinText is not set.
constexpr std::string_view kMarkerWhere =
    " WHERE  TJ002=TI001(+) AND TJ003=TI002(+) AND TJ004=TI003(+)  AND TJ001=MA001(+) AND  "
    "TJ002=TH001(+) AND TJ003=TH002(+) ";

// The order is the position of each key in the mode-1 key array.
constexpr std::string_view kKeyFields[] = {"TJ002", "TJ003", "TJ004", "TJ005"};

}  // namespace

// A set main table makes ApplyDataPower add the user's row condition in FinishSQL.
TTarn52Query::TTarn52Query() { MainTable = "MOCTJ"; }

std::string TTarn52Query::SetDialectPieces()
{
    if (DBType == 0) {
        const bool arrival = Source == TSlipSource::Arrival;
        SetSelect(arrival ? kArrivalSelect : kReceiptSelect);
        // The second call appends the user fields; SelectText already ends in the blank from the
        // first call, and kUserFields opens with a comma.
        SetSelect(SelectText + std::string(kUserFields));
        SetFrom(kLeftJoinFrom);
        SetJoin(arrival ? kArrivalJoin : kReceiptJoin);
        return std::string(kLeftJoinWhere);
    }
    if (DBType == 1) {
        SetSelect(kMarkerSelect);
        SetFrom(kMarkerFrom);
        return std::string(kMarkerWhere);
    }
    // Any other DBType gives an empty WHERE start and leaves the pieces as they were.
    return {};
}

void TTarn52Query::BuildSQL(int Mode, const Variant& Conditions, std::string& SQL)
{
    TReportQuery::BuildSQL(Mode, Conditions, SQL);
    std::string where = SetDialectPieces();
    if (Mode == 0) {
        AddFormConditions(where, Conditions);
        SetWhere(where);
        // Only mode 0 sets an ORDER BY; in mode 1 OrderByText keeps its earlier value.
        SetOrderBy(" ORDER BY TJ001,TJ005");
    } else {
        AddKeyConditions(where, Conditions);
        SetWhere(where);
    }
}

void TTarn52Query::AddFormConditions(std::string& where, const Variant& conditions)
{
    std::string piece;
    // Element 1 already carries its operator and goes straight to AddCondition, where an empty
    // text adds nothing. Elements 2 to 4 are handed to SPSQLStr with their field names.
    AddCondition(where, "TJ002", piece, ElementText(conditions, 1));
    SPSQLStr(where, "TJ003", ElementOf(conditions, 2), 1);
    SPSQLStr(where, "TJ005", ElementOf(conditions, 3), 1);
    SPSQLStr(where, "TJ001", ElementOf(conditions, 4), 1);
}

void TTarn52Query::AddKeyConditions(std::string& where, const Variant& keys)
{
    // A key argument that is not a one-dimensional array ends BuildSQL with ReportQueryError
    // before any WHERE text is set.
    if (!VarIsArray(keys) || VarArrayDimCount(keys) != 1)
        throw ReportQueryError("The document keys must be a one-dimensional array");
    // Keys are counted from the low bound, so 0- and 1-based arrays both work; keys past the
    // array's end come back empty and are skipped.
    const int low = VarArrayLowBound(keys, 1);
    std::string piece;
    for (int i = 0; i < 4; ++i) {
        const std::string key = ElementText(keys, low + i);
        if (!key.empty())
            AddCondition(where, kKeyFields[i], piece, EqualsLiteral(key));
    }
}

void TTarn52Query::FinishSQL(std::string& SQL)
{
    TReportQuery::FinishSQL(SQL);
    // GroupByText is not part of this statement.
    SQL = SelectText + FromText + JoinText + WhereText + OrderByText;
}

}  // namespace vyk::report
