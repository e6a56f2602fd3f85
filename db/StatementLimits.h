#pragma once
// Limits on the statements of the company databases: how long one may run and how large its
// answer may grow, and a way to stop every statement running now (a stopping server). A
// statement past its time is interrupted inside the database (SQLite through a progress
// handler, PostgreSQL through statement_timeout), so it frees its worker instead of running on.

#include "platform/Variant.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class QSqlDatabase;

namespace vyk::db {

struct StatementLimits {
    int timeoutMs = 60000;  // a statement running longer is stopped (0: no limit)
    // An answer with more rows, or more bytes of values, is refused while it is read, before
    // it takes the memory (as values a row takes several times its size on the wire). The slip
    // statement of a 100,000-slip company answers 99,746 rows in 24 MB.
    std::size_t maxRows = 1000000;
    std::size_t maxBytes = std::size_t(64) << 20;
};

// Process-wide; the server sets them once at start (tests set short ones).
void setStatementLimits(const StatementLimits& limits);
StatementLimits statementLimits();

// Stops every statement running at this moment, in every thread. Thread-safe.
void cancelRunningStatements();

// Prepares a newly opened connection: SQLite gets the progress handler that stops statements,
// PostgreSQL its statement_timeout.
void prepareConnection(const QSqlDatabase& db);

// Watches one statement from its start until its last row is read.
class StatementWatch {
public:
    explicit StatementWatch(const QSqlDatabase& db);
    ~StatementWatch();
    StatementWatch(const StatementWatch&) = delete;
    StatementWatch& operator=(const StatementWatch&) = delete;

    // Adds a row to the answer; raises DbError once the answer is past the limits.
    void countRow(const std::vector<Variant>& row);
    // The text of a failed statement: why it was stopped when it was, else the database's text.
    std::string explain(const std::string& databaseText) const;

    // For the SQLite progress handler: true once the statement must stop.
    bool mustStop();

private:
    enum class Stop { None, Timeout, Cancel };

    StatementLimits limits_;
    std::chrono::steady_clock::time_point deadline_;
    std::uint64_t generation_;
    Stop stopped_ = Stop::None;
    std::atomic<bool> cancelled_{false};
    void* pgCancel_ = nullptr;  // PGcancel*, for cancelRunningStatements()
    StatementWatch* outer_;     // the statement this thread watched before this one
    std::size_t rows_ = 0;
    std::size_t bytes_ = 0;

    friend void cancelRunningStatements();
};

}  // namespace vyk::db
