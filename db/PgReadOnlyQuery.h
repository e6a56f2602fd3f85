#pragma once
// Runs one statement on a PostgreSQL connection of Qt Sql through the extended query protocol
// of libpq, which takes exactly one statement per call (Qt's driver prepares with a PREPARE
// statement sent as text, which runs whatever follows a ";"). The statement runs in a read-only
// transaction that is always rolled back, so nothing it changes in the session outlives it.

#include "db/StatementLimits.h"
#include "platform/DataPacket.h"

#include <string>
#include <vector>

class QSqlDatabase;

namespace vyk::db {

// sql uses $1, $2, ... for the values; each row is counted against the answer limits by watch.
// Raises DbError with the database's message.
DataPacket pgReadOnlyQuery(const QSqlDatabase& db, const std::string& sql, const std::vector<Variant>& params,
                           StatementWatch& watch);

}  // namespace vyk::db
