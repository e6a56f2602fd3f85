#pragma once
// Checks of statement text that clients send: only single SELECT statements run through the
// providers and RunFreeSQL, and the one write RunFreeSQL accepts is the send-out log INSERT,
// whose literals are parsed here so that the server binds them instead of running the text.

#include <optional>
#include <string>
#include <vector>

namespace vyk::server {

// True for one SELECT (or WITH ... SELECT) statement, read as the databases read it (literals,
// quoted names and comments are not code). Raises db::DbError for text the databases would read
// differently (db/SqlLexer.h).
bool isSingleSelect(const std::string& sql);

struct SendLogInsert {
    std::vector<std::string> columns;  // upper case, each a column of ADMTA, no repeats
    std::vector<std::string> values;   // the literals, quotes removed and '' undoubled
};

// Parses "INSERT INTO $$ADMTA (cols) VALUES ('v', ...)". nullopt when the text is not that
// statement; raises DispatchError when it is but cannot be read (unknown column, a value that is
// not a quoted literal, counts that differ).
std::optional<SendLogInsert> parseSendLogInsert(const std::string& sql);

}  // namespace vyk::server
