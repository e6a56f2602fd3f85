#include "db/OuterJoinRewriter.h"

#include "db/Database.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace vyk::db {

namespace {

std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string trim(std::string_view s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// Positions of a keyword at parenthesis depth 0 outside quoted literals, as a whole word.
std::vector<std::size_t> topLevel(std::string_view sql, std::string_view keyword, std::size_t from = 0,
                                  std::size_t to = std::string_view::npos)
{
    std::vector<std::size_t> hits;
    const std::string up = upper(sql);
    to = std::min(to, sql.size());
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = from; i < to; ++i) {
        const char c = sql[i];
        if (c == '\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (depth == 0 && up.compare(i, keyword.size(), keyword) == 0
                 && (i == 0 || !isWordChar(sql[i - 1]))
                 && (i + keyword.size() >= sql.size() || !isWordChar(sql[i + keyword.size()])))
            hits.push_back(i);
    }
    return hits;
}

std::vector<std::string> splitTop(std::string_view text, std::string_view keyword)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at : topLevel(text, keyword)) {
        parts.push_back(trim(text.substr(start, at - start)));
        start = at + keyword.size();
    }
    parts.push_back(trim(text.substr(start)));
    return parts;
}

std::vector<std::string> splitCommas(std::string_view text)
{
    std::vector<std::string> parts;
    int depth = 0;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'')
            quoted = !quoted;
        else if (!quoted && c == '(')
            ++depth;
        else if (!quoted && c == ')')
            --depth;
        else if (!quoted && depth == 0 && c == ',') {
            parts.push_back(trim(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    parts.push_back(trim(text.substr(start)));
    return parts;
}

struct FromItem {
    std::string text;   // as written
    std::string table;  // upper case, without $$
    std::string alias;  // upper case
    std::vector<std::string> on;
};

FromItem parseFromItem(const std::string& text)
{
    if (!topLevel(text, "JOIN").empty())
        throw DbError("Outer-join marker (+) cannot be combined with JOIN in the FROM list");
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        std::size_t j = i;
        while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j])))
            ++j;
        if (j > i)
            words.push_back(upper(text.substr(i, j - i)));
        i = j;
    }
    if (words.empty() || words.size() > 3 || (words.size() == 3 && words[1] != "AS"))
        throw DbError("Cannot read the FROM item \"" + text + "\"");
    FromItem item{text, words[0], words.back(), {}};
    if (item.table.starts_with("$$"))
        item.table = item.table.substr(2);
    const auto dot = item.table.rfind('.');
    if (dot != std::string::npos)
        item.table = item.table.substr(dot + 1);
    return item;
}

std::string stripParens(std::string s)
{
    while (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
        int depth = 0;
        bool wraps = true;
        for (std::size_t i = 0; i + 1 < s.size(); ++i) {
            depth += s[i] == '(' ? 1 : s[i] == ')' ? -1 : 0;
            if (depth == 0) {
                wraps = false;
                break;
            }
        }
        if (!wraps)
            break;
        s = trim(std::string_view(s).substr(1, s.size() - 2));
    }
    return s;
}

std::size_t findMarker(std::string_view s, std::size_t from = 0)
{
    bool quoted = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\'')
            quoted = !quoted;
        else if (!quoted && i >= from && s.compare(i, 3, "(+)") == 0)
            return i;
    }
    return std::string_view::npos;
}

// The AND-ed parts of a condition. A bracketed part that holds a marker and is itself a
// conjunction without OR is opened too: a report brackets its whole WHERE condition before it
// adds the data permission, and the join predicates inside are still plain AND-ed terms.
std::vector<std::string> conjuncts(std::string_view condition)
{
    std::vector<std::string> parts;
    for (std::string& part : splitTop(condition, "AND")) {
        const std::string inner = stripParens(part);
        if (findMarker(part) != std::string::npos && inner.size() < part.size() && topLevel(inner, "OR").empty()
            && topLevel(inner, "AND").size() > 0) {
            for (std::string& p : conjuncts(inner))
                parts.push_back(std::move(p));
        } else {
            parts.push_back(std::move(part));
        }
    }
    return parts;
}

// The table that owns the marked side of one predicate.
std::size_t ownerOf(const std::string& predicate, const std::vector<FromItem>& items, const HasColumn& hasColumn)
{
    if (!topLevel(predicate, "OR").empty() || predicate.find('=') == std::string::npos)
        throw DbError("Outer-join marker (+) is only rewritten on equality predicates: \"" + predicate + "\"");
    const std::size_t marker = findMarker(predicate);
    if (findMarker(predicate, marker + 3) != std::string::npos)
        throw DbError("Outer-join marker (+) on both sides of \"" + predicate + "\"");
    std::size_t b = marker;
    while (b > 0 && std::isspace(static_cast<unsigned char>(predicate[b - 1])))
        --b;
    while (b > 0 && (isWordChar(predicate[b - 1]) || predicate[b - 1] == '.'))
        --b;
    const std::string operand = upper(trim(std::string_view(predicate).substr(b, marker - b)));
    if (operand.empty())
        throw DbError("Outer-join marker (+) must follow a column: \"" + predicate + "\"");
    const auto dot = operand.rfind('.');
    std::vector<std::size_t> owners;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (dot != std::string::npos) {
            if (items[k].alias == operand.substr(0, dot))
                owners.push_back(k);
        } else if (hasColumn(items[k].table, operand)) {
            owners.push_back(k);
        }
    }
    if (owners.size() != 1)
        throw DbError("Cannot tell which table owns " + operand + " in \"" + predicate + "\"");
    return owners.front();
}

std::string withoutMarkers(std::string s)
{
    for (std::size_t at; (at = findMarker(s)) != std::string::npos;)
        s.erase(at, 3);
    return s;
}

}  // namespace

std::string rewriteOuterJoins(std::string_view sql, const HasColumn& hasColumn)
{
    if (findMarker(sql) == std::string_view::npos)
        return std::string(sql);
    const auto froms = topLevel(sql, "FROM");
    if (froms.empty())
        throw DbError("Outer-join marker (+) in a statement without FROM");
    const std::size_t fromAt = froms.front();
    const auto wheres = topLevel(sql, "WHERE", fromAt);
    if (wheres.empty())
        throw DbError("Outer-join marker (+) outside a WHERE clause");
    const std::size_t whereAt = wheres.front();
    std::size_t whereEnd = sql.size();
    for (const char* kw : {"GROUP", "ORDER", "HAVING", "UNION"}) {
        const auto hits = topLevel(sql, kw, whereAt);
        if (!hits.empty())
            whereEnd = std::min(whereEnd, hits.front());
    }
    const std::string_view whereText = sql.substr(whereAt + 5, whereEnd - whereAt - 5);
    if (!topLevel(whereText, "OR").empty())
        throw DbError("Outer-join marker (+) cannot be rewritten in a WHERE clause with OR");

    std::vector<FromItem> items;
    for (const std::string& part : splitCommas(sql.substr(fromAt + 4, whereAt - fromAt - 4)))
        items.push_back(parseFromItem(part));

    std::vector<std::string> remaining;
    for (const std::string& written : conjuncts(whereText)) {
        if (findMarker(written) == std::string::npos) {
            if (!written.empty())
                remaining.push_back(written);  // kept as written: its parentheses may guard an OR
            continue;
        }
        const std::string predicate = stripParens(written);
        items[ownerOf(predicate, items, hasColumn)].on.push_back(withoutMarkers(predicate));
    }
    if (!items.front().on.empty())
        throw DbError("The first table of the FROM list cannot be the outer side of a join");

    std::string out(sql.substr(0, fromAt));
    out += "FROM ";
    bool first = true;
    for (const FromItem& item : items)
        if (item.on.empty()) {
            out += first ? item.text : " CROSS JOIN " + item.text;
            first = false;
        }
    for (const FromItem& item : items) {
        if (item.on.empty())
            continue;
        out += " LEFT JOIN " + item.text + " ON ";
        for (std::size_t k = 0; k < item.on.size(); ++k)
            out += (k ? " AND " : "") + item.on[k];
    }
    out += " ";
    if (!remaining.empty()) {
        out += "WHERE ";
        for (std::size_t k = 0; k < remaining.size(); ++k)
            out += (k ? " AND " : "") + remaining[k];
        out += " ";
    }
    out += sql.substr(whereEnd);
    return out;
}

}  // namespace vyk::db
