/*
 * Hands each server test a database URL. SQLite gets a new temporary folder that is kept until the
 * process exits. PostgreSQL shares one cluster, built on first use with initdb and started with
 * pg_ctl in a temporary folder. The cluster listens on a loopback port found by binding port 0,
 * and it is stopped when the process's static objects are destroyed.
 */
#include "TestDatabases.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vyk::test {

namespace {

std::string pgBin()
{
    // PG_BIN overrides the binary folder; an unset or empty variable falls back to the fixed
    // default path.
    const char* env = std::getenv("PG_BIN");
    return env && *env ? env : "/usr/lib/postgresql/15/bin";
}

int freePort()
{
    // Binding port 0 makes the kernel choose a free port, which getsockname reads back before the
    // socket is closed.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("no free port");
    ::close(fd);
    return ntohs(addr.sin_port);
}

class PgCluster {
public:
    PgCluster()
    {
        if (!dir_.isValid())
            throw std::runtime_error("no temporary folder");
        folder_ = dir_.path().toStdString();  // mkdtemp names: letters, digits, '/', '-', '.'
        if (::geteuid() == 0) {
            // initdb refuses to run as root.
            const passwd* pw = ::getpwnam("postgres");
            if (!pw)
                throw std::runtime_error("running as root and there is no postgres user");
            if (::chown(folder_.c_str(), pw->pw_uid, pw->pw_gid) != 0)
                throw std::runtime_error("cannot hand the cluster folder to postgres");
            // Later commands, including the stop in the destructor, are prefixed with this so they
            // run as postgres.
            prefix_ = "runuser -u postgres -- ";
        }
        port_ = freePort();
        // Trust authentication for user vyk matches the password-free URL from url(). --no-sync
        // and fsync=off skip disk flushes in a throw-away cluster.
        run(pgBin() + "/initdb -D " + folder_ + "/data -A trust -U vyk --no-sync -E UTF8 --locale=C");
        // -w waits until the server accepts connections, -k puts its socket file in the temporary
        // folder, and listen_addresses keeps it on loopback.
        run(pgBin() + "/pg_ctl -D " + folder_ + "/data -w -l " + folder_ + "/log -o \"-p " + std::to_string(port_)
            + " -k " + folder_ + " -c listen_addresses=127.0.0.1 -c fsync=off\" start");
        // The destructor stops the server only once this is set.
        started_ = true;
    }
    ~PgCluster()
    {
        if (started_)
            std::system((prefix_ + pgBin() + "/pg_ctl -D " + folder_ + "/data -m immediate stop >/dev/null 2>&1").c_str());
    }
    std::string url() const { return "postgresql://vyk@127.0.0.1:" + std::to_string(port_) + "/postgres"; }

private:
    void run(const std::string& command)
    {
        // Output is discarded, and any non-zero exit status becomes an exception naming the
        // command.
        if (std::system((prefix_ + command + " >/dev/null 2>&1").c_str()) != 0)
            throw std::runtime_error("failed: " + command);
    }
    // QTemporaryDir replaces the XXXXXX suffix with unique characters when it makes the folder.
    QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/vyk-pg-XXXXXX")};
    std::string folder_, prefix_;
    int port_ = 0;
    bool started_ = false;
};

std::vector<std::unique_ptr<QTemporaryDir>>& sqliteFolders()
{
    // Keeps each SQLite folder, and so its database, until the process exits.
    static std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    return dirs;
}

}  // namespace

std::string backendName(Backend b) { return b == Backend::Sqlite ? "Sqlite" : "Postgres"; }

std::string freshDatabaseUrl(Backend backend, std::string* reason)
{
    if (backend == Backend::Sqlite) {
        sqliteFolders().push_back(std::make_unique<QTemporaryDir>());
        return "sqlite:" + sqliteFolders().back()->path().toStdString();
    }
    if (!QFileInfo::exists(QString::fromStdString(pgBin() + "/initdb"))) {
        *reason = "PostgreSQL server binaries not found in " + pgBin();
        return {};
    }
    // One cluster per test process; each test resets the demo schema it uses.
    static PgCluster cluster;
    // If the cluster's construction throws, the next Postgres call tries again, as with any
    // function-local static.
    return cluster.url();
}

}  // namespace vyk::test
