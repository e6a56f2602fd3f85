/*
 * Serves the report client's remote data module over one company database. Connect opens the
 * database and records the program, user, context and main table; the database members then work
 * through database(), which raises until Connect has succeeded. The constructor registers the
 * members by name, and the methods are wrapped by reportingErrors so failures reach the caller as
 * automation errors. The read-only providers pass client SELECTs through an outer-join rewrite,
 * which is backed by a per-connection column cache. pvdConSave and the scheme calls keep query
 * conditions in $$GENES, keyed by name, user and program. Format layouts live in $$WARRANT, and
 * sign-off steps come from $$KQSTP.
 */
#include "server/object/Tarn52RDM.h"

#include "db/Database.h"
#include "db/OuterJoinRewriter.h"
#include "platform/DataPacket.h"
#include "platform/LegacyText.h"
#include "platform/rpc/UpdateDelta.h"
#include "server/object/FreeSql.h"
#include "server/object/ServerSupport.h"
#include "server/object/SignOffData.h"

#include <algorithm>
#include <regex>

namespace vyk::server {

namespace {

// Every text argument goes through textOf, so legacy byte strings are decoded before use.
std::string text(const Variant& v) { return textOf(v); }

// Joins the elements with CRLF; a scalar gives its own text and Empty gives an empty text.
std::string joinLines(const Variant& lines)
{
    std::string out;
    bool first = true;
    for (const Variant& line : elementsOf(lines)) {
        if (!first)
            out += "\r\n";
        out += text(line);
        first = false;
    }
    return out;
}

// The scheme key [name, user, program] as bound values.
std::vector<Variant> schemeKey(const Variant& key)
{
    // Missing elements raise DispatchError naming Scheme key; each part is turned to text so the
    // bound values compare as strings.
    return {text(elementAt(key, 0, "Scheme key")), text(elementAt(key, 1, "Scheme key")),
            text(elementAt(key, 2, "Scheme key"))};
}

const char kSchemeExists[] = "此方案名称已经存在！";
const char kSchemeMissing[] = "此方案不存在！";

}  // namespace

TTarn52RDM::TTarn52RDM(DatabaseConfig config) : DispatchObject("TTarn52RDM"), config_(std::move(config))
{
    // Registration happens here, so the object answers every member as soon as it exists.
    registerMembers();
}

TTarn52RDM::~TTarn52RDM() = default;

void TTarn52RDM::add(std::string_view name, Method method)
{
    // Every method added through add is wrapped by reportingErrors; properties are wrapped one by
    // one, and SQLType is not wrapped.
    addMethod(name, reportingErrors(std::move(method)));
}

void TTarn52RDM::registerMembers()
{
    add("Connect", [this](Args& a) { return connect(arg(a, 0, "Connect")); });
    addProperty("PowerData", reportingErrors([this](Args&) { return powerData(); }));
    // SQLType reads only the config, so it answers before Connect.
    addProperty("SQLType", [this](Args&) { return Variant(config_.reportDialect1 ? 1 : 0); });
    add("AS_GetRecords", [this](Args& a) {
        // The command text and parameters are optional; the pvdConSave provider ignores both.
        return getRecords(text(arg(a, 0, "AS_GetRecords")), a.size() > 1 ? text(a[1]) : std::string(),
                          a.size() > 2 ? a[2] : Variant());
    });
    add("AS_ApplyUpdates",
        [this](Args& a) { return applyUpdates(text(arg(a, 0, "AS_ApplyUpdates")), arg(a, 1, "AS_ApplyUpdates")); });
    add("RunDeleteSQL", [this](Args& a) { return runDeleteSql(arg(a, 0, "RunDeleteSQL")); });
    add("LoadTable", [this](Args& a) { return loadTable(arg(a, 0, "LoadTable")); });
    add("InsertConTable", [this](Args& a) { return insertConTable(arg(a, 0, "InsertConTable")); });
    add("DeleteConTable", [this](Args& a) { return deleteConTable(arg(a, 0, "DeleteConTable")); });
    add("ChangeConName",
        [this](Args& a) { return changeConName(arg(a, 0, "ChangeConName"), arg(a, 1, "ChangeConName")); });
    add("RunFreeSQL", [this](Args& a) { return runFreeSql(text(arg(a, 0, "RunFreeSQL"))); });
    add("GetBlobField", [this](Args& a) {
        // Only checks that a second argument exists; a[1] is passed by reference so getBlobField
        // writes its result into that argument slot.
        arg(a, 1, "GetBlobField");
        return getBlobField(a[0], a[1]);
    });
    add("RunUpdFlagSQL", [this](Args& a) { return runUpdFlagSql(arg(a, 0, "RunUpdFlagSQL")); });
    add("RunInsUpdSQL", [this](Args& a) {
        // The first argument is read as a boolean that picks update (true) or insert (false).
        return runInsUpdSql(arg(a, 0, "RunInsUpdSQL").toBool(), arg(a, 1, "RunInsUpdSQL"), arg(a, 2, "RunInsUpdSQL"),
                            arg(a, 3, "RunInsUpdSQL"));
    });
    add("SimpleSql", [this](Args& a) { return simpleSql(text(arg(a, 0, "SimpleSql"))); });
    add("UpdatePrintCount", [this](Args& a) { return updatePrintCount(arg(a, 0, "UpdatePrintCount")); });
    add("GetKqData", [this](Args& a) { return getKqData(text(arg(a, 0, "GetKqData"))); });
    add("GetWebserviceKqData", [this](Args& a) { return getWebserviceKqData(text(arg(a, 0, "GetWebserviceKqData"))); });
}

db::Database& TTarn52RDM::database()
{
    if (!db_)
        throw DispatchError("The application server is not connected to a company database: call Connect first");
    return *db_;
}

Variant TTarn52RDM::connect(const Variant& params)
{
    const std::vector<Variant> p = elementsOf(params);
    // Program, user and company are required; context and main table default to empty.
    if (p.size() < 3)
        throw DispatchError("Connect expects [program, user, company, context, main table]");
    const std::string company = companyId(p[2]);
    // The new database is opened and checked before db_ is replaced, so a failed Connect leaves
    // any earlier connection in place.
    auto database = std::make_unique<db::Database>(config_.url, company);
    if (!database->hasSchema())
        throw DispatchError("Company database " + company + " does not exist");
    db_ = std::move(database);
    // Cached column lists belong to the previous company and are dropped.
    columnCache_.clear();
    programId_ = text(p[0]);
    userId_ = text(p[1]);
    contextId_ = p.size() > 3 ? text(p[3]) : std::string();
    mainTable_ = p.size() > 4 ? text(p[4]) : std::string();
    // The scheme owner starts as the connecting user and program; LoadTable can switch it to
    // another owner.
    schemeUser_ = userId_;
    schemeProgram_ = programId_;
    return true;
}

Variant TTarn52RDM::powerData()
{
    // Reads the user's recorded permissions for this program; only the first matching row is used.
    const auto rows = database().rows("SELECT DP003, DP004, DP005, DP006, DP007, DP008 FROM $$ADMDP "
                                      "WHERE DP001 = ? AND DP002 = ?",
                                      {userId_, programId_});
    if (rows.empty()) {
        // No restriction recorded: every permission letter granted, no row or table conditions.
        return VarArrayOf({"", userId_ + ",Y,Y,YYYYYYYY,,", "", "", "N", VarArrayOf({0})});
    }
    const auto& r = rows.front();
    // Table conditions are stored one "TABLE condition" per line: [count, entry...].
    std::vector<Variant> entries{0};
    const std::string lines = text(r[5]);
    std::size_t start = 0;
    while (start < lines.size()) {
        std::size_t end = lines.find('\n', start);
        if (end == std::string::npos)
            end = lines.size();
        std::string entry = lines.substr(start, end - start);
        // A trailing CR is dropped so CRLF and LF lines split alike, and blank lines are skipped:
        // "A x\r\n\r\nB y" gives [2, "A x", "B y"].
        if (!entry.empty() && entry.back() == '\r')
            entry.pop_back();
        if (!entry.empty())
            entries.push_back(entry);
        start = end + 1;
    }
    entries[0] = static_cast<int>(entries.size() - 1);
    return VarArrayOf({text(r[0]), text(r[1]), text(r[2]), text(r[3]), text(r[4]), VarArrayOf(std::move(entries))});
}

bool TTarn52RDM::hasColumn(const std::string& table, const std::string& column)
{
    // Each table's column list is read once per connection and then answered from the cache.
    auto it = columnCache_.find(table);
    if (it == columnCache_.end()) {
        const auto cols = database().columns(table);
        it = columnCache_.emplace(table, std::set<std::string>(cols.begin(), cols.end())).first;
    }
    return it->second.contains(column);
}

DataPacket TTarn52RDM::readOnlySelect(const std::string& sql, const Variant& params)
{
    // Only a text that isSingleSelect accepts reaches the rewrite and the query.
    if (!isSingleSelect(sql))
        throw DispatchError("Only a single SELECT statement may be run here");
    // The rewrite asks hasColumn about table columns, which fills columnCache_ as a side effect.
    const std::string runnable =
        db::rewriteOuterJoins(sql, [this](const std::string& t, const std::string& c) { return hasColumn(t, c); });
    return database().query(runnable, elementsOf(params), true);
}

Variant TTarn52RDM::getRecords(const std::string& provider, const std::string& commandText, const Variant& params)
{
    // Provider names are compared in their foldName form against lower-case names.
    const std::string name = foldName(provider);
    if (name == "provider1" || name == "provider2" || name == "pvdtemp")
        return readOnlySelect(commandText, params).toVariant();
    if (name == "pvdconsave")
        return database()
            .query("SELECT NCONDITION, CREATOR, PROGRAMME, CREATE_DATE, SCONDITION, VCONDITION FROM $$GENES "
                   "WHERE CREATOR = ? AND PROGRAMME = ? ORDER BY NCONDITION",
                   {schemeUser_, schemeProgram_}, true)
            .toVariant();
    throw DispatchError("Provider not found: " + provider);
}

// The delta of "pvdConSave" (platform/rpc/UpdateDelta.h): modified, inserted and deleted scheme
// rows as one transaction. Answers the number of rows that could not be applied.
Variant TTarn52RDM::applyUpdates(const std::string& provider, const Variant& delta)
{
    if (foldName(provider) != "pvdconsave")
        throw DispatchError("Provider " + provider + " is read-only");
    const UpdateDelta changes = UpdateDelta::fromVariant(delta);
    // Maps the delta's fields to these columns by name: at[k] is the delta index of column k, or
    // -1 when the delta lacks that column.
    static const std::vector<std::string> columns = {"NCONDITION",  "CREATOR",    "PROGRAMME",
                                                     "CREATE_DATE", "SCONDITION", "VCONDITION"};
    std::vector<int> at(columns.size(), -1);
    for (std::size_t i = 0; i < changes.fields.size(); ++i) {
        const auto it = std::find(columns.begin(), columns.end(), changes.fields[i].name);
        if (it == columns.end())
            throw DispatchError("Delta field " + changes.fields[i].name + " does not belong to pvdConSave");
        at[static_cast<std::size_t>(it - columns.begin())] = static_cast<int>(i);
    }
    // The three key columns must be present because every update and delete finds its row by them.
    if (at[0] < 0 || at[1] < 0 || at[2] < 0)
        throw DispatchError("Delta of pvdConSave must hold NCONDITION, CREATOR and PROGRAMME");
    auto valueOf = [&](const std::vector<Variant>& row, std::size_t column) {
        // A column missing from the delta reads as an empty text, so an insert writes "" there.
        return at[column] < 0 ? Variant("") : row[static_cast<std::size_t>(at[column])];
    };
    auto keyOf = [&](const std::vector<Variant>& row) {
        return std::vector<Variant>{valueOf(row, 0), valueOf(row, 1), valueOf(row, 2)};
    };
    static const char* where = " WHERE NCONDITION = ? AND CREATOR = ? AND PROGRAMME = ?";
    auto& db = database();
    int errors = 0;
    // All changes run in one transaction, and any exception rolls all of them back and reaches the
    // caller; rows that simply matched nothing are only counted.
    db.begin();
    try {
        for (const UpdateDelta::Change& c : changes.changes) {
            if (c.kind == UpdateDelta::Kind::Deleted) {
                // A delete that removes no row counts as one error.
                errors += db.exec(std::string("DELETE FROM $$GENES") + where, keyOf(c.original)) > 0 ? 0 : 1;
                continue;
            }
            if (c.kind == UpdateDelta::Kind::Inserted) {
                std::vector<Variant> values;
                for (std::size_t k = 0; k < columns.size(); ++k)
                    values.push_back(valueOf(c.current, k));
                // The insert's row count is not checked; only an exception from exec stops it.
                db.exec("INSERT INTO $$GENES (NCONDITION, CREATOR, PROGRAMME, CREATE_DATE, SCONDITION, VCONDITION) "
                        "VALUES (?, ?, ?, ?, ?, ?)",
                        values);
                continue;
            }
            // Only the columns the delta carries are written.
            std::string set;
            std::vector<Variant> values;
            for (std::size_t k = 0; k < columns.size(); ++k) {
                if (at[k] < 0)
                    continue;
                set += (set.empty() ? "" : ", ") + columns[k] + " = ?";
                values.push_back(valueOf(c.current, k));
            }
            // The row is found by its original key, so an edited key is written by the SET and
            // matched by the old values.
            const std::vector<Variant> key = keyOf(c.original);
            values.insert(values.end(), key.begin(), key.end());
            if (db.exec("UPDATE $$GENES SET " + set + where, values) > 0)
                continue;
            // A rename already made by ChangeConName leaves the row under its new key.
            if (db.rows(std::string("SELECT 1 FROM $$GENES") + where, keyOf(c.current)).empty())
                ++errors;
        }
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
    return errors;
}

Variant TTarn52RDM::runDeleteSql(const Variant& key)
{
    // Answers the number of deleted layout rows.
    return database().exec("DELETE FROM $$WARRANT WHERE NT001 = ? AND NT002 = ?",
                           {text(elementAt(key, 0, "RunDeleteSQL")), text(elementAt(key, 1, "RunDeleteSQL"))});
}

Variant TTarn52RDM::loadTable(const Variant& key)
{
    // Sets the scheme owner that the pvdConSave provider uses later, then answers how many schemes
    // that owner has.
    schemeUser_ = text(elementAt(key, 0, "LoadTable"));
    schemeProgram_ = text(elementAt(key, 1, "LoadTable"));
    const auto rows = database().rows("SELECT COUNT(*) FROM $$GENES WHERE CREATOR = ? AND PROGRAMME = ?",
                                      {schemeUser_, schemeProgram_});
    // COUNT returns one row even when there are no schemes, answering 0.
    return rows.front().front().toInt();
}

Variant TTarn52RDM::insertConTable(const Variant& record)
{
    const std::vector<Variant> r = elementsOf(record);
    // The element order is name, user, date, program, two condition texts and an overwrite flag;
    // the key is name, user and program (elements 0, 1 and 3).
    if (r.size() < 7)
        throw DispatchError("InsertConTable expects 7 elements");
    const std::string name = text(r[0]);
    if (name.empty())
        return "方案名不可空白!";
    auto& db = database();
    const std::vector<Variant> key{name, text(r[1]), text(r[3])};
    const bool exists =
        !db.rows("SELECT 1 FROM $$GENES WHERE NCONDITION = ? AND CREATOR = ? AND PROGRAMME = ?", key).empty();
    // An existing scheme is overwritten only when element 6 is true; otherwise kSchemeExists is
    // answered and nothing changes.
    if (exists && !r[6].toBool())
        return kSchemeExists;
    if (exists)
        db.exec("UPDATE $$GENES SET CREATE_DATE = ?, SCONDITION = ?, VCONDITION = ? "
                "WHERE NCONDITION = ? AND CREATOR = ? AND PROGRAMME = ?",
                {text(r[2]), text(r[4]), text(r[5]), key[0], key[1], key[2]});
    else
        db.exec("INSERT INTO $$GENES (NCONDITION, CREATOR, PROGRAMME, CREATE_DATE, SCONDITION, VCONDITION) "
                "VALUES (?, ?, ?, ?, ?, ?)",
                {key[0], key[1], key[2], text(r[2]), text(r[4]), text(r[5])});
    // An empty text means success; each failure above answers a message text instead.
    return "";
}

Variant TTarn52RDM::deleteConTable(const Variant& key)
{
    const int n = database().exec("DELETE FROM $$GENES WHERE NCONDITION = ? AND CREATOR = ? AND PROGRAMME = ?",
                                  schemeKey(key));
    return n > 0 ? "" : kSchemeMissing;
}

Variant TTarn52RDM::changeConName(const Variant& oldKey, const Variant& newKey)
{
    const std::vector<Variant> from = schemeKey(oldKey);
    const std::vector<Variant> to = schemeKey(newKey);
    // The new name is checked before any lookup and answers the same message as InsertConTable.
    if (to[0].toString().empty())
        return "方案名不可空白!";
    auto& db = database();
    // Renaming onto an existing key is refused, including a rename to the same key.
    if (!db.rows("SELECT 1 FROM $$GENES WHERE NCONDITION = ? AND CREATOR = ? AND PROGRAMME = ?", to).empty())
        return kSchemeExists;
    const int n = db.exec("UPDATE $$GENES SET NCONDITION = ?, CREATOR = ?, PROGRAMME = ? "
                          "WHERE NCONDITION = ? AND CREATOR = ? AND PROGRAMME = ?",
                          {to[0], to[1], to[2], from[0], from[1], from[2]});
    return n > 0 ? "" : kSchemeMissing;
}

Variant TTarn52RDM::runFreeSql(const std::string& sql)
{
    // A send-out log INSERT recognised by parseSendLogInsert is rebuilt into $$ADMTA with bound
    // values, so only its column names enter the SQL text.
    if (auto insert = parseSendLogInsert(sql)) {
        std::string cols, marks;
        std::vector<Variant> values;
        for (std::size_t i = 0; i < insert->columns.size(); ++i) {
            cols += (i ? ", " : "") + insert->columns[i];
            marks += i ? ", ?" : "?";
            values.emplace_back(insert->values[i]);
        }
        // Answers the number of inserted rows.
        return database().exec("INSERT INTO $$ADMTA (" + cols + ") VALUES (" + marks + ")", values);
    }
    if (!isSingleSelect(sql))
        throw DispatchError("RunFreeSQL runs a SELECT or the send-out log INSERT only");
    // The SELECT is run only to count its rows; the rows themselves are not returned.
    return static_cast<int>(readOnlySelect(sql, Variant()).rows.size());
}

Variant TTarn52RDM::getBlobField(const Variant& key, Variant& out)
{
    const auto rows = database().rows("SELECT NT003, NT005 FROM $$WARRANT WHERE NT001 = ? AND NT002 = ?",
                                      {text(elementAt(key, 0, "GetBlobField")), text(elementAt(key, 1, "GetBlobField"))});
    // With no layout the out argument is cleared and 0 answered; otherwise the out argument gets
    // [sequence NT003, layout NT005] and the call answers 1.
    if (rows.empty()) {
        out = Variant();
        return 0;
    }
    out = VarArrayOf({text(rows[0][0]), text(rows[0][1])});
    return 1;
}

Variant TTarn52RDM::runUpdFlagSql(const Variant& key)
{
    // The lock holds only while the sequence is the one the client read: a layout saved by
    // someone else in between has a new sequence and the lock fails.
    const int n = database().exec("UPDATE $$WARRANT SET NT007 = 'Y' WHERE NT001 = ? AND NT002 = ? "
                                  "AND COALESCE(NT003, '') = ?",
                                  {text(elementAt(key, 2, "RunUpdFlagSQL")), text(elementAt(key, 3, "RunUpdFlagSQL")),
                                   text(elementAt(key, 1, "RunUpdFlagSQL"))});
    return n > 0 ? 1 : -1;
}

Variant TTarn52RDM::runInsUpdSql(bool isUpdate, const Variant& lines, const Variant& header, const Variant& sizeKb)
{
    const std::vector<Variant> h = elementsOf(header);
    if (h.size() != 7)
        throw DispatchError("RunInsUpdSQL expects a header of 7 elements");
    auto& db = database();
    const std::string layout = joinLines(lines);
    // A numeric size argument is used as given; otherwise the size is the layout's byte length in
    // whole kilobytes, so 2500 bytes give 2.
    const int size = sizeKb.isNumeric() ? sizeKb.toInt() : static_cast<int>(layout.size() / 1024);
    if (isUpdate) {
        // An update replaces the layout and resets the lock flag NT007 to N.
        const int n = db.exec("UPDATE $$WARRANT SET NT003 = ?, NT004 = ?, NT005 = ?, NT006 = ?, NT007 = 'N', "
                              "MODIFIER = ?, MODI_DATE = ? WHERE NT001 = ? AND NT002 = ?",
                              {text(h[3]), text(h[6]), layout, size, text(h[1]), todayText(), text(h[4]), text(h[5])});
        return n > 0 ? 1 : -1;
    }
    const std::string name = text(h[4]);
    // A new name longer than the column allows, measured in legacy bytes, is refused with -1
    // rather than cut; a limit of 0 or less means there is no check.
    const int limit = db.columnLength("WARRANT", "NT002");
    if (limit > 0 && vyk::legacyByteLength(name) > limit)
        return -1;
    // A duplicate name within the same NT001 also answers -1.
    if (!db.rows("SELECT 1 FROM $$WARRANT WHERE NT001 = ? AND NT002 = ?", {text(h[3]), name}).empty())
        return -1;
    // A new layout starts with sequence '0' and unlocked.
    db.exec("INSERT INTO $$WARRANT (NT001, NT002, NT003, NT004, NT005, NT006, NT007, COMPANY, CREATOR, USR_GROUP, "
            "CREATE_DATE) VALUES (?, ?, '0', ?, ?, ?, 'N', ?, ?, ?, ?)",
            {text(h[3]), name, text(h[6]), layout, size, text(h[0]), text(h[1]), text(h[2]), todayText()});
    return 1;
}

Variant TTarn52RDM::simpleSql(const std::string& sql)
{
    // The format-name limit is asked with a catalogue query of another database family; it is
    // answered from this database's own catalogue.
    static const std::regex catalogue(
        R"(select\s+col\.length\s+from\s+syscolumns\s+col\s+inner\s+join\s+sysobjects\s+obj\s+on\s+obj\.id\s*=\s*col\.id\s+)"
        R"(where\s+obj\.name\s*=\s*'(\w+)'\s+and\s+col\.name\s*=\s*'(\w+)'\s*;?\s*)",
        std::regex::icase);
    std::smatch m;
    // Only the full catalogue query matches; its table and column names feed columnLength, and a
    // non-positive length answers Empty.
    if (std::regex_match(sql, m, catalogue)) {
        const int length = database().columnLength(m[1], m[2]);
        if (length <= 0)
            return Variant();
        // The length is returned as a 1 x 1 grid, so the caller reads it like any query result.
        Variant grid = VarArrayCreate({0, 0, 0, 0});
        grid.at(0, 0) = length;
        return grid;
    }
    const DataPacket packet = readOnlySelect(sql, Variant());
    if (packet.rows.empty())
        return Variant();
    // Rows become a two-dimensional array indexed [row, column], unlike the column-major step
    // table; no rows answers Empty.
    Variant grid = VarArrayCreate(
        {0, static_cast<int>(packet.rows.size()) - 1, 0, static_cast<int>(packet.fields.size()) - 1});
    for (std::size_t r = 0; r < packet.rows.size(); ++r)
        for (std::size_t c = 0; c < packet.fields.size(); ++c)
            grid.at(static_cast<int>(r), static_cast<int>(c)) = packet.rows[r][c];
    return grid;
}

// Keys of a printed slip line: source document type, number and line (TJ002, TJ003, TJ004).
Variant TTarn52RDM::updatePrintCount(const Variant& keys)
{
    // A NULL count is treated as 0, so the first print sets TJ009 to 1, and TJ010 gets today's
    // date. Answers the number of lines updated.
    return database().exec("UPDATE $$MOCTJ SET TJ009 = COALESCE(TJ009, 0) + 1, TJ010 = ? "
                           "WHERE TJ002 = ? AND TJ003 = ? AND TJ004 = ?",
                           {todayText(), text(elementAt(keys, 0, "UpdatePrintCount")),
                            text(elementAt(keys, 1, "UpdatePrintCount")), text(elementAt(keys, 2, "UpdatePrintCount"))});
}

namespace {

std::vector<std::vector<SignOffStep>> loadSteps(db::Database& db, const std::vector<SignOffForm>& forms)
{
    std::vector<std::vector<SignOffStep>> all;
    for (const SignOffForm& f : forms) {
        std::vector<SignOffStep> steps;
        // Steps are read per form in SP005 order; the first 13 columns feed the reply table and
        // SP023 becomes the remark.
        for (const auto& r : db.rows("SELECT SP010, SP011, SP012, SP013, SP014, SP015, SP016, SP017, SP018, SP019, "
                                     "SP020, SP021, SP022, SP023 FROM $$KQSTP WHERE SP001 = ? AND SP002 = ? "
                                     "ORDER BY SP005",
                                     {f.formType, f.sheetNo})) {
            SignOffStep s;
            for (int c = 0; c < 13; ++c)
                s.columns.push_back(text(r[static_cast<std::size_t>(c)]));
            s.remark = text(r[13]);
            steps.push_back(std::move(s));
        }
        all.push_back(std::move(steps));
    }
    return all;
}

}  // namespace

Variant TTarn52RDM::getKqData(const std::string& request)
{
    // Both sign-off calls parse the same request and load steps the same way; they differ only in
    // the reply shape.
    const auto forms = parseSignOffRequest(request);
    return signOffArrayReply(forms, loadSteps(database(), forms));
}

Variant TTarn52RDM::getWebserviceKqData(const std::string& request)
{
    const auto forms = parseSignOffRequest(request);
    return signOffXmlReply(forms, loadSteps(database(), forms));
}

}  // namespace vyk::server
