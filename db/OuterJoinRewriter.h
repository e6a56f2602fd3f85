#pragma once
// Rewrites statements written with the "(+)" outer-join marker (equality predicates of a comma
// FROM list) into ANSI LEFT JOINs, so that statements of both dialects run on SQLite and
// PostgreSQL.

#include <functional>
#include <string>
#include <string_view>

namespace vyk::db {

// Answers whether table (without the $$ prefix, upper case) has the column (upper case); used to
// find the table of an unqualified column on the marked side of a predicate.
using HasColumn = std::function<bool(const std::string& table, const std::string& column)>;

// Returns sql unchanged when it holds no marker outside literals. Raises DbError when the marker
// is used in a way that has no LEFT JOIN equivalent here (inside OR, on both sides, on a column
// that no table or several tables of the FROM list own).
std::string rewriteOuterJoins(std::string_view sql, const HasColumn& hasColumn);

}  // namespace vyk::db
