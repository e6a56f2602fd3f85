#pragma once
// The deterministic demo company: reference data, suppliers, outsourced receipts and arrivals
// with their lines, inspection returns referencing them, workflow registry and sign-off history,
// and the message templates. Equal arguments give equal data.

namespace vyk::db {

class Database;

struct DemoSize {
    int vouchers = 20;  // return slips (supplier and return date)
    int lines = 5;      // most lines of one slip
};

// Empties every table of the company and fills it; the schema must exist. One transaction.
void generateDemo(Database& db, const DemoSize& size);

}  // namespace vyk::db
