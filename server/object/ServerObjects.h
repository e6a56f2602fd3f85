#pragma once
// The application server's objects: the report's remote data module ("TARN52S.TARN52RDM") and
// the host services ("VykHost.Services"), both created by ProgID through vyk::ClassRegistry so
// that they serve in-process callers and the network transport alike.

#include <string>

namespace vyk::server {

struct DatabaseConfig {
    // "sqlite:/path/folder-or-file" or "postgresql://user@host:port/db"
    std::string url;
    // Report the "(+)" outer-join dialect (1) instead of LEFT JOIN (0), for testing.
    bool reportDialect1 = false;
    // Shared secret of the network transport; unused in-process.
    std::string secret;
};

// Registers both ProgIDs on the given database (replacing an earlier registration).
void registerServerObjects(const DatabaseConfig& config);

// The embedded default used in-process when the client's server address is 127.0.0.1: env
// VYK_DB when set, else the SQLite folder $XDG_DATA_HOME/vyk/db (~/.local/share/vyk/db). The demo
// company is created there when it is missing.
DatabaseConfig defaultEmbeddedConfig();

// The company database id of the demo data.
inline constexpr const char* kDemoCompany = "DEMO";

// Creates (or recreates) the demo company in the database at url: schema, reference data and
// `vouchers` return slips with up to `lines` lines each. Deterministic for equal arguments.
// Returns 0 on success; raises on a database failure.
int initDemo(const std::string& url, int vouchers, int lines);

}  // namespace vyk::server
