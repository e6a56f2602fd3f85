// Many clients at once against a vyappserver process on a SQLite demo company, without and with
// 512 idle sockets held open by another process (from 127.0.0.2, as another host would):
//   50 clients x 1,000 small calls (the SQLType property of the remote data module)
//   50 clients x 1,000 one-row provider fetches (AS_GetRecords on "Provider1")
// Reports errors, latency p50/p99, calls per second and the server's resident memory before
// and after each phase. The figures without idle sockets are the baseline of the run; a last
// phase lifts the per-address cap and the handshake deadline to show what they prevent.
//
//   bench_load [clients] [calls]      (defaults 50 and 1000)

#include "platform/DataPacket.h"
#include "platform/Dispatch.h"
#include "platform/rpc/RpcClient.h"
#include "server/object/ServerObjects.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace vyk;
using Clock = std::chrono::steady_clock;

constexpr int kIdleSockets = 512;
constexpr int kIdleMaxSeconds = 600;  // the idle process ends by itself at the latest after this

std::filesystem::path programFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

long residentKbOf(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 10, '\n');
    }
    return 0;
}

// vyappserver serving the demo company on an ephemeral loopback port.
struct ServerProcess {
    ServerProcess(const std::string& dbFolder, std::vector<std::string> extra)
    {
        std::vector<std::string> args = {(programFolder() / "vyappserver").string(), "--listen", "127.0.0.1:0", "--db",
                                         "sqlite:" + dbFolder};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (::pipe(out) != 0)
            throw std::runtime_error("pipe");
        pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        std::string seen;
        char chunk[256];
        const std::string marker = "listening on 127.0.0.1:";
        while (port == 0) {
            const ssize_t n = ::read(out[0], chunk, sizeof chunk);
            if (n <= 0)
                throw std::runtime_error("vyappserver did not start: " + seen);
            seen.append(chunk, static_cast<std::size_t>(n));
            const auto at = seen.find(marker);
            if (at != std::string::npos && seen.find('\n', at) != std::string::npos)
                port = std::stoi(seen.substr(at + marker.size()));
        }
        ::close(out[0]);
    }
    ~ServerProcess()
    {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    pid_t pid = -1;
    int port = 0;
};

// Another process that keeps kIdleSockets connections open from 127.0.0.2 without ever sending,
// opening a new one whenever the server closes one.
struct IdleSockets {
    explicit IdleSockets(int port)
    {
        pid = ::fork();
        if (pid == 0) {
            hold(port);
            ::_exit(0);
        }
    }
    ~IdleSockets()
    {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }

    static int open(int port)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        ::inet_pton(AF_INET, "127.0.0.2", &addr.sin_addr);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        return fd;
    }

    [[noreturn]] static void hold(int port)
    {
        std::vector<pollfd> fds(kIdleSockets);
        for (pollfd& p : fds)
            p = {open(port), POLLIN, 0};
        const auto end = Clock::now() + std::chrono::seconds(kIdleMaxSeconds);
        while (Clock::now() < end) {
            ::poll(fds.data(), fds.size(), 200);
            for (pollfd& p : fds) {
                if (p.revents == 0)
                    continue;
                ::close(p.fd);  // closed (or refused) by the server: take its place again
                p = {open(port), POLLIN, 0};
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        ::_exit(0);
    }

    pid_t pid = -1;
};

struct PhaseResult {
    long errors = 0;
    double p50us = 0, p99us = 0, callsPerSecond = 0;
    long rssBeforeKb = 0, rssAfterKb = 0;
};

enum class Call { Small, OneRow };

PhaseResult runPhase(const ServerProcess& server, Call kind, int clients, int calls)
{
    PhaseResult result;
    result.rssBeforeKb = residentKbOf(server.pid);
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
    std::atomic<long> errors{0};
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            auto& mine = latencies[static_cast<std::size_t>(c)];
            mine.reserve(static_cast<std::size_t>(calls));
            try {
                rpc::RpcClient::Options options;
                options.callTimeoutMs = 30000;
                const auto client = rpc::RpcClient::connect("127.0.0.1", server.port, "", options);
                const DispatchPtr rdm = client->createObject("TARN52S.TARN52RDM");
                rdm->call("Connect", {VarArrayOf({"TARN52", "DS", server::kDemoCompany, "ctx1", "MOCTJ"})});
                // Each client its own row of the return lines.
                const std::string oneRow = "SELECT TJ001,TJ002,TJ003,TJ004,TJ005 FROM $$MOCTJ ORDER BY TJ002,TJ003,TJ004 "
                                           "LIMIT 1 OFFSET " + std::to_string(c);
                for (int i = 0; i < calls; ++i) {
                    const auto t0 = Clock::now();
                    try {
                        if (kind == Call::Small)
                            rdm->get("SQLType");
                        else
                            rdm->call("AS_GetRecords", {"Provider1", oneRow, Variant()});
                    } catch (const DispatchError&) {
                        ++errors;
                    }
                    mine.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
                }
            } catch (const DispatchError&) {
                errors += calls;  // could not connect: every call of this client counts as failed
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.rssAfterKb = residentKbOf(server.pid);
    std::vector<double> all;
    for (const auto& l : latencies)
        all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    result.errors = errors;
    if (!all.empty()) {
        result.p50us = all[all.size() / 2];
        result.p99us = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    }
    result.callsPerSecond = static_cast<double>(all.size()) / seconds;
    return result;
}

void print(const char* load, const char* call, const PhaseResult& r)
{
    std::printf("| %s | %s | %ld | %.0f | %.0f | %.0f | %.1f | %.1f |\n", load, call, r.errors, r.p50us, r.p99us,
                r.callsPerSecond, r.rssBeforeKb / 1024.0, r.rssAfterKb / 1024.0);
    std::fflush(stdout);
}

int run(int clients, int calls)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tarn52-loadbench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("Cannot create a temporary folder");
    const std::filesystem::path folder = pattern;
    server::initDemo("sqlite:" + folder.string(), 200, 4);
    std::printf("| load | call | errors | p50 us | p99 us | calls/s | server MB before | server MB after |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    {
        const ServerProcess server(folder.string(), {});
        print("none", "small", runPhase(server, Call::Small, clients, calls));
        print("none", "one-row fetch", runPhase(server, Call::OneRow, clients, calls));
        const IdleSockets idle(server.port);
        std::this_thread::sleep_for(std::chrono::seconds(2));  // the idle sockets are open
        print("512 idle sockets", "small", runPhase(server, Call::Small, clients, calls));
        print("512 idle sockets", "one-row fetch", runPhase(server, Call::OneRow, clients, calls));
    }
    {
        // Without the per-address cap and with a handshake deadline of ten minutes, as the server
        // was before they existed: the idle sockets take every place.
        const ServerProcess server(folder.string(), {"--max-per-address", "100000", "--handshake-timeout", "600000"});
        const IdleSockets idle(server.port);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        print("512 idle sockets, no cap or deadline", "small", runPhase(server, Call::Small, clients, calls));
    }
    std::filesystem::remove_all(folder);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        const int clients = argc > 1 ? std::stoi(argv[1]) : 50;
        const int calls = argc > 2 ? std::stoi(argv[2]) : 1000;
        return run(std::clamp(clients, 1, 200), std::clamp(calls, 1, 100000));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_load: %s\n", e.what());
        return 1;
    }
}
