/*
 * Decides which client statement text may run. isSingleSelect relies on the database lexer.
 * parseSendLogInsert matches one INSERT form with a regular expression, checks each listed column
 * against a fixed set and reads the VALUES list with parseLiterals into plain strings for binding.
 */
#include "server/object/FreeSql.h"

#include "db/SqlLexer.h"
#include "platform/Dispatch.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>

namespace vyk::server {

namespace {

std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

const std::set<std::string>& sendLogColumns()
{
    // The only columns a send-out log INSERT may name; names are compared after trimming and
    // upper-casing.
    static const std::set<std::string> cols = {"COMPANY", "CREATOR", "USR_GROUP", "CREATE_DATE", "FLAG", "TA001",
                                               "TA002",   "TA003",   "TA004",     "TA005",       "TA006"};
    return cols;
}

// Reads a comma-separated list of single-quoted literals: "'a', 'it''s'" gives a and it's. Empty
// text, a trailing comma or an unquoted value such as 1 is refused.
std::vector<std::string> parseLiterals(const std::string& text)
{
    std::vector<std::string> values;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
    };
    for (;;) {
        skipBlanks();
        if (i >= text.size() || text[i] != '\'')
            throw DispatchError("Send-out log values must be quoted literals");
        std::string value;
        for (++i;; ++i) {
            if (i >= text.size())
                throw DispatchError("Send-out log value without closing quote");
            if (text[i] == '\'') {
                // A doubled quote inside a literal is one quote; a lone quote ends the literal.
                if (i + 1 < text.size() && text[i + 1] == '\'') {
                    value += '\'';
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
            value += text[i];
        }
        values.push_back(value);
        skipBlanks();
        if (i >= text.size())
            return values;
        if (text[i] != ',')
            throw DispatchError("Send-out log values must be separated by commas");
        ++i;
    }
}

}  // namespace

bool isSingleSelect(const std::string& sql)
{
    const std::string word = db::firstWord(sql);
    // WITH counts as a select too, and text holding a second statement is refused.
    return (word == "SELECT" || word == "WITH") && db::statementCount(sql) == 1;
}

std::optional<SendLogInsert> parseSendLogInsert(const std::string& sql)
{
    // The column list stops at the first ')', while the VALUES group is greedy up to the last ')'
    // before an optional ';', so a ')' inside a literal stays among the values.
    static const std::regex head(R"(^\s*INSERT\s+INTO\s+\$\$ADMTA\s*\(([^)]*)\)\s*VALUES\s*\(([\s\S]*)\)\s*;?\s*$)",
                                 std::regex::icase);
    std::smatch m;
    if (!std::regex_match(sql, m, head))
        return std::nullopt;
    SendLogInsert out;
    const std::string cols = m[1];
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = cols.find(',', start);
        // Example: "ta001 , Flag" gives TA001 and FLAG; an empty list "()" yields the name "" and
        // is refused as unknown.
        const std::string name = upper(trim(cols.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (!sendLogColumns().contains(name))
            throw DispatchError("Unknown send-out log column: " + name);
        if (std::find(out.columns.begin(), out.columns.end(), name) != out.columns.end())
            throw DispatchError("Send-out log column named twice: " + name);
        out.columns.push_back(name);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    out.values = parseLiterals(m[2]);
    if (out.values.size() != out.columns.size())
        throw DispatchError("Send-out log has " + std::to_string(out.columns.size()) + " columns and "
                            + std::to_string(out.values.size()) + " values");
    return out;
}

}  // namespace vyk::server
