/*
 * Keeps the process-wide limits and enforces them on each statement through a StatementWatch. The
 * constructor copies the limits, fixes the deadline and cancel generation and makes the watch the
 * thread's current statement. On PostgreSQL it also applies statement_timeout and registers a
 * cancel handle; the destructor undoes that and restores the thread's previous statement. SQLite
 * statements are stopped by the progress handler asking the current watch; PostgreSQL ones by the
 * server's timeout or the cancel request of cancelRunningStatements.
 */
#include "db/StatementLimits.h"

#include "db/Database.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstring>
#include <mutex>
#include <set>
#include <unordered_map>

namespace vyk::db {

namespace {

// Guards currentLimits, which one thread may set while others start statements.
std::mutex limitsMutex;
StatementLimits currentLimits;

// Statements that started before the last cancelRunningStatements() stop.
std::atomic<std::uint64_t> cancelGeneration{0};

// PostgreSQL statements running now, which cancelRunningStatements() reaches through libpq.
std::mutex runningMutex;
// Guarded by runningMutex; holds each PostgreSQL watch from its construction to its destruction.
std::set<StatementWatch*> runningPg;

// The statement this thread runs; the SQLite progress handler asks it whether to stop.
thread_local StatementWatch* threadStatement = nullptr;
// The statement_timeout each PostgreSQL connection of this thread has.
thread_local std::unordered_map<const void*, int> appliedPgTimeout;

// SQLite calls this every kProgressSteps virtual-machine steps; non-zero interrupts.
constexpr int kProgressSteps = 1000;
// The handler gets no user data and relies on the thread-local pointer, so it stops a statement
// only on the thread that created its watch. With no watch on the thread, the statement runs on.
int onSqliteProgress(void*) { return threadStatement && threadStatement->mustStop() ? 1 : 0; }

// Returns null when the handle's type name differs, which tells SQLite and PostgreSQL connections
// apart.
template <typename T>
T* driverHandle(const QSqlDatabase& db, const char* typeName)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || std::strcmp(handle.typeName(), typeName) != 0)
        return nullptr;
    return *static_cast<T* const*>(handle.constData());
}

void applyPgTimeout(const QSqlDatabase& db, PGconn* conn, int timeoutMs)
{
    // Skips the SET when this thread already applied the same value to this connection, so
    // repeated statements send no extra SET.
    const auto applied = appliedPgTimeout.find(conn);
    if (applied != appliedPgTimeout.end() && applied->second == timeoutMs)
        return;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SET statement_timeout = %1").arg(timeoutMs)))
        throw DbError("Cannot set the statement time limit");
    // Recorded only after the SET succeeds, so a failed SET is tried again next time.
    appliedPgTimeout[conn] = timeoutMs;
}

std::string durationText(int ms)
{
    // 60000 gives "60 s"; 1500 gives "1500 ms".
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

// About the bytes a value takes on the wire.
std::size_t wireBytes(const Variant& v)
{
    // Strings and bytes count their size plus 2; every other kind counts a fixed 9.
    switch (v.kind()) {
    case VarKind::String: return v.asString().size() + 2;
    case VarKind::Bytes: return v.asBytes().bytes.size() + 2;
    default: return 9;
    }
}

}  // namespace

void setStatementLimits(const StatementLimits& limits)
{
    std::lock_guard lock(limitsMutex);
    currentLimits = limits;
}

StatementLimits statementLimits()
{
    std::lock_guard lock(limitsMutex);
    return currentLimits;
}

void cancelRunningStatements()
{
    // Raised before the lock, so SQLite statements, which are not in runningPg, see it at their
    // next progress call. Watches created afterwards copy the new value and run on.
    ++cancelGeneration;
    std::lock_guard lock(runningMutex);
    for (StatementWatch* watch : runningPg) {
        // Marked so that explain reports a cancel even when only PostgreSQL's error text comes
        // back. PQcancel's failure text in error is dropped.
        watch->cancelled_ = true;
        char error[256];
        PQcancel(static_cast<PGcancel*>(watch->pgCancel_), error, sizeof error);
    }
}

void prepareConnection(const QSqlDatabase& db)
{
    // A connection of any other driver is left as it is.
    if (sqlite3* handle = driverHandle<sqlite3>(db, "sqlite3*"))
        sqlite3_progress_handler(handle, kProgressSteps, onSqliteProgress, nullptr);
    else if (PGconn* conn = driverHandle<PGconn>(db, "pg_conn*"))
        applyPgTimeout(db, conn, statementLimits().timeoutMs);
}

// limits_ is copied at start, so a later setStatementLimits does not change a running statement. A
// timeout of 0 makes the deadline the largest time point, which now() never reaches. Members
// initialize in declaration order, so deadline_ can read limits_.
StatementWatch::StatementWatch(const QSqlDatabase& db)
    : limits_(statementLimits()),
      deadline_(limits_.timeoutMs > 0 ? std::chrono::steady_clock::now() + std::chrono::milliseconds(limits_.timeoutMs)
                                      : std::chrono::steady_clock::time_point::max()),
      generation_(cancelGeneration),
      outer_(threadStatement)
{
    if (PGconn* conn = driverHandle<PGconn>(db, "pg_conn*")) {
        // Applied again because the limits may have changed since prepareConnection.
        applyPgTimeout(db, conn, limits_.timeoutMs);
        pgCancel_ = PQgetCancel(conn);
        std::lock_guard lock(runningMutex);
        runningPg.insert(this);
    }
    // outer_ keeps the watch this one replaces, so watches on one thread must end in the reverse
    // order of their start.
    threadStatement = this;
}

StatementWatch::~StatementWatch()
{
    threadStatement = outer_;
    if (pgCancel_) {
        {
            std::lock_guard lock(runningMutex);
            runningPg.erase(this);
        }
        // The handle is freed only after leaving runningPg under the lock, so
        // cancelRunningStatements never reaches a freed handle.
        PQfreeCancel(static_cast<PGcancel*>(pgCancel_));
    }
}

bool StatementWatch::mustStop()
{
    // The first reason found stays, so a cancelled statement keeps Cancel even after its deadline
    // passes.
    if (stopped_ == Stop::None && generation_ != cancelGeneration)
        stopped_ = Stop::Cancel;
    else if (stopped_ == Stop::None && std::chrono::steady_clock::now() >= deadline_)
        stopped_ = Stop::Timeout;
    return stopped_ != Stop::None;
}

void StatementWatch::countRow(const std::vector<Variant>& row)
{
    ++rows_;
    for (const Variant& v : row)
        bytes_ += wireBytes(v);
    // Checked after counting, so exactly maxRows rows pass and row maxRows + 1 throws.
    if (rows_ > limits_.maxRows)
        throw DbError("The answer has more than " + std::to_string(limits_.maxRows)
                      + " rows, the server's limit; narrow the conditions");
    if (bytes_ > limits_.maxBytes)
        throw DbError("The answer is larger than " + std::to_string(limits_.maxBytes >> 20)
                      + " MB, the server's limit; narrow the conditions");
}

std::string StatementWatch::explain(const std::string& databaseText) const
{
    // cancelled_ covers PostgreSQL statements stopped by PQcancel, where mustStop may never have
    // been called.
    const bool cancelled = stopped_ == Stop::Cancel || cancelled_;
    // PostgreSQL stops the statement itself when its statement_timeout passes.
    const bool timedOut = stopped_ == Stop::Timeout
                          || (pgCancel_ && !cancelled && databaseText.find("statement timeout") != std::string::npos);
    if (cancelled)
        return "The statement was stopped: the application server is shutting down";
    if (timedOut)
        return "The statement was stopped after running longer than the server's limit of "
               + durationText(limits_.timeoutMs);
    return databaseText;
}

}  // namespace vyk::db
