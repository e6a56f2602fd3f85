#pragma once
// Databases for the server tests: a temporary SQLite folder, or a throw-away PostgreSQL cluster
// started once per test process (initdb and pg_ctl in a temporary folder, on a free loopback
// port; as root the cluster runs as the postgres user).

#include <string>

namespace vyk::test {

enum class Backend { Sqlite, Postgres };

std::string backendName(Backend b);

// The URL of a fresh database for one test; empty for Postgres when the binaries are missing
// (reason then says why).
std::string freshDatabaseUrl(Backend backend, std::string* reason);

}  // namespace vyk::test
