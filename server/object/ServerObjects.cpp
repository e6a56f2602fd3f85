/*
 * Registers the two server ProgIDs on one database configuration and picks the embedded default
 * database, creating its demo company there when it is missing. defaultEmbeddedConfig opens the
 * demo company and calls initDemo only when that company has no schema, so an existing demo
 * database is reused as it is.
 */
#include "server/object/ServerObjects.h"

#include "db/Database.h"
#include "db/DemoData.h"
#include "platform/Dispatch.h"
#include "server/object/HostServices.h"
#include "server/object/Tarn52RDM.h"

#include <QDir>
#include <QStandardPaths>

#include <cstdlib>

namespace vyk::server {

void registerServerObjects(const DatabaseConfig& config)
{
    auto& registry = ClassRegistry::instance();
    // The factories capture config by value, so every object created later gets the settings of
    // this registration.
    registry.registerClass("TARN52S.TARN52RDM", [config] { return std::make_shared<TTarn52RDM>(config); });
    registry.registerClass("VykHost.Services", [config] { return std::make_shared<TVykHostServices>(config); });
}

DatabaseConfig defaultEmbeddedConfig()
{
    DatabaseConfig config;
    // An empty VYK_DB counts as unset.
    if (const char* env = std::getenv("VYK_DB"); env && *env) {
        config.url = env;
    } else {
        QString base = qEnvironmentVariable("XDG_DATA_HOME");
        if (base.isEmpty())
            base = QDir::homePath() + QStringLiteral("/.local/share");
        config.url = "sqlite:" + (base + QStringLiteral("/vyk/db")).toStdString();
    }
    db::Database demo(config.url, kDemoCompany);
    if (!demo.hasSchema())
        initDemo(config.url, 20, 5);
    return config;
}

int initDemo(const std::string& url, int vouchers, int lines)
{
    if (vouchers < 0 || lines < 0)
        throw db::DbError("Demo size must not be negative");
    db::Database db(url, kDemoCompany);
    db.createSchema();  // adds tables that an older demo company lacks
    db::generateDemo(db, {vouchers, lines});
    return 0;
}

}  // namespace vyk::server
