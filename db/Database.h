#pragma once
// A company database of the application server: SQLite (one file per company) or PostgreSQL
// (one schema per company). Statements name tables as $$TABLE; resolve() maps the prefix to the
// company. Each thread gets its own connection (Qt Sql connections belong to one thread), so
// objects served by a worker pool may move between threads between calls.

#include "platform/Variant.h"

#include <string>
#include <string_view>
#include <vector>

class QSqlDatabase;
class QString;
class QSqlQuery;

namespace vyk {
struct DataPacket;
}

namespace vyk::db {

class StatementWatch;

// Raised for a bad URL, a bad company id or a failing statement (with the database's message).
class DbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DbUrl {
    enum class Kind { Sqlite, Postgres };
    Kind kind = Kind::Sqlite;
    std::string path;  // SQLite: a folder (one "<company>.db" each) or a single file
    std::string user, password, host, database;
    int port = 5432;
    // PostgreSQL: the role that logs in for client statements; it may only read.
    std::string reader = "vyk_reader";
    std::string text;  // the URL as given

    // "sqlite:/path" or "postgresql://user[:password]@host[:port]/db[?reader=ROLE]"; raises DbError.
    static DbUrl parse(const std::string& url);
    // A SQLite path naming one file (".db", ".sqlite" or an existing file) serves every company.
    bool singleFile() const;
};

// Company ids name files and schemas: letters, digits and "_" only, 1 to 20 characters.
bool isValidCompanyId(std::string_view id);

using Row = std::vector<Variant>;

class Database {
public:
    // Raises DbError for a bad URL or company id. Connects lazily.
    Database(const std::string& url, std::string company);

    const DbUrl& url() const { return url_; }
    const std::string& company() const { return company_; }
    bool isPostgres() const { return url_.kind == DbUrl::Kind::Postgres; }

    // Replaces every $$ outside quoted literals with the company's table prefix.
    std::string resolve(std::string_view sql) const;

    // Runs a statement with bound values (each "?"); returns the rows affected.
    int exec(std::string_view sql, const std::vector<Variant>& params = {});
    // Runs a SELECT with bound values. readOnly marks a statement a client wrote or chose: it
    // must be one statement, runs prepared (so the database takes no second one), and runs on
    // the company's read-only connection (SQLite: the file opened read-only; PostgreSQL: the
    // reader role, in a read-only transaction that is rolled back).
    DataPacket query(std::string_view sql, const std::vector<Variant>& params = {},
                     bool readOnly = false);
    std::vector<Row> rows(std::string_view sql, const std::vector<Variant>& params = {});

    void begin();
    void commit();
    void rollback();

    // True when the company's tables exist (CMSML is there). Never creates the company.
    bool hasSchema();
    // Creates the company (file or schema) and every table that is missing; on PostgreSQL also
    // the reader role when it is missing, with the right to read the company's tables.
    void createSchema();
    // The declared length of a VARCHAR column, 0 when unknown.
    int columnLength(const std::string& table, const std::string& column);
    // Names of the columns of a table, upper case.
    std::vector<std::string> columns(const std::string& table);

private:
    enum class Access { Write, Read };
    QSqlDatabase handle(Access access = Access::Write);
    QSqlDatabase open(Access access, const QString& name);
    std::string sqliteFile() const;
    QSqlQuery run(QSqlDatabase db, std::string_view sql, const std::vector<Variant>& params, bool prepare);
    DataPacket readOnlyQuery(std::string_view sql, const std::vector<Variant>& params);
    void grantReader();

    DbUrl url_;
    std::string company_;
    std::string key_;
};

// The statements of the company schema, in creation order.
std::vector<std::string> schemaStatements();

}  // namespace vyk::db
