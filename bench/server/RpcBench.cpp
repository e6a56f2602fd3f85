// Measures the application-server protocol against baselines taken in the same run:
//   RawEcho       a loopback TCP echo of a frame as large as a small call (the floor)
//   SmallCall     one Echo(1) call through client, server, session and back
//   SmallCallTls  the same over TLS (certificate made for the run)
//   RowsInProcess AS_GetRecords on an in-process data module (100,000 rows x 20 columns)
//   RowsOverWire  the same call through the server
//   RowsOverTls   the same through the server over TLS
//   FetchMemory   resident memory before and after 1,000 sequential fetches (1,000 rows each)

#include "net/RpcServer.h"
#include "platform/DataPacket.h"
#include "platform/rpc/RpcClient.h"
#include "platform/rpc/SocketIo.h"
#include "platform/rpc/WireFormat.h"

#include "BenchServer.h"
#include "ProcessMemory.h"
#include "TestCertificates.h"

#include <benchmark/benchmark.h>

#include <thread>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace vyk;

// The shared secret: the benchmark servers are built with it and every client connects with it, so
// both sides use the same value.
constexpr const char* kSecret = "bench";

// Builds a packet of 20 columns: 0 to 9 strings of width 20, 10 to 14 integers, 15 to 17 floats,
// and 18 and 19 dates of width 8. For example, row 2 holds "TJ62" in column 0, 20 in column 10,
// 15.5 in column 15 and day 45002 in column 18.
DataPacket makeRows(int rows)
{
    DataPacket p;
    for (int c = 0; c < 20; ++c) {
        const char* type = c < 10 ? "string" : c < 15 ? "integer" : c < 18 ? "float" : "date";
        p.fields.push_back({"COL" + std::to_string(c), type, c < 10 ? 20 : 8, "列" + std::to_string(c)});
    }
    // Reserving up front keeps growth copies out of the build of the 100,000-row packet.
    p.rows.reserve(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        std::vector<Variant> row;
        row.reserve(20);
        for (int c = 0; c < 10; ++c)
            row.emplace_back("TJ" + std::to_string(r * 31 + c));
        for (int c = 10; c < 15; ++c)
            row.emplace_back(r * c);
        for (int c = 15; c < 18; ++c)
            row.emplace_back(r * 0.25 + c);
        // r % 365 makes the dates cycle through 365 consecutive day numbers.
        for (int c = 18; c < 20; ++c)
            row.emplace_back(DateTime{45000.0 + r % 365});
        p.rows.push_back(std::move(row));
    }
    return p;
}

class BenchModule : public DispatchObject {
public:
    BenchModule() : DispatchObject("TBenchModule")
    {
        // Returns the first argument unchanged, so the SmallCall cost is the protocol's round trip
        // alone.
        addMethod("Echo", [](Args& a) { return arg(a, 0, "Echo"); });
        addMethod("AS_GetRecords", [](Args& a) {
            // Only the third argument, the row count, is read. The provider name and the statement
            // text are ignored.
            const int rows = arg(a, 2, "AS_GetRecords").toInt();
            return packetOf(rows).toVariant();
        });
    }

private:
    // Both packets are function-local statics, so the first call builds both and later calls share
    // them. A count of 1000 gets the small packet; any other count gets the 100,000-row one.
    static const DataPacket& packetOf(int rows)
    {
        static const DataPacket many = makeRows(100000);
        static const DataPacket some = makeRows(1000);
        return rows == 1000 ? some : many;
    }
};

// One server for the whole run, on its own thread, serving the benchmark's module.
struct Server : BenchServer {
    Server() : BenchServer(kSecret)
    {
        // The factory makes a new BenchModule for each call, so each createObject("Bench.Module")
        // gets its own module.
        ClassRegistry::instance().registerClass("Bench.Module", [] { return std::make_shared<BenchModule>(); });
    }
};

Server& server()
{
    // Starts on the first call and then lives until the program exits, so every plaintext
    // benchmark shares one server.
    static Server s;
    return s;
}

// The same server over TLS, with a certificate made for this run.
struct TlsServer {
    rpc::test::CertificateFolder folder;
    // Members are initialised in declaration order: folder, then files, then running. The config
    // lambda reads files, so running must stay declared after both.
    rpc::test::CertificateFiles files = folder.make("bench", "vyappserver", "IP:127.0.0.1");
    // The lambda is called at once, so BenchServer receives a ServerConfig that already names the
    // run's certificate and key.
    BenchServer running{kSecret, [this] {
                            rpc::ServerConfig config;
                            config.tlsCertificateFile = files.certificate;
                            config.tlsKeyFile = files.key;
                            return config;
                        }()};

    std::shared_ptr<rpc::RpcClient> connect() const
    {
        rpc::RpcClient::Options options;
        // The client trusts exactly the certificate made for this run.
        options.tlsTrustFile = files.certificate;
        return rpc::RpcClient::connect("127.0.0.1", running.port, kSecret, options);
    }
};

TlsServer& tlsServer()
{
    // The module is registered only in Server's constructor, and the TLS server serves that same
    // registry.
    server();  // registers the module
    static TlsServer s;
    return s;
}

// A blocking loopback echo: reads a length-prefixed frame and writes it back with one send.
struct EchoPeer {
    // Binding loopback with port 0 lets the kernel pick a free port, and getsockname reads that
    // port back.
    EchoPeer()
    {
        listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listenFd, 1);
        socklen_t len = sizeof addr;
        ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        // The thread accepts a single connection and echoes frames until a read fails, for example
        // when the client closes.
        thread = std::thread([this] {
            const int fd = ::accept(listenFd, nullptr, nullptr);
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            char header[4];
            std::string frame;
            while (rpc::recvAll(fd, header, 4, -1)) {
                frame.assign(header, 4);
                // The body length comes from the 4-byte header, so the buffer is resized to hold
                // exactly one frame.
                frame.resize(4 + rpc::frameBodyLength(header));
                if (!rpc::recvAll(fd, frame.data() + 4, frame.size() - 4, -1))
                    break;
                // The whole frame in one send, as the server writes its replies.
                rpc::sendAll(fd, frame.data(), frame.size(), 1000);
            }
            ::close(fd);
        });
    }
    // join returns only after the echo loop ends, so the client socket must be closed before this
    // destructor runs.
    ~EchoPeer()
    {
        thread.join();
        ::close(listenFd);
    }
    int listenFd;
    int port;
    std::thread thread;
};

// Encodes the same Invoke of Echo(1) that SmallCall sends, so RawEcho moves a frame of the same
// size.
std::string smallCallFrame()
{
    rpc::Message m;
    m.type = rpc::MsgType::Invoke;
    m.id = 1;
    m.handle = 1;
    m.text = "Echo";
    m.args = {1};
    return rpc::encodeFrame(m);
}

void RawEcho(benchmark::State& state)
{
    EchoPeer peer;
    const int fd = rpc::connectTcp("127.0.0.1", peer.port, 1000);
    const std::string frame = smallCallFrame();
    // The peer sends back the same bytes, so the reply buffer is the frame's size.
    std::string back(frame.size(), '\0');
    for (auto _ : state) {
        rpc::sendAll(fd, frame.data(), frame.size(), 1000);
        rpc::recvAll(fd, back.data(), back.size(), 1000);
    }
    // Closing here, before peer is destroyed, ends the echo loop so the destructor's join can
    // return.
    rpc::closeSocket(fd);
}
BENCHMARK(RawEcho)->UseRealTime();

void SmallCall(benchmark::State& state)
{
    // One connection and one module for the whole benchmark. Each iteration is a single call.
    const auto client = rpc::RpcClient::connect("127.0.0.1", server().port, kSecret);
    const DispatchPtr module = client->createObject("Bench.Module");
    for (auto _ : state)
        benchmark::DoNotOptimize(module->call("Echo", {1}));
}
BENCHMARK(SmallCall)->UseRealTime();

void SmallCallTls(benchmark::State& state)
{
    const DispatchPtr module = tlsServer().connect()->createObject("Bench.Module");
    for (auto _ : state)
        benchmark::DoNotOptimize(module->call("Echo", {1}));
}
BENCHMARK(SmallCallTls)->UseRealTime();

void fetchRows(benchmark::State& state, const DispatchPtr& module)
{
    for (auto _ : state) {
        // Asking for 100,000 rows selects the large packet. Decoding it into a DataPacket inside
        // the loop puts decoding in the measured time.
        const DataPacket p = DataPacket::fromVariant(module->call("AS_GetRecords", {"Provider1", "", 100000}));
        benchmark::DoNotOptimize(p.rows.size());
    }
    // Items processed count rows, so the items-per-second figure is rows per second.
    state.SetItemsProcessed(state.iterations() * 100000);
}

// Calls the module directly with no server or socket: this is the baseline for the two wire
// variants.
void RowsInProcess(benchmark::State& state) { fetchRows(state, std::make_shared<BenchModule>()); }
BENCHMARK(RowsInProcess)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void RowsOverWire(benchmark::State& state)
{
    const auto client = rpc::RpcClient::connect("127.0.0.1", server().port, kSecret);
    fetchRows(state, client->createObject("Bench.Module"));
}
BENCHMARK(RowsOverWire)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void RowsOverTls(benchmark::State& state) { fetchRows(state, tlsServer().connect()->createObject("Bench.Module")); }
BENCHMARK(RowsOverTls)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void FetchMemory(benchmark::State& state)
{
    const auto client = rpc::RpcClient::connect("127.0.0.1", server().port, kSecret);
    const DispatchPtr module = client->createObject("Bench.Module");
    for (int i = 0; i < 50; ++i)  // warm-up: allocator pools reach their working size
        module->call("AS_GetRecords", {"Provider1", "", 1000});
    long before = 0;
    long after = 0;
    // With Iterations(1) the loop body runs once, taking one reading before and one after the
    // 1,000 calls.
    for (auto _ : state) {
        before = bench::residentKb();
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(module->call("AS_GetRecords", {"Provider1", "", 1000}));
        after = bench::residentKb();
    }
    state.counters["rss_before_kb"] = static_cast<double>(before);
    state.counters["rss_after_kb"] = static_cast<double>(after);
    // growth_kb is the resident growth over the 1,000 fetches, measured after the warm-up.
    state.counters["growth_kb"] = static_cast<double>(after - before);
}
BENCHMARK(FetchMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
