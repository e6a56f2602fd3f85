#pragma once
// The lookup catalogue: for each (source, kind) that the option forms pass to the validator
// (QueryData, CheckValue) and to the pick lists (F2GetData), the statement with bound values and
// the order of the columns it returns. Callers rely on element positions of the rows, so the
// column order is part of the contract (documented in db/SCHEMA.md).

#include <string>
#include <string_view>
#include <vector>

namespace vyk::db {

struct LookupEntry {
    std::string source;  // table or source code as the forms pass it ("CMSMQ", "C")
    std::string kind;    // "01", "22", ...
    std::string checkSql;  // validator: one "?" per element of the parameter array
    std::string pickSql;   // pick list: one "?" per element of the filter array; empty: checkSql
    std::string purpose;

    const std::string& pickStatement() const { return pickSql.empty() ? checkSql : pickSql; }
};

const std::vector<LookupEntry>& lookupCatalogue();
// nullptr when the pair is not in the catalogue. Source and kind compare case-insensitively.
const LookupEntry* findLookup(std::string_view source, std::string_view kind);
// The number of "?" placeholders in a statement.
int placeholderCount(std::string_view sql);

}  // namespace vyk::db
