#pragma once
// The user-defined condition sets that the counter's named services keep (ADMUD, ADMUE): a code
// and name per program and owner, shared or private, with one row per option component
// [component, value, style, flag]; a list value is an array of items, each [code, texts...].

#include "platform/Variant.h"

#include <string>

namespace vyk::db {
class Database;
}

namespace vyk::server {

// "GetUserDEFOption": ["1", company, user, program] → [n, [code, name, shared, owner]...] of the
// user's own sets and the shared ones; ["2", company, user, program, code] → [n, row...] of that
// set (the user's own before a shared one of another owner).
Variant getUserDefOption(db::Database& db, const Variant& params);
// "InsertUserDEFOption": [company, user, code, name, program, rows, shared] → "" or an error
// text; replaces the user's own set of that code.
Variant insertUserDefOption(db::Database& db, const Variant& params);
// "DelUserDEFOption": [company, owner, code, program] → "" or an error text.
Variant deleteUserDefOption(db::Database& db, const Variant& params);

}  // namespace vyk::server
