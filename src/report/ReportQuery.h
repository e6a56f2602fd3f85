#pragma once
// The statement of a report run, kept as separate pieces (SELECT, FROM, JOIN, WHERE, GROUP BY,
// ORDER BY) that a concrete report fills in its BuildSQL, plus the sent/unsent filter and the
// user's data and per-table permissions that the option base adds to it. Widget-free: the report
// option form owns one and calls it, and tests drive it with tables of cases.

#include "platform/Variant.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace vyk::report {

// Raised when the values handed to BuildSQL are not of the shape a run needs.
class ReportQueryError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Where := Where + " and " + "(" + FieldName + CondText + ")" (or the piece alone when Where is
// empty); Piece is the added part. Nothing happens when FieldName or CondText is empty.
void AddCondition(std::string& Where, std::string_view FieldName, std::string& Piece,
                  std::string_view CondText);

// "=" + the value as a string literal with its inner quotes doubled: the condition text of an
// equality on a value the user typed or the host handed over.
std::string EqualsLiteral(std::string_view value);

// Element i (absolute index) of a one-dimensional array; Empty when it is missing.
Variant ElementOf(const Variant& values, int i);
// The text of element i (absolute index) of a one-dimensional array; empty when the element is
// missing or not a scalar.
std::string ElementText(const Variant& values, int i);

class TReportQuery {
public:
    virtual ~TReportQuery() = default;

    // Piece setters: each trims its argument, adds the keyword when it is missing, and ends the
    // piece with one blank; an argument that is empty after trimming clears the piece.
    void SetSelect(std::string_view text);
    void SetFrom(std::string_view text);
    void SetJoin(std::string_view text);
    void SetWhere(std::string_view text);
    void SetGroupBy(std::string_view text);
    void SetOrderBy(std::string_view text);

    // Mode 0 takes the send-status condition from element OptionCount - 1 of Conditions; mode 1
    // (document keys from the host) uses none. A concrete report sets its pieces after this.
    virtual void BuildSQL(int Mode, const Variant& Conditions, std::string& SQL);
    // Adds the sent/unsent filter and the data-permission condition to the WHERE piece.
    virtual void FinishSQL(std::string& SQL);

    // Brackets the WHERE condition and adds the row condition of the user's data permission
    // (PowerData[0]) when MainTable is set.
    void ApplyDataPower(std::string_view Where);
    // Weaves the per-table permission condition in after every FROM list of SQL when
    // PowerData[4] is "Y"; otherwise SQL comes back unchanged.
    std::string ApplyTablePower(const std::string& SQL) const;

    std::string SelectText, FromText, JoinText, WhereText, GroupByText, OrderByText;
    std::string MainTable;     // without prefix; empty: no data-permission condition
    int DBType = 0;            // 0: LEFT JOIN, 1: "(+)" outer-join marker
    Variant PowerData;         // [0] row condition, [4] "Y" per-table, [5] per-table data
    std::string ContextId;     // handed to the per-table permission search
    int SendType = 0;          // 0 print, 1 e-mail, 2 fax
    std::string SendCondField, SendCondValue;
    int OptionCount = 0;       // elements of the condition values array
};

}  // namespace vyk::report
