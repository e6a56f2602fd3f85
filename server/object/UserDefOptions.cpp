/*
 * Keeps named condition sets in two tables: one header row per program, owner and code in $$ADMUD,
 * and numbered component rows in $$ADMUE. Each service reads its parameters by position through
 * textAt, which throws a DispatchError naming the service when a required position is absent.
 * Insert and delete run inside one transaction that is rolled back and rethrown on any exception.
 * List values are flattened into a single text column with control-character markers by
 * encodeValue and rebuilt by decodeValue on read. Every read result is prefixed with its row count
 * by counted.
 */
#include "server/object/UserDefOptions.h"

#include "db/Database.h"
#include "platform/Dispatch.h"
#include "server/object/ServerSupport.h"

namespace vyk::server {

namespace {

// List values are stored as text: items ended by chr(4), columns separated by chr(1), after a
// leading chr(5) that tells them from plain text.
const char kList = '\x05', kItemEnd = '\x04', kColumn = '\x01';

// Non-array values are stored as plain text. Each item is expanded again into columns, and the
// item-end marker follows every item, the last included: [["A","x"],["B"]] becomes
// "\x05A\x01x\x04B\x04".
std::string encodeValue(const Variant& value)
{
    if (!value.isArray())
        return VarToStr(value);
    std::string out(1, kList);
    for (const Variant& item : elementsOf(value)) {
        bool first = true;
        for (const Variant& column : elementsOf(item)) {
            if (!first)
                out += kColumn;
            out += VarToStr(column);
            first = false;
        }
        out += kItemEnd;
    }
    return out;
}

// Text that is empty or lacks the leading chr(5) comes back unchanged as a string. Tracing
// "\x05A\x01x\x04B\x04" (size 7): the first end is 4, so the item is "A\x01x", giving ["A","x"];
// start becomes 5, the next end is 6, giving ["B"]; start becomes 7 and the loop stops. A lone
// "\x05" yields no items and an empty Variant.
Variant decodeValue(const std::string& text)
{
    if (text.empty() || text.front() != kList)
        return text;
    std::vector<Variant> items;
    std::size_t start = 1;
    while (start < text.size()) {
        const std::size_t end = text.find(kItemEnd, start);
        // A final item without a terminating chr(4) still runs to the end of the text.
        const std::string item = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::vector<Variant> columns;
        std::size_t c = 0;
        for (;;) {
            const std::size_t next = item.find(kColumn, c);
            columns.emplace_back(item.substr(c, next == std::string::npos ? std::string::npos : next - c));
            if (next == std::string::npos)
                break;
            c = next + 1;
        }
        items.push_back(VarArrayOf(std::move(columns)));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return items.empty() ? Variant() : VarArrayOf(std::move(items));
}

// Puts the row count first so the client receives [n, row...]; no rows gives [0].
Variant counted(const std::vector<Variant>& rows)
{
    // The braces make a one-element list holding the count, not a vector of that size.
    std::vector<Variant> out{static_cast<int>(rows.size())};
    out.insert(out.end(), rows.begin(), rows.end());
    return VarArrayOf(std::move(out));
}

std::string textAt(const std::vector<Variant>& p, std::size_t i, const char* service)
{
    if (i >= p.size())
        throw DispatchError(std::string(service) + ": parameter " + std::to_string(i) + " is missing");
    return VarToStr(p[i]);
}

}  // namespace

// Mode "1" lists the visible sets; any other mode reads the components of one set. Position 1 is
// never read.
Variant getUserDefOption(db::Database& db, const Variant& params)
{
    const std::vector<Variant> p = elementsOf(params);
    const std::string mode = textAt(p, 0, "GetUserDEFOption");
    const std::string user = textAt(p, 2, "GetUserDEFOption");
    const std::string program = textAt(p, 3, "GetUserDEFOption");
    std::vector<Variant> rows;
    if (mode == "1") {
        // Shared sets of other owners are listed too; ordering by code, then owner, keeps all sets
        // with the same code next to each other.
        for (const auto& r : db.rows("SELECT UD003, UD004, UD005, UD002 FROM $$ADMUD WHERE UD001 = ? "
                                     "AND (UD002 = ? OR UD005 = 'Y') ORDER BY UD003, UD002",
                                     {program, user}))
            rows.push_back(VarArrayOf(r));
        return counted(rows);
    }
    const std::string code = textAt(p, 4, "GetUserDEFOption");
    // The CASE puts the caller's own set first, so it wins over a shared set with the same code;
    // otherwise the owner that sorts first is taken.
    const auto owners = db.rows("SELECT UD002 FROM $$ADMUD WHERE UD001 = ? AND UD003 = ? AND (UD002 = ? OR UD005 = 'Y') "
                                "ORDER BY CASE WHEN UD002 = ? THEN 0 ELSE 1 END, UD002",
                                {program, code, user, user});
    if (owners.empty())
        return counted({});
    // Components come back in their UE004 sequence, the order in which they were saved, with list
    // values decoded.
    for (const auto& r : db.rows("SELECT UE005, UE006, UE007, UE008 FROM $$ADMUE WHERE UE001 = ? AND UE002 = ? "
                                 "AND UE003 = ? ORDER BY UE004",
                                 {program, owners[0][0], code}))
        rows.push_back(VarArrayOf({VarToStr(r[0]), decodeValue(VarToStr(r[1])), VarToStr(r[2]), VarToStr(r[3])}));
    return counted(rows);
}

// Validation errors are returned as text before any transaction starts. Saving deletes the
// caller's existing set of that code and writes it again, so a second save replaces the set rather
// than adding duplicate components.
Variant insertUserDefOption(db::Database& db, const Variant& params)
{
    const std::vector<Variant> p = elementsOf(params);
    const std::string user = textAt(p, 1, "InsertUserDEFOption");
    const std::string code = textAt(p, 2, "InsertUserDEFOption");
    const std::string name = textAt(p, 3, "InsertUserDEFOption");
    const std::string program = textAt(p, 4, "InsertUserDEFOption");
    // Only an exact "Y" at position 6 shares the set; a missing or different value gives "N".
    const std::string shared = p.size() > 6 && VarToStr(p[6]) == "Y" ? "Y" : "N";
    if (code.empty())
        return "[自訂代號] 欄位不可空白 !";
    if (name.empty())
        return "[自訂名稱] 欄位不可空白 !";
    db.begin();
    try {
        db.exec("DELETE FROM $$ADMUE WHERE UE001 = ? AND UE002 = ? AND UE003 = ?", {program, user, code});
        db.exec("DELETE FROM $$ADMUD WHERE UD001 = ? AND UD002 = ? AND UD003 = ?", {program, user, code});
        db.exec("INSERT INTO $$ADMUD (UD001, UD002, UD003, UD004, UD005, UD006) VALUES (?, ?, ?, ?, ?, ?)",
                {program, user, code, name, shared, todayText()});
        int seq = 0;
        for (const Variant& row : elementsOf(p.size() > 5 ? p[5] : Variant())) {
            const std::vector<Variant> r = elementsOf(row);
            // Component arrays shorter than four positions are padded with empty strings.
            auto at = [&](std::size_t i) { return i < r.size() ? r[i] : Variant(""); };
            // The sequence numbers start at 1 per save and fix the order in which getUserDefOption
            // returns the components.
            db.exec("INSERT INTO $$ADMUE (UE001, UE002, UE003, UE004, UE005, UE006, UE007, UE008) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                    {program, user, code, ++seq, VarToStr(at(0)), encodeValue(at(1)), VarToStr(at(2)), VarToStr(at(3))});
        }
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
    return "";
}

// Removes the set of the owner named in the parameters, components first and then the header. The
// header count decides the result: "" when a set was deleted, otherwise an error text; the
// transaction commits in both cases.
Variant deleteUserDefOption(db::Database& db, const Variant& params)
{
    const std::vector<Variant> p = elementsOf(params);
    const std::string owner = textAt(p, 1, "DelUserDEFOption");
    const std::string code = textAt(p, 2, "DelUserDEFOption");
    const std::string program = textAt(p, 3, "DelUserDEFOption");
    db.begin();
    try {
        db.exec("DELETE FROM $$ADMUE WHERE UE001 = ? AND UE002 = ? AND UE003 = ?", {program, owner, code});
        const int n = db.exec("DELETE FROM $$ADMUD WHERE UD001 = ? AND UD002 = ? AND UD003 = ?", {program, owner, code});
        db.commit();
        return n > 0 ? "" : "此自訂條件不存在!";
    } catch (...) {
        db.rollback();
        throw;
    }
}

}  // namespace vyk::server
