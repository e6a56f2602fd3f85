#include "db/Database.h"

#include "db/PgReadOnlyQuery.h"
#include "db/SqlLexer.h"
#include "db/StatementLimits.h"
#include "platform/DataPacket.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

#include <atomic>
#include <cctype>
#include <map>
#include <regex>

namespace vyk::db {

namespace {

// The schema script compiled in as text; schemaStatements cuts it into single statements.
const char kSchemaSql[] =
#include "db/SchemaSql.inc"
    ;

// Connection names opened by this thread, removed when the thread ends.
struct ThreadConnections {
    // Maps a connection key, meaning the database key plus "|read" or "|write", to the Qt
    // connection name opened for it.
    std::map<std::string, QString> names;
    // The inner scope releases the QSqlDatabase copy before removeDatabase, because Qt does not
    // remove a connection that is still referenced.
    ~ThreadConnections()
    {
        for (const auto& entry : names) {
            {
                QSqlDatabase db = QSqlDatabase::database(entry.second, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(entry.second);
        }
    }
};

// thread_local because a Qt SQL connection may only be used from the thread that created it, so
// each thread opens its own.
thread_local ThreadConnections threadConnections;
// Shared by all threads, so it is atomic: each new connection name gets a distinct number.
std::atomic<int> connectionSerial{0};

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool isIdentifier(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

// Empty and Null both bind as SQL NULL. A Date binds as its double day number. Any kind not listed
// throws a DbError rather than binding.
QVariant toQt(const Variant& v)
{
    switch (v.kind()) {
    case VarKind::Empty:
    case VarKind::Null: return QVariant();
    case VarKind::Boolean: return QVariant(v.toBool());
    case VarKind::Integer: return QVariant(v.toInt());
    case VarKind::Int64: return QVariant(static_cast<qlonglong>(v.toInt64()));
    case VarKind::Double:
    case VarKind::Date: return QVariant(v.toDouble());
    case VarKind::Bytes: return QVariant(QByteArray::fromStdString(v.asBytes().bytes));
    case VarKind::String: return QVariant(qs(v.asString()));
    default: throw DbError("A " + std::string(kindName(v.kind())) + " value cannot be stored");
    }
}

// A SQL NULL becomes Variant::null(). Any type not listed, including Qt date and time values,
// comes back as its text.
Variant fromQt(const QVariant& v)
{
    if (v.isNull())
        return Variant::null();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UInt: return Variant(v.toInt());
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return Variant(static_cast<std::int64_t>(v.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float: return Variant(v.toDouble());
    case QMetaType::Bool: return Variant(v.toBool());
    case QMetaType::QByteArray: return Variant(v.toByteArray().toStdString());
    default: return Variant(v.toString().toStdString());
    }
}

// Uses the same type grouping as fromQt, so a field's declared type agrees with the kind of its
// values.
std::string fieldType(const QSqlField& f)
{
    switch (f.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UInt: return "integer";
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return "int64";
    case QMetaType::Double:
    case QMetaType::Float: return "float";
    case QMetaType::Bool: return "boolean";
    case QMetaType::QByteArray: return "blob";
    default: return "string";
    }
}

// Prefers the driver's own message and falls back to Qt's text when the driver gives none.
std::string sqlError(const QSqlError& e)
{
    std::string text = e.databaseText().toStdString();
    if (text.empty())
        text = e.text().toStdString();
    return text;
}

// The rows of an executed query, counted against the answer limits as they are read;
// PostgreSQL folds unquoted names to lower case, while our schema and clients use upper case.
DataPacket packetOf(QSqlQuery q, bool postgres, StatementWatch& watch)
{
    DataPacket packet;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        const std::string name = postgres ? upper(f.name().toStdString()) : f.name().toStdString();
        // A length that is unknown or not positive is stored as 0. The column name serves as both
        // the field name and its label.
        packet.fields.push_back({name, fieldType(f), f.length() > 0 ? f.length() : 0, name});
    }
    while (q.next()) {
        Row row;
        row.reserve(static_cast<std::size_t>(rec.count()));
        for (int i = 0; i < rec.count(); ++i)
            row.push_back(fromQt(q.value(i)));
        // The watch sees each row before the row is kept, so an answer limit can stop the read
        // part-way through.
        watch.countRow(row);
        packet.rows.push_back(std::move(row));
    }
    // next() also returns false on a failed fetch, so the error is checked here, after the loop.
    if (q.lastError().isValid())
        throw DbError(sqlError(q.lastError()));
    return packet;
}

// A SQLite file as a URI, so that the open mode can say whether the file may be created.
QString sqliteUri(const std::string& file, const char* mode)
{
    return QUrl::fromLocalFile(QString::fromStdString(file)).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=")
           + QLatin1String(mode);
}

}  // namespace

DbUrl DbUrl::parse(const std::string& url)
{
    DbUrl out;
    out.text = url;
    if (url.rfind("sqlite:", 0) == 0) {
        out.kind = Kind::Sqlite;
        out.path = url.substr(7);
        if (out.path.rfind("//", 0) == 0)
            out.path = out.path.substr(2);
        if (out.path.empty())
            throw DbError("Database URL has no SQLite path: " + url);
        return out;
    }
    static const std::regex pg(
        R"(^postgres(?:ql)?://(?:([^:@/]+)(?::([^@/]*))?@)?([^:/]*)(?::(\d+))?/([A-Za-z0-9_]+)(?:\?reader=([A-Za-z0-9_]+))?$)");
    std::smatch m;
    if (!std::regex_match(url, m, pg))
        throw DbError("Database URL must be sqlite:PATH or postgresql://user@host:port/db: " + url);
    out.kind = Kind::Postgres;
    out.user = m[1];
    out.password = m[2];
    out.host = m[3].length() ? m[3].str() : "127.0.0.1";
    out.port = m[4].length() ? std::stoi(m[4]) : 5432;
    out.database = m[5];
    if (m[6].length())
        out.reader = m[6];
    return out;
}

bool DbUrl::singleFile() const
{
    const QFileInfo info(qs(path));
    // Single-file mode when the path is an existing file or ends in .db or .sqlite. Otherwise the
    // path is a folder holding one file per company.
    return info.isFile() || path.ends_with(".db") || path.ends_with(".sqlite");
}

// At most 20 characters, all letters, digits or underscores. The id goes into file names and into
// quoted schema names.
bool isValidCompanyId(std::string_view id) { return id.size() <= 20 && isIdentifier(id); }

Database::Database(const std::string& url, std::string company)
    : url_(DbUrl::parse(url)), company_(std::move(company))
{
    if (!isValidCompanyId(company_))
        throw DbError("Invalid company database id: " + company_);
    // One connection per SQLite file; on PostgreSQL every company is a schema of one database.
    key_ = url_.text + "|" + (url_.kind == DbUrl::Kind::Sqlite && !url_.singleFile() ? company_ : std::string());
}

std::string Database::sqliteFile() const
{
    // In folder mode the file is PATH/COMPANY.db, for example "data/C01.db".
    return url_.singleFile() ? url_.path : QDir(qs(url_.path)).filePath(qs(company_) + QStringLiteral(".db")).toStdString();
}

QSqlDatabase Database::handle(Access access)
{
    // Reading and writing use separate connections, because a read connection is opened read-only
    // (SQLite) or as the reader role (PostgreSQL).
    const std::string key = key_ + (access == Access::Read ? "|read" : "|write");
    auto it = threadConnections.names.find(key);
    if (it != threadConnections.names.end()) {
        {
            QSqlDatabase db = QSqlDatabase::database(it->second, false);
            // The copy is scoped so that it is released before removeDatabase runs on a closed
            // connection.
            if (db.isOpen())
                return db;
        }
        // Closed after a failure: drop it and open a new one.
        QSqlDatabase::removeDatabase(it->second);
        threadConnections.names.erase(it);
    }
    // Qt keeps connection names per process, and a plug-in carries its own copy of this code
    // next to the host's: the counter's address tells the copies apart, so neither replaces the
    // other's connection.
    const QString name = QStringLiteral("vyk-db-%1-%2")
                             .arg(quintptr(&connectionSerial), 0, 16)
                             .arg(++connectionSerial);
    QSqlDatabase db = open(access, name);
    // The name is recorded only after open succeeds; on failure open has already removed it.
    threadConnections.names[key] = name;
    return db;
}

// SQLite opens an existing file only (read-only for reading); createSchema makes the file.
// PostgreSQL reads as the reader role, which has no right to write.
QSqlDatabase Database::open(Access access, const QString& name)
{
    QSqlDatabase db;
    if (url_.kind == DbUrl::Kind::Sqlite) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(sqliteUri(sqliteFile(), access == Access::Read ? "ro" : "rw"));
        // QSQLITE_BUSY_TIMEOUT makes a locked database wait up to 10,000 ms before failing.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=10000")
                             + (access == Access::Read ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(qs(url_.host));
        db.setPort(url_.port);
        db.setDatabaseName(qs(url_.database));
        // Reads log in as the reader role and writes as the URL's user.
        db.setUserName(qs(access == Access::Read ? url_.reader : url_.user));
        // The reader's password, if it has one, comes from the password file of libpq.
        db.setPassword(qs(access == Access::Read ? std::string() : url_.password));
    }
    if (!db.open()) {
        // The message names neither the server's files nor the URL, which may hold a password.
        const std::string message = sqlError(db.lastError());
        // The handle is cleared before removeDatabase, so Qt holds no reference to the connection
        // being removed.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw DbError("Cannot open the database of company " + company_ + ": " + message);
    }
    if (url_.kind == DbUrl::Kind::Sqlite && access == Access::Write) {
        // Readers and one writer at a time across workers and processes.
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    }
    prepareConnection(db);
    return db;
}

// Only code spans from sqlSpans are rewritten; string literals and other spans are copied
// unchanged. Each "$$" becomes the prefix and a lone "$" stays. For company C01, "FROM $$CMSML"
// becomes FROM "C01".CMSML on PostgreSQL and "FROM CMSML" on SQLite.
std::string Database::resolve(std::string_view sql) const
{
    const std::string prefix = isPostgres() ? "\"" + company_ + "\"." : std::string();
    std::string out;
    out.reserve(sql.size() + 16);
    for (const SqlSpan& span : sqlSpans(sql)) {
        if (span.kind != SqlSpanKind::Code) {
            out += span.text;
            continue;
        }
        for (std::size_t i = 0; i < span.text.size(); ++i) {
            if (span.text[i] == '$' && i + 1 < span.text.size() && span.text[i + 1] == '$') {
                out += prefix;
                ++i;
            } else {
                out += span.text[i];
            }
        }
    }
    return out;
}

// Runs a statement; with values, or when asked, it is prepared and bound. The server's own
// statements without values run directly: PostgreSQL cannot prepare DDL.
QSqlQuery Database::run(QSqlDatabase db, std::string_view sql, const std::vector<Variant>& params, bool prepare)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const QString text = qs(resolve(sql));
    // With no values and no request to prepare, the text runs directly, which keeps DDL off the
    // prepare path.
    if (params.empty() && !prepare) {
        if (!q.exec(text))
            throw DbError(sqlError(q.lastError()));
        return q;
    }
    if (!q.prepare(text))
        throw DbError(sqlError(q.lastError()));
    // Values bind positionally, one for each "?" in order, so the count and order must match the
    // statement.
    for (const Variant& p : params)
        q.addBindValue(toQt(p));
    if (!q.exec())
        throw DbError(sqlError(q.lastError()));
    return q;
}

int Database::exec(std::string_view sql, const std::vector<Variant>& params)
{
    QSqlDatabase db = handle();  // a new connection when the database dropped this thread's one
    // The watch is only used here to reword a failure through explain.
    const StatementWatch watch(db);
    try {
        return run(db, sql, params, false).numRowsAffected();
    } catch (const DbError& e) {
        throw DbError(watch.explain(e.what()));
    }
}

DataPacket Database::readOnlyQuery(std::string_view sql, const std::vector<Variant>& params)
{
    const std::string text = resolve(sql);
    // Counted on the resolved text, so for example "SELECT 1; DELETE FROM $$CMSML" is refused
    // before any connection is used.
    if (statementCount(text) != 1)
        throw DbError("Exactly one statement may be run at a time");
    QSqlDatabase db = handle(Access::Read);
    // Before the read-only transaction: a time limit set inside it would end with it.
    StatementWatch watch(db);
    try {
        if (isPostgres())
            return pgReadOnlyQuery(db, numberedPlaceholders(text), params, watch);
        return packetOf(run(db, sql, params, true), false, watch);
    } catch (const DbError& e) {
        throw DbError(watch.explain(e.what()));
    }
}

DataPacket Database::query(std::string_view sql, const std::vector<Variant>& params, bool readOnly)
{
    if (readOnly)
        return readOnlyQuery(sql, params);
    QSqlDatabase db = handle();
    StatementWatch watch(db);
    try {
        // The write connection's query path, with PostgreSQL's lower-case column names raised to
        // upper case.
        return packetOf(run(db, sql, params, false), isPostgres(), watch);
    } catch (const DbError& e) {
        throw DbError(watch.explain(e.what()));
    }
}

std::vector<Row> Database::rows(std::string_view sql, const std::vector<Variant>& params)
{
    // Runs on the write connection, because query is called with its default.
    return query(sql, params).rows;
}

void Database::begin()
{
    // The transaction lives on this thread's write connection, so begin, the execs and commit must
    // all run on the same thread.
    if (!handle().transaction())
        throw DbError(sqlError(handle().lastError()));
}

void Database::commit()
{
    if (!handle().commit())
        throw DbError(sqlError(handle().lastError()));
}

// The result of the rollback is ignored, so rollback never throws over an earlier error.
void Database::rollback() { handle().rollback(); }

bool Database::hasSchema()
{
    if (isPostgres())
        return !rows("SELECT 1 FROM information_schema.tables WHERE table_schema = ? AND table_name = 'cmsml'",
                     {company_})
                    .empty();
    // The file check comes first because opening a missing file throws, and the answer should be
    // false instead.
    if (!QFileInfo(qs(sqliteFile())).isFile())
        return false;
    return !rows("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'CMSML'").empty();
}

void Database::createSchema()
{
    if (isPostgres()) {
        exec("CREATE SCHEMA IF NOT EXISTS \"" + company_ + "\"");
    } else {
        // An empty file is an empty SQLite database; connections never create one themselves.
        QFile file(qs(sqliteFile()));
        // Creates the parent folders and an empty file, which the "rw" connections then open as a
        // new database.
        if (!QDir().mkpath(QFileInfo(file).absolutePath()) || !file.open(QIODevice::ReadWrite))
            throw DbError("Cannot create the database file of company " + company_);
    }
    // Every schema statement runs in one transaction. Any failure rolls back and rethrows,
    // including a failure in grantReader on PostgreSQL.
    begin();
    try {
        for (const std::string& s : schemaStatements())
            exec(s);
        if (isPostgres())
            grantReader();
        commit();
    } catch (...) {
        rollback();
        throw;
    }
}

// Client statements run as the reader role: it may use the company's schema and read its tables.
void Database::grantReader()
{
    // Creates the reader role with LOGIN if it is missing. GRANT ... ON ALL TABLES covers only the
    // tables that exist at this moment.
    const std::string role = "\"" + url_.reader + "\"";
    if (rows("SELECT 1 FROM pg_roles WHERE rolname = ?", {url_.reader}).empty())
        exec("CREATE ROLE " + role + " LOGIN");
    exec("GRANT USAGE ON SCHEMA \"" + company_ + "\" TO " + role);
    exec("GRANT SELECT ON ALL TABLES IN SCHEMA \"" + company_ + "\" TO " + role);
}

int Database::columnLength(const std::string& table, const std::string& column)
{
    if (!isIdentifier(table) || !isIdentifier(column))
        return 0;
    if (isPostgres()) {
        const auto r = rows("SELECT character_maximum_length FROM information_schema.columns "
                            "WHERE table_schema = ? AND table_name = ? AND column_name = ?",
                            {company_, QString::fromStdString(table).toLower().toStdString(),
                             QString::fromStdString(column).toLower().toStdString()});
        // A missing column, or one with no character length, gives 0.
        return r.empty() || r[0][0].isNull() ? 0 : r[0][0].toInt();
    }
    for (const Row& r : rows("PRAGMA table_info(" + table + ")")) {
        if (upper(r[1].toString()) != upper(column))
            continue;
        static const std::regex len(R"(\((\d+)\))");
        std::smatch m;
        const std::string type = r[2].toString();
        return std::regex_search(type, m, len) ? std::stoi(m[1]) : 0;
    }
    return 0;
}

std::vector<std::string> Database::columns(const std::string& table)
{
    std::vector<std::string> out;
    if (!isIdentifier(table))
        return out;
    if (isPostgres()) {
        // Listed in ordinal order and raised to upper case, so both engines give names like
        // "MA001".
        for (const Row& r : rows("SELECT column_name FROM information_schema.columns WHERE table_schema = ? "
                                 "AND table_name = ? ORDER BY ordinal_position",
                                 {company_, QString::fromStdString(table).toLower().toStdString()}))
            out.push_back(upper(r[0].toString()));
    } else {
        for (const Row& r : rows("PRAGMA table_info(" + table + ")"))
            out.push_back(upper(r[1].toString()));
    }
    return out;
}

std::vector<std::string> schemaStatements()
{
    std::vector<std::string> out;
    std::string current;
    std::string text = kSchemaSql;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        // A statement ends only at a line holding nothing but ";". Lines starting with "--" are
        // dropped, and any other line is kept with its newline.
        if (line == ";") {
            out.push_back(current);
            current.clear();
        } else if (!line.starts_with("--")) {
            current += line + "\n";
        }
    }
    // Text after the last ";" line is kept only if it has something besides spaces and newlines.
    if (current.find_first_not_of(" \n") != std::string::npos)
        out.push_back(current);
    return out;
}

}  // namespace vyk::db
