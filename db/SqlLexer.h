#pragma once
// Reads statement text the way the databases do: string literals, quoted names and comments
// are told apart from code, so that checks and rewrites (the $$ prefix, placeholders, statement
// counts) look at code only. Text that SQLite and PostgreSQL would read differently is refused,
// so that a check made here holds on both.

#include <string>
#include <string_view>
#include <vector>

namespace vyk::db {

enum class SqlSpanKind { Code, Literal, QuotedName, Comment };

struct SqlSpan {
    SqlSpanKind kind;
    std::string_view text;
};

// Cuts sql into spans: literals '...' ('' inside) and E'...' (PostgreSQL escapes), quoted
// names "..." ("" inside), comments from -- to the end of the line (LF or CR) and /* ... */.
// Raises DbError for an unterminated literal, name or comment, "/*" inside a block comment
// (PostgreSQL nests them, SQLite does not), a backslash in an E'' literal, [ ] or ` quoting
// (SQLite names, PostgreSQL code), and a "$" in code that is not part of the table prefix "$$"
// (PostgreSQL reads $tag$ as the start of a literal).
std::vector<SqlSpan> sqlSpans(std::string_view sql);

// The statements of sql, counted by the ";" in its code; a piece holding nothing but blanks
// and comments is no statement. Raises DbError as sqlSpans does.
int statementCount(std::string_view sql);

// The first word of the code in upper case ("SELECT", "WITH", ...); empty when there is none.
std::string firstWord(std::string_view sql);

// sql with each "?" of its code numbered as PostgreSQL writes placeholders ($1, $2, ...).
std::string numberedPlaceholders(std::string_view sql);

}  // namespace vyk::db
