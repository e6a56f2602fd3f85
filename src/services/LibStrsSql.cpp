// WHERE-clause fragments for condition values and the data-permission condition of a statement.
#include "services/LibStrs.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>
#include <vector>

namespace vyk {

namespace {

// Keyword and alias comparisons go through this helper so that "as", "Where" or a lower-case alias
// match in any case; only single bytes are changed, so multi-byte characters are kept.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A plain decimal number: sign, digits with an optional fraction, optional exponent.
bool isNumberText(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    // Requires at least one digit before or after the point, so a lone sign or point is not a
    // number.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const std::size_t start = i;
        while (i < s.size() && isDigit(s[i])) ++i;
        if (i == start) return false;
    }
    return i == s.size();
}

// The text of an array element counted from the low bound; empty when it cannot be read.
std::string elementText(const VariantArray& a, int offset) {
    try {
        return VarToStr(a.at(a.lowBound() + offset));
    } catch (const std::exception&) {
        return {};
    }
}

enum class ValueShape { Plain, List, MarkedRange };

// Reads the first element of a one-dimensional array as a marker: code 5 makes a list and code 4 a
// marked range. Any other array, or a scalar, is a plain value.
ValueShape shapeOf(const Variant& value) {
    if (!value.isArray() || value.array().dimCount() != 1) return ValueShape::Plain;
    const std::string marker = elementText(value.array(), 0);
    if (marker == "\x05") return ValueShape::List;
    if (marker == "\x04") return ValueShape::MarkedRange;
    return ValueShape::Plain;
}

// Skips the marker at the low bound. A nested one-dimensional array contributes its first element,
// and empty texts are dropped. For example, items "A" and "O'K" give "(F IN ('A', 'O''K'))". With
// no items left the fragment is empty, so SPSQLStr adds nothing.
std::string listFragment(std::string_view field, const VariantArray& a) {
    std::string items;
    for (int i = a.lowBound() + 1; i <= a.highBound(); ++i) {
        const Variant& item = a.at(i);
        std::string text;
        if (item.isArray())
            text = item.array().dimCount() == 1 ? elementText(item.array(), 0) : std::string();
        else
            text = VarToStr(item);
        if (text.empty()) continue;
        if (!items.empty()) items += ", ";
        items += QuotedSqlStr(text);
    }
    return items.empty() ? std::string() : "(" + std::string(field) + " IN (" + items + "))";
}

// With kind 2, begin "10" and end "20" give " (F Between 10 and 20) ". Equal ends give " (F=10) ".
// A begin alone gives " (F>=10)". Kind 1 keeps blanks, quotes every value and puts a space after
// the operator.
std::string rangeFragment(std::string_view field, std::string beginValue, std::string endValue,
                          int kind) {
    const bool literal = kind == 1;
    if (!literal) {
        beginValue = TrimBlanks(beginValue);
        endValue = TrimBlanks(endValue);
    }
    // Kinds 2 and 3 write numbers bare; anything else is quoted so that it cannot become SQL.
    auto q = [literal](const std::string& v) {
        return literal || !isNumberText(v) ? QuotedSqlStr(v) : v;
    };
    const std::string f(field);
    const std::string gap = literal ? " " : "";
    if (!beginValue.empty() && !endValue.empty()) {
        if (beginValue == endValue) return " (" + f + "=" + q(beginValue) + ") ";
        return " (" + f + " Between " + q(beginValue) + " and " + q(endValue) + ") ";
    }
    if (!beginValue.empty()) return " (" + f + ">=" + gap + q(beginValue) + ")";
    // An upper bound alone also lets rows with no value through, so a NULL counts as below any
    // end.
    if (!endValue.empty()) return " (" + f + "<=" + gap + q(endValue) + " OR " + f + " IS NULL )";
    return {};
}

// The next word after pos: blanks are skipped, and a word ends at a blank or at one of ",()".
// A comma or bracket right away ends the table reference, which reads as an empty word.
std::string nextWord(std::string_view s, std::size_t& pos) {
    while (pos < s.size() && static_cast<unsigned char>(s[pos]) <= ' ') ++pos;
    const std::size_t start = pos;
    while (pos < s.size() && static_cast<unsigned char>(s[pos]) > ' ' && s[pos] != ',' &&
           s[pos] != '(' && s[pos] != ')')
        ++pos;
    return std::string(s.substr(start, pos - start));
}

// Words that end a table reference like a comma does: after them no alias can follow.
bool endsTableReference(const std::string& word) {
    static constexpr std::string_view kClauseWords[] = {
        "LEFT", "RIGHT", "INNER", "FULL", "CROSS", "JOIN",  "WHERE",
        "ON",   "ORDER", "GROUP", "HAVING", "UNION"};
    const std::string w = upper(word);
    return w.empty() || w.starts_with("WITH") ||
           std::find(std::begin(kClauseWords), std::end(kClauseWords), w) != std::end(kClauseWords);
}

// For example, " a where" gives "A" (upper-cased), and " as x" gives "x" as written. " where"
// gives the table name itself. " a b" also gives the table name, because a word counts as an alias
// only when the word after it ends the reference.
std::string aliasAfter(std::string_view rest, const std::string& table) {
    std::size_t pos = 0;
    const std::string first = nextWord(rest, pos);
    if (upper(first) == "AS") {
        const std::string alias = nextWord(rest, pos);
        if (!alias.empty()) return alias;
    }
    if (endsTableReference(first)) return table;
    return endsTableReference(nextWord(rest, pos)) ? upper(first) : table;
}

bool isIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

}  // namespace

std::string QuotedSqlStr(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out += '\'';
}

// A list value makes an IN fragment whatever the kind. Kinds 1 to 3 make a range from elements 0
// and 1 of a plain array, or from elements 1 and 2 of a marked one. Any other kind adds nothing.
std::string SPSQLStr(std::string& where, std::string_view field, const Variant& value, int kind) {
    std::string fragment;
    const ValueShape shape = shapeOf(value);
    if (shape == ValueShape::List) {
        fragment = listFragment(field, value.array());
    } else if (kind >= 1 && kind <= 3) {
        std::string beginValue, endValue;
        if (!value.isArray()) {
            beginValue = VarToStr(value);
        } else {
            const int first = shape == ValueShape::MarkedRange ? 1 : 0;
            beginValue = elementText(value.array(), first);
            endValue = elementText(value.array(), first + 1);
        }
        fragment = rangeFragment(field, std::move(beginValue), std::move(endValue), kind);
    }
    // The first fragment opens the clause with "Where ", and later ones are joined with " and ".
    // The return value is the new fragment alone.
    if (!fragment.empty()) where = where.empty() ? "Where " + fragment : where + " and " + fragment;
    return fragment;
}

// Element 0 holds the entry count, cut down to the number of elements that follow it. Each entry
// is a table name followed by its condition. Every separate occurrence of the prefixed table name
// in the statement adds one condition. The conditions are joined with " and ".
std::string MakeBasePower(const Variant& power, std::string_view dbName, std::string_view sqlText,
                          std::string_view excluded) {
    if (!power.isArray() || power.array().dimCount() != 1) return {};
    const VariantArray& p = power.array();
    int count = 0;
    try {
        // A count that is not a number raises VariantError, and the whole result is then empty.
        count = std::min(p.at(p.lowBound()).toInt(), p.highBound() - p.lowBound());
    } catch (const VariantError&) {
        return {};
    }
    // Line breaks become blanks so that the alias scan sees only blank-separated words.
    const std::string text = SwapStr(sqlText, "\r\n", " ", true);
    std::string prefix = "$$";
    // Table references are found as "$$" plus the name when the statement uses that form anywhere.
    // Otherwise they are found as the database name followed by "..".
    if (text.find("$$") == std::string::npos) {
        prefix = dbName;
        if (!prefix.ends_with("..")) prefix += "..";
    }
    // Each name is wrapped in semicolons so that an excluded alias "A" cannot match inside "AB".
    const std::string excludedList = ";" + upper(excluded) + ";";

    std::string result;
    for (int i = 1; i <= count; ++i) {
        std::string entry = elementText(p, i);
        const std::string table = CutToken(entry, " ");
        if (table.empty()) continue;
        const std::string condition = " ( " + entry + " ) ";
        const std::string needle = prefix + table;
        std::string_view rest = text;
        for (std::size_t found = rest.find(needle); found != std::string_view::npos;
             found = rest.find(needle)) {
            rest.remove_prefix(found + needle.size());
            // "$$CMSMVX" is another table than "$$CMSMV".
            if (!rest.empty() && isIdentifierChar(rest.front())) continue;
            const std::string alias = aliasAfter(rest, table);
            if (excludedList.find(";" + upper(alias) + ";") != std::string::npos) continue;
            // For table "CMSMV" with alias "T" and condition "CMSMV.X=1", the key is "MV" and the
            // entry adds "( ( T.X=1 ) or (T.MV001 is null)) and ".
            const std::string key = table.size() >= 2 ? table.substr(table.size() - 2) : table;
            result += "(" + SwapStr(condition, table + ".", alias + ".", false) + " or (" + alias +
                      "." + key + "001 is null)) and ";
        }
    }
    // Drops the trailing " and " (five characters) after the last condition.
    if (result.size() >= 5) result.resize(result.size() - 5);
    return result;
}

}  // namespace vyk
