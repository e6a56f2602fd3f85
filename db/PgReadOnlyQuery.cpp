/*
 * Runs one row-returning statement on the libpq connection behind a Qt Sql PostgreSQL connection
 * and turns its text answer into a DataPacket. pgReadOnlyQuery takes the PGconn out of the Qt
 * driver handle, turns each parameter into text or null, opens a ReadOnlyTransaction and runs the
 * statement with PQexecParams. It then hands the result to packetOf, which names, types and sizes
 * each column and converts each cell by its type oid, while the StatementWatch counts rows against
 * the limits. The transaction's destructor rolls back once the packet is built, or when any step
 * throws.
 */
#include "db/PgReadOnlyQuery.h"

#include "db/Database.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <libpq-fe.h>

#include <charconv>
#include <memory>
#include <optional>

namespace vyk::db {

namespace {

// Type oids of the catalogue (pg_type) that get a kind of their own; every other type is text.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700,
              kFloat8 = 701, kNumeric = 1700;
// PQfmod of VARCHAR(n), CHAR(n) and NUMERIC carries this 4-byte header on top of the declared
// size.
constexpr int kVarHeader = 4;  // typmod of a sized type counts the varlena header

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Reaches the PGconn inside Qt's driver handle and throws DbError when the handle belongs to
// another driver or the connection is closed.
PGconn* connectionOf(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    // Qt names the handle's type after the structure behind libpq's PGconn.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
        throw DbError("The connection is not a PostgreSQL connection");
    // The QVariant holds the pointer itself, so its data is read as a PGconn*.
    PGconn* conn = *static_cast<PGconn* const*>(handle.constData());
    if (!conn)
        throw DbError("The PostgreSQL connection is closed");
    return conn;
}

std::string errorText(PGconn* conn, const PGresult* result)
{
    // The result's own message is preferred; the connection's message is used when there is no
    // result at all.
    std::string text = result ? PQresultErrorMessage(result) : PQerrorMessage(conn);
    // libpq messages end in a newline, which would otherwise end up in the DbError text.
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text.empty() ? "PostgreSQL answered without a result" : text;
}

Result command(PGconn* conn, const char* sql)
{
    // Any status other than PGRES_COMMAND_OK raises DbError with the server's text, as does a
    // missing result.
    Result r(PQexec(conn, sql), &PQclear);
    if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK)
        throw DbError(errorText(conn, r.get()));
    return r;
}

// Rolls the read-only transaction back however the statement ended.
class ReadOnlyTransaction {
public:
    explicit ReadOnlyTransaction(PGconn* conn) : conn_(conn)
    {
        // Literals must read as the statement checks read them, whatever the server default.
        command(conn_, "BEGIN READ ONLY; SET LOCAL standard_conforming_strings = on");
    }
    // The ROLLBACK's result and any failure are dropped, since a destructor must not throw and may
    // run while a DbError from the statement is in flight.
    ~ReadOnlyTransaction() { PQclear(PQexec(conn_, "ROLLBACK")); }
    // Copying is barred so that only one object rolls back a given transaction.
    ReadOnlyTransaction(const ReadOnlyTransaction&) = delete;
    ReadOnlyTransaction& operator=(const ReadOnlyTransaction&) = delete;

private:
    PGconn* conn_;
};

template <typename T>
std::string numberText(T value)
{
    // 32 bytes hold the longest text that to_chars gives for an int64 or a double.
    char buf[32];
    // Without a format, to_chars writes the shortest text that reads back as the same value, so
    // 0.1 becomes "0.1".
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, end);
}

// Values travel as text of unstated type, so the database reads each as its column needs.
std::optional<std::string> parameterText(const Variant& v)
{
    switch (v.kind()) {
    case VarKind::Empty:
    // nullopt becomes a null pointer in the value array, which PQexecParams sends as SQL NULL.
    case VarKind::Null: return std::nullopt;
    case VarKind::Boolean: return v.toBool() ? "true" : "false";
    case VarKind::Integer:
    case VarKind::Int64: return numberText(v.toInt64());
    case VarKind::Double:
    // A Date goes to the server as its double value.
    case VarKind::Date: return numberText(v.toDouble());
    case VarKind::String: return v.asString();
    case VarKind::Bytes: return v.asBytes().bytes;
    default: throw DbError("A " + std::string(kindName(v.kind())) + " value cannot be stored");
    }
}

// Maps a column's type oid to the packet's field type; any type not listed, such as text, date or
// timestamp, becomes "string".
std::string fieldType(Oid type)
{
    switch (type) {
    case kBool: return "boolean";
    case kBytea: return "blob";
    case kInt2:
    case kInt4: return "integer";
    case kInt8:
    case kOid: return "int64";
    case kFloat4:
    case kFloat8:
    case kNumeric: return "float";
    default: return "string";
    }
}

// The declared size: the byte size of fixed types, the precision of NUMERIC, the length of
// VARCHAR and CHAR; 0 when there is none.
int fieldSize(const PGresult* r, int column)
{
    const int size = PQfsize(r, column);
    const int mod = PQfmod(r, column);
    // NUMERIC's typmod is ((precision << 16) | scale) + 4. For NUMERIC(10,2) that is 655366; minus
    // 4 gives 655362, and shifting right by 16 gives 10. A NUMERIC without precision has typmod -1
    // and gives 0.
    if (PQftype(r, column) == kNumeric)
        return mod >= kVarHeader ? (mod - kVarHeader) >> 16 : 0;
    // Variable-length types report size -1. VARCHAR(30) has typmod 34 and gives 30; TEXT has
    // typmod -1 and falls through to give 0.
    if (size == -1 && mod >= kVarHeader)
        return mod - kVarHeader;
    // Fixed types give their byte size, e.g. 4 for INT4.
    return size > 0 ? size : 0;
}

// Decodes bytea text in PostgreSQL's hex format. It skips the leading "\x" and turns each pair of
// hex digits into one byte, so "\x4142" becomes "AB"; an odd last digit is not read.
std::string unhex(std::string_view text)
{
    std::string out;
    for (std::size_t i = 2; i + 1 < text.size(); i += 2) {
        unsigned byte = 0;
        std::from_chars(text.data() + i, text.data() + i + 2, byte, 16);
        out += static_cast<char>(byte);
    }
    return out;
}

Variant value(const PGresult* r, int row, int column)
{
    if (PQgetisnull(r, row, column))
        return Variant::null();
    // The length comes from PQgetlength, so the view covers the whole value.
    const std::string_view text(PQgetvalue(r, row, column), static_cast<std::size_t>(PQgetlength(r, row, column)));
    switch (PQftype(r, column)) {
    // PostgreSQL writes a boolean as "t" or "f" in text results.
    case kBool: return Variant(text == "t");
    case kBytea: return Variant(unhex(text));
    case kInt2:
    case kInt4: {
        int v = 0;
        std::from_chars(text.data(), text.data() + text.size(), v);
        return Variant(v);
    }
    case kInt8:
    case kOid: {
        std::int64_t v = 0;
        std::from_chars(text.data(), text.data() + text.size(), v);
        return Variant(v);
    }
    case kFloat4:
    case kFloat8:
    case kNumeric: {
        double v = 0;
        std::from_chars(text.data(), text.data() + text.size(), v);
        return Variant(v);
    }
    default: return Variant(std::string(text));
    }
}

// countRow runs after each row is built and before it is stored, so an answer past the limits
// throws before that row is kept.
DataPacket packetOf(const PGresult* r, StatementWatch& watch)
{
    DataPacket packet;
    const int columns = PQnfields(r);
    for (int c = 0; c < columns; ++c) {
        // PostgreSQL folds unquoted names to lower case; our schema and clients use upper case.
        std::string name = PQfname(r, c);
        for (char& ch : name)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        packet.fields.push_back({name, fieldType(PQftype(r, c)), fieldSize(r, c), name});
    }
    const int rows = PQntuples(r);
    packet.rows.reserve(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        std::vector<Variant> row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c)
            row.push_back(value(r, i, c));
        watch.countRow(row);
        packet.rows.push_back(std::move(row));
    }
    return packet;
}

}  // namespace

// Parameter texts are built first, so an unsupported value throws before the transaction begins.
// values points into texts, which must outlive the PQexecParams call.
DataPacket pgReadOnlyQuery(const QSqlDatabase& db, const std::string& sql, const std::vector<Variant>& params,
                           StatementWatch& watch)
{
    PGconn* conn = connectionOf(db);
    std::vector<std::optional<std::string>> texts;
    for (const Variant& p : params)
        texts.push_back(parameterText(p));
    std::vector<const char*> values;
    for (const auto& t : texts)
        values.push_back(t ? t->c_str() : nullptr);
    ReadOnlyTransaction transaction(conn);
    // No type oids are passed, so the server infers each parameter's type from its use. Parameters
    // and results both travel as text (result format 0).
    const Result r(PQexecParams(conn, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                                nullptr, 0),
                   &PQclear);
    // A statement that returns no rows, such as an INSERT or SET, has succeeded but is refused;
    // the rollback still undoes it.
    if (r && PQresultStatus(r.get()) == PGRES_COMMAND_OK)
        throw DbError("Only a statement that returns rows may be run here");
    if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK)
        throw DbError(errorText(conn, r.get()));
    // r is declared after the transaction, so the result is freed before the ROLLBACK runs.
    return packetOf(r.get(), watch);
}

}  // namespace vyk::db
