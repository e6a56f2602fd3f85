/*
 * Builds the pieces of a report statement and adds the filters that the option base needs. Every
 * piece setter goes through setPiece, so WHERE text can be read back from WhereText, extended and
 * set again. FinishSQL does this for the send filter; ApplyDataPower then brackets the result and
 * appends the data-permission condition. ApplyTablePower works on the finished statement text
 * instead, scanning it for FROM and WHERE and inserting per-table conditions from MakeBasePower.
 */
#include "report/ReportQuery.h"

#include "services/LibStrs.h"

#include <cctype>

namespace vyk::report {

namespace {

std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The shared rule of the piece setters: keyword test on the upper-cased trimmed text, the prefix
// put in front when the keyword is missing, one blank behind.
void setPiece(std::string& piece, std::string_view text, std::string_view keyword,
              std::string_view prefix)
{
    const std::string_view trimmed = TrimBlanks(text);
    if (trimmed.empty()) {
        piece.clear();
        return;
    }
    // The keyword carries its trailing blank and is tested on upper-cased text. So SetWhere("a=1")
    // gives " Where a=1 " and SetWhere("where a=1") gives "where a=1 ". SetJoin's empty keyword
    // always matches, so its text is kept as it is.
    piece = upper(trimmed).starts_with(keyword) ? std::string(trimmed)
                                                : std::string(prefix) + std::string(trimmed);
    piece += ' ';
}

}  // namespace

void AddCondition(std::string& Where, std::string_view FieldName, std::string& Piece,
                  std::string_view CondText)
{
    // No blank is put between field and condition, so CondText must bring its own operator, as
    // EqualsLiteral's "=" does.
    if (FieldName.empty() || CondText.empty())
        return;
    Piece = "(" + std::string(FieldName) + std::string(CondText) + ")";
    // Example: Where "(A=1)", FieldName "TJ002" and CondText "='X'" give "(A=1) and (TJ002='X')",
    // with Piece "(TJ002='X')".
    Where = Where.empty() ? Piece : Where + " and " + Piece;
}

std::string EqualsLiteral(std::string_view value) { return "=" + QuotedSqlStr(value); }

Variant ElementOf(const Variant& values, int i)
{
    // Non-arrays and arrays of more than one dimension give Empty. i is absolute, so the first
    // element of a 1-based array is at 1, not 0.
    if (!values.isArray() || values.array().dimCount() != 1)
        return {};
    const VariantArray& a = values.array();
    if (i < a.lowBound() || i > a.highBound())
        return {};
    return a.at(i);
}

std::string ElementText(const Variant& values, int i)
{
    const Variant element = ElementOf(values, i);
    // A nested array element gives empty text rather than a conversion.
    return element.isArray() ? std::string() : VarToStr(element);
}

void TReportQuery::SetSelect(std::string_view text) { setPiece(SelectText, text, "SELECT ", "Select "); }
void TReportQuery::SetFrom(std::string_view text) { setPiece(FromText, text, "FROM ", " From "); }
void TReportQuery::SetJoin(std::string_view text) { setPiece(JoinText, text, "", ""); }
void TReportQuery::SetWhere(std::string_view text) { setPiece(WhereText, text, "WHERE ", " Where "); }
void TReportQuery::SetGroupBy(std::string_view text) { setPiece(GroupByText, text, "GROUP BY ", " Group By "); }
void TReportQuery::SetOrderBy(std::string_view text) { setPiece(OrderByText, text, "ORDER BY ", " Order by "); }

void TReportQuery::BuildSQL(int Mode, const Variant& Conditions, std::string& /*SQL*/)
{
    // Only the send-status value is read here and SQL is left alone. OptionCount must already hold
    // the element count, because it locates the last element.
    SendCondValue = Mode == 0 ? ElementText(Conditions, OptionCount - 1) : std::string();
}

void TReportQuery::FinishSQL(std::string& /*SQL*/)
{
    // Print runs (SendType 0) add no send filter. When WhereText is empty the piece stands alone
    // and SetWhere puts " Where " in front.
    if (SendType != 0) {
        std::string where = WhereText;
        std::string piece;
        AddCondition(where, SendCondField, piece, SendCondValue);
        SetWhere(where);
    }
    // The data-permission step runs on every call, print or not, and always after the send filter
    // so that it brackets that filter too.
    ApplyDataPower(WhereText);
}

void TReportQuery::ApplyDataPower(std::string_view Where)
{
    // Without a main table the WHERE text is only set again, which trims it and re-adds the
    // keyword if needed.
    if (MainTable.empty()) {
        SetWhere(Where);
        return;
    }
    std::string p(TrimBlanks(Where));
    if (!p.empty()) {
        // Only the first "WHERE " is found. " Where a=1 " trims to "Where a=1" and becomes "Where
        // (a=1)"; text without the keyword, such as "x", becomes "(x)".
        const std::size_t k = upper(p).find("WHERE ");
        if (k != std::string::npos)
            p.insert(k + 6, "(");
        else
            p.insert(0, "(");
        p += ')';
    }
    const std::string q = ElementText(PowerData, 0);
    std::string where;
    // Example: p "Where (a=1)" and q "b=2" give "Where (a=1) and (b=2)". An empty p with q gives "
    // Where b=2", and both empty clear the piece.
    if (!p.empty() && !q.empty())
        where = p + " and (" + q + ")";
    else if (!p.empty())
        where = p;
    else if (!q.empty())
        where = " Where " + q;
    SetWhere(where);
}

std::string TReportQuery::ApplyTablePower(const std::string& SQL) const
{
    if (ElementText(PowerData, 4) != "Y")
        return SQL;
    const Variant tablePower = ElementOf(PowerData, 5);
    std::string rest = SQL;
    std::string out;
    // Each pass copies the text up to and including the next FROM into out; FROM and WHERE are
    // searched without regard to case.
    for (std::size_t from = upper(rest).find("FROM"); from != std::string::npos;
         from = upper(rest).find("FROM")) {
        out += rest.substr(0, from + 4);
        rest.erase(0, from + 4);
        const std::size_t where = upper(rest).find("WHERE");
        if (where != std::string::npos) {
            const std::string tables = rest.substr(0, where);
            // A nested select: its own FROM comes first.
            if (upper(tables).find("FROM") != std::string::npos)
                continue;
            out += " " + tables + " WHERE ";
            rest.erase(0, where + 5);
            // Example: "SELECT a FROM T WHERE x=1" with condition c becomes "SELECT a FROM  T
            // WHERE c AND   x=1", because the old WHERE keyword is dropped at erase and the old
            // condition follows the AND.
            const std::string condition = MakeBasePower(tablePower, ContextId, tables, "");
            if (!condition.empty())
                out += condition + " AND ";
        } else {
            const std::string condition = MakeBasePower(tablePower, ContextId, rest, "");
            // A FROM list with no WHERE after it gets its own WHERE; ORDER is searched
            // case-sensitively here, so an ORDER BY tail is moved back behind the added condition.
            const std::size_t order = rest.find("ORDER");
            if (order != std::string::npos) {
                out += rest.substr(0, order);
                rest.erase(0, order);
            } else {
                out += " " + rest;
                rest.clear();
            }
            if (!condition.empty())
                out += " WHERE " + condition;
        }
    }
    if (!rest.empty())
        out += " " + rest;
    return out;
}

}  // namespace vyk::report
