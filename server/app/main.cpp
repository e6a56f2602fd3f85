// vyappserver: the application server program. Serves the report's remote data module and the
// host services over TCP on a company database, or creates the demo company.

#include "server/net/RpcServer.h"
#include "server/object/ServerObjects.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

const char kUsage[] =
    "Usage: vyappserver [options]\n"
    "  --listen HOST:PORT     serve on this address (port 0: any free port, printed)\n"
    "  --db URL               company database: sqlite:PATH or postgresql://user@host:port/db\n"
    "                         (default: the embedded SQLite folder, or $VYK_DB)\n"
    "  --init-demo PATH|URL   create the demo company DEMO there (a SQLite folder or file, or a URL)\n"
    "  --vouchers N           demo return slips (default 20)\n"
    "  --lines M              most lines of a demo slip (default 5)\n"
    "  --dialect1             report the \"(+)\" outer-join dialect (1) to clients\n"
    "  --secret-file FILE     clients must present the first line of FILE (blanks around it\n"
    "                         ignored; a blank line is refused)\n"
    "  --workers N            worker threads (default 4)\n"
    "  --help                 show this text\n";

struct Options {
    std::optional<std::string> listen, db, initDemo, secretFile;
    int vouchers = 20, lines = 5, workers = 4;
    bool dialect1 = false, help = false;
};

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

int number(const std::string& option, const std::string& text, int low)
{
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || value < low)
        throw UsageError(option + " needs a whole number of at least " + std::to_string(low) + ", got '" + text + "'");
    return value;
}

Options parse(const std::vector<std::string>& args)
{
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size())
                throw UsageError(a + " needs a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--listen")
            o.listen = value();
        else if (a == "--db")
            o.db = value();
        else if (a == "--init-demo")
            o.initDemo = value();
        else if (a == "--vouchers")
            o.vouchers = number(a, value(), 0);
        else if (a == "--lines")
            o.lines = number(a, value(), 0);
        else if (a == "--workers")
            o.workers = number(a, value(), 1);
        else if (a == "--secret-file")
            o.secretFile = value();
        else if (a == "--dialect1")
            o.dialect1 = true;
        else
            throw UsageError("Unknown option: " + a);
    }
    if (!o.help && !o.listen && !o.initDemo)
        throw UsageError("Nothing to do: give --listen or --init-demo");
    return o;
}

// A bare path names a SQLite folder (or file).
std::string databaseUrl(const std::string& text)
{
    return text.rfind("sqlite:", 0) == 0 || text.find("://") != std::string::npos ? text : "sqlite:" + text;
}

std::pair<std::string, int> endpoint(const std::string& text)
{
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        throw UsageError("--listen needs HOST:PORT, got '" + text + "'");
    return {text.substr(0, colon), number("--listen port", text.substr(colon + 1), 0)};
}

vyk::rpc::RpcServer* runningServer = nullptr;

extern "C" void onSignal(int)
{
    if (runningServer)
        runningServer->stop();
}

int serve(const Options& o)
{
    // Serve the named database, else the demo just created, else the embedded default.
    const std::optional<std::string> named = o.db ? o.db : o.initDemo;
    vyk::server::DatabaseConfig db =
        named ? vyk::server::DatabaseConfig{databaseUrl(*named)} : vyk::server::defaultEmbeddedConfig();
    db.reportDialect1 = o.dialect1;
    if (o.secretFile)
        db.secret = vyk::rpc::readSecretFile(*o.secretFile);
    vyk::server::registerServerObjects(db);

    const auto [host, port] = endpoint(*o.listen);
    vyk::rpc::ServerConfig config;
    config.host = host;
    config.port = port;
    config.secret = db.secret;
    config.workers = o.workers;
    vyk::rpc::RpcServer server(config);
    const int bound = server.listen();
    runningServer = &server;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::cout << "vyappserver listening on " << host << ":" << bound << std::endl;
    server.run();
    runningServer = nullptr;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        const Options o = parse(std::vector<std::string>(argv + 1, argv + argc));
        if (o.help) {
            std::cout << kUsage;
            return 0;
        }
        if (o.initDemo) {
            const std::string url = databaseUrl(*o.initDemo);
            vyk::server::initDemo(url, o.vouchers, o.lines);
            std::cout << "Demo company " << vyk::server::kDemoCompany << " created in " << url << " (" << o.vouchers
                      << " slips)" << std::endl;
        }
        return o.listen ? serve(o) : 0;
    } catch (const UsageError& e) {
        std::cerr << "vyappserver: " << e.what() << "\n" << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "vyappserver: " << e.what() << std::endl;
        return 1;
    }
}
