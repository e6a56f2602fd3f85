// vyappserver: the application server program. Serves the report's remote data module and the
// host services over TCP on a company database, or creates the demo company.

#include "db/StatementLimits.h"
#include "server/net/RpcServer.h"
#include "server/object/ServerObjects.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <pthread.h>

namespace {

// Printed for --help on standard output, and after every UsageError on standard error.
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
    "  --tls-cert FILE        serve TLS (1.2 or later) only, with this PEM certificate (chain)\n"
    "  --tls-key FILE         the PEM private key of --tls-cert\n"
    "  --workers N            calls that run at the same time (default 4)\n"
    "  --statement-timeout MS stop a statement after MS milliseconds (default 60000, 0: never)\n"
    "  --max-reply-rows N     refuse answers of more rows (default 1000000)\n"
    "  --max-reply-mb N       refuse answers of more megabytes (default 64)\n"
    "  --max-request-mb N     refuse requests of more megabytes (default 8)\n"
    "  --handshake-timeout MS close clients that have not authenticated after MS (default 5000)\n"
    "  --idle-timeout S       close clients silent for S seconds (default 1800, 0: never)\n"
    "  --max-per-address N    connections one address may hold (default 64)\n"
    "  --help                 show this text\n";

// An unset optional string means the option was not given. server and limits hold the values that
// are passed on to RpcServer and setStatementLimits.
struct Options {
    std::optional<std::string> listen, db, initDemo, secretFile;
    int vouchers = 20, lines = 5;
    bool dialect1 = false, help = false;
    vyk::rpc::ServerConfig server;
    vyk::db::StatementLimits limits;
};

// Separates a bad command line (exit status 2, with the usage text) from failures while running
// (exit status 1).
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The whole text must be consumed by stoi and the value must reach low. For example, "12x" stops
// at used 2 of 3 and is refused. "99999999999" makes stoi throw out_of_range, leaving used at 0,
// and is refused. "-3" with low 0 is refused by the bound.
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
        // Consumes the argument after the option by advancing the loop index. A valued option that
        // comes last raises a UsageError.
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
            o.server.workers = number(a, value(), 1);
        else if (a == "--statement-timeout")
            o.limits.timeoutMs = number(a, value(), 0);
        else if (a == "--max-reply-rows")
            o.limits.maxRows = static_cast<std::size_t>(number(a, value(), 1));
        else if (a == "--max-reply-mb")
            o.limits.maxBytes = static_cast<std::size_t>(number(a, value(), 1)) << 20;
        else if (a == "--max-request-mb")
            o.server.maxFrameBytes = static_cast<std::size_t>(number(a, value(), 1)) << 20;
        else if (a == "--handshake-timeout")
            o.server.handshakeTimeoutMs = number(a, value(), 1);
        else if (a == "--idle-timeout")
            o.server.idleTimeoutMs = std::min(number(a, value(), 0), 2000000) * 1000;
        else if (a == "--max-per-address")
            o.server.maxConnectionsPerAddress = static_cast<std::size_t>(number(a, value(), 1));
        else if (a == "--secret-file")
            o.secretFile = value();
        else if (a == "--tls-cert")
            o.server.tlsCertificateFile = value();
        else if (a == "--tls-key")
            o.server.tlsKeyFile = value();
        else if (a == "--dialect1")
            o.dialect1 = true;
        else
            throw UsageError("Unknown option: " + a);
    }
    // --help alone is enough. Otherwise there must be something to serve or to create.
    if (!o.help && !o.listen && !o.initDemo)
        throw UsageError("Nothing to do: give --listen or --init-demo");
    // Both files are given or neither is.
    if (o.server.tlsCertificateFile.empty() != o.server.tlsKeyFile.empty())
        throw UsageError("--tls-cert and --tls-key go together");
    return o;
}

// A bare path names a SQLite folder (or file).
std::string databaseUrl(const std::string& text)
{
    // A value that already starts with "sqlite:" or contains "://" is kept as it is. For example,
    // "data/demo" becomes "sqlite:data/demo".
    return text.rfind("sqlite:", 0) == 0 || text.find("://") != std::string::npos ? text : "sqlite:" + text;
}

std::pair<std::string, int> endpoint(const std::string& text)
{
    // The split is at the last colon, so "::1:8080" gives host "::1" and port 8080. A colon at
    // position 0 (":8080") would leave the host empty and is refused. Port 0 passes the bound,
    // meaning any free port.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        throw UsageError("--listen needs HOST:PORT, got '" + text + "'");
    return {text.substr(0, colon), number("--listen port", text.substr(colon + 1), 0)};
}

// SIGINT and SIGTERM are taken by one thread, which stops the server and then stops the
// statements still running until the server is down, so that it exits within moments even in
// the middle of a long statement. A signal handler could do neither safely.
class StopOnSignal {
public:
    // sigwait only receives signals that are blocked; otherwise SIGINT and SIGTERM would take
    // their default action and end the process. Connection threads that run() creates later
    // inherit the blocked mask.
    explicit StopOnSignal(vyk::rpc::RpcServer& server)
    {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGINT);
        sigaddset(&signals_, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &signals_, nullptr);  // before any other thread exists
        thread_ = std::thread([this, &server] {
            int signal = 0;
            sigwait(&signals_, &signal);
            server.stop();
            // After stop(), running statements are cancelled every 100 ms until the destructor
            // sets finished_, which happens only once run() has returned.
            while (!finished_) {
                vyk::db::cancelRunningStatements();
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    }
    // finished_ is set before the signal is sent. A thread still in sigwait then wakes, finds
    // finished_ true and skips the loop. A thread already in the loop leaves it after its current
    // sleep.
    ~StopOnSignal()
    {
        finished_ = true;
        pthread_kill(thread_.native_handle(), SIGTERM);  // ends the wait when no signal came
        thread_.join();
    }
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;

private:
    sigset_t signals_;
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

// The database objects are registered and the statement limits set before the server is created.
// The server only gets its host, port and secret here.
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

    vyk::db::setStatementLimits(o.limits);
    vyk::rpc::ServerConfig config = o.server;
    std::tie(config.host, config.port) = endpoint(*o.listen);
    // The same secret the database configuration read from --secret-file. It is empty without that
    // option, and listen() then accepts only loopback addresses.
    config.secret = db.secret;
    vyk::rpc::RpcServer server(config);
    // The port actually bound, which is the one chosen by the system when 0 was asked for. This is
    // what gets printed.
    const int bound = server.listen();
    // Created after listen(), so a failure to bind throws before any signal thread exists. It
    // lives until serve returns, so its destructor runs only after run() has stopped.
    const StopOnSignal stopper(server);
    std::cout << "vyappserver listening on " << config.host << ":" << bound
              << (config.tlsCertificateFile.empty() ? "" : " (TLS)") << std::endl;
    server.run();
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
        // The demo is created before any serving starts, so "--init-demo X --listen H:P" creates X
        // and then serves it.
        if (o.initDemo) {
            const std::string url = databaseUrl(*o.initDemo);
            vyk::server::initDemo(url, o.vouchers, o.lines);
            std::cout << "Demo company " << vyk::server::kDemoCompany << " created in " << url << " (" << o.vouchers
                      << " slips)" << std::endl;
        }
        // Without --listen the program ends after creating the demo, or after printing the usage
        // text.
        return o.listen ? serve(o) : 0;
    } catch (const UsageError& e) {
        std::cerr << "vyappserver: " << e.what() << "\n" << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "vyappserver: " << e.what() << std::endl;
        return 1;
    }
}
