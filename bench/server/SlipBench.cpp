// Fetches the return slip statement of the report from a SQLite demo company, once on an
// in-process remote data module and once through the application server on loopback TCP:
//   SlipInProcess/d  AS_GetRecords on "TARN52S.TARN52RDM" created in this process
//   SlipOverWire/d   the same call through RpcServer and RpcClient
//                    (d = 0: LEFT JOIN statement on "Provider1", d = 1: "(+)" statement on
//                    "Provider2"; rows per second are the items per second)
//   SlipFetchMemory  resident memory before and after 1,000 sequential fetches of one document
//                    number range (about 1,000 rows), after 50 warm-up fetches
// The demo company (100,000 return slips) is generated once per run into a temporary folder;
// the generation time and the statement's row counts are printed in the context.

#include "net/RpcServer.h"
#include "platform/DataPacket.h"
#include "platform/Dispatch.h"
#include "platform/rpc/RpcClient.h"
#include "platform/rpc/WireFormat.h"
#include "server/object/ServerObjects.h"

#include "BenchServer.h"
#include "ProcessMemory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

using namespace vyk;

constexpr const char* kSecret = "bench";
constexpr int kVouchers = 100000;
constexpr int kLines = 4;  // 1 to 4 lines a slip: about 250,000 returns, 100,000 of them receipts 5901/D201

// The slip statements as the report sends them: receipt variant, both outer-join dialects, with
// the document-type condition and the order the report adds.
const std::string kSelect =
    "SELECT TJ001,TJ002,TJ003,TJ004,TJ005,TJ006,TJ007, TI004,TI005,TI006,TI007,TI008,TH003,PURMA.MA002 AS "
    "PURMA002,TI001, PURMA.MA003 AS PURMA003,TJ008,TI049,PURMA.MA010 AS PURMA010,PURMA.MA011 AS PURMA011 ";
const std::string kFromJoin0 =
    " FROM $$MOCTJ AS MOCTJ  LEFT JOIN $$MOCTI AS MOCTI ON TJ002=TI001 AND TJ003=TI002 AND TJ004=TI003 LEFT JOIN "
    "$$PURMA AS PURMA ON TJ001=MA001 LEFT JOIN $$ADMMF AS ADMMF ON MOCTJ.CREATOR=MF001  LEFT JOIN $$MOCTH AS MOCTH "
    "ON TJ002=TH001 AND TJ003=TH002  WHERE 1=1 ";
const std::string kFromWhere1 =
    " FROM $$MOCTJ MOCTJ,$$MOCTI MOCTI,$$PURMA PURMA,$$MOCTH MOCTH  WHERE  TJ002=TI001(+) AND TJ003=TI002(+) AND "
    "TJ004=TI003(+)  AND TJ001=MA001(+) AND  TJ002=TH001(+) AND TJ003=TH002(+) ";
const std::string kKinds = " and (TJ002 IN ('5901','D201'))";
// Slip numbers start with the last two digits of their year: "26" picks six demo years.
const std::string kNumberRange = " and (TJ003 >= '26' AND TJ003 < '27')";
const std::string kOrder = " ORDER BY TJ001,TJ005,TJ002,TJ003,TJ004 ";

const char* provider(int dialect) { return dialect == 0 ? "Provider1" : "Provider2"; }

std::string slipSql(int dialect, const std::string& condition)
{
    return kSelect + (dialect == 0 ? kFromJoin0 : kFromWhere1) + condition + kOrder;
}

// The module connected as the report connects it.
DispatchPtr connected(DispatchPtr rdm)
{
    rdm->call("Connect", {VarArrayOf({"TARN52", "DS", server::kDemoCompany, "ctx1", "MOCTJ"})});
    return rdm;
}

DataPacket fetch(const DispatchPtr& rdm, int dialect, const std::string& condition)
{
    return DataPacket::fromVariant(rdm->call("AS_GetRecords", {provider(dialect), slipSql(dialect, condition), Variant()}));
}

// The application server of the run, on its own thread.
struct Server : BenchServer {
    Server() : BenchServer(kSecret) {}
};

Server* theServer = nullptr;

DispatchPtr remoteModule(const std::shared_ptr<rpc::RpcClient>& client)
{
    return connected(client->createObject("TARN52S.TARN52RDM"));
}

void fetchSlips(benchmark::State& state, const DispatchPtr& rdm)
{
    const int dialect = static_cast<int>(state.range(0));
    std::size_t rows = 0;
    for (auto _ : state) {
        const DataPacket p = fetch(rdm, dialect, kKinds);
        rows = p.rows.size();
        benchmark::DoNotOptimize(p.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows));
    state.counters["rows"] = static_cast<double>(rows);
}

void SlipInProcess(benchmark::State& state) { fetchSlips(state, connected(CreateOleObject("TARN52S.TARN52RDM"))); }
BENCHMARK(SlipInProcess)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void SlipOverWire(benchmark::State& state)
{
    const auto client = rpc::RpcClient::connect("127.0.0.1", theServer->port, kSecret);
    fetchSlips(state, remoteModule(client));
}
BENCHMARK(SlipOverWire)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void SlipFetchMemory(benchmark::State& state)
{
    const auto client = rpc::RpcClient::connect("127.0.0.1", theServer->port, kSecret);
    const DispatchPtr rdm = remoteModule(client);
    std::size_t rows = 0;
    for (int i = 0; i < 50; ++i)  // warm-up: allocator pools and SQLite's page cache reach their working size
        rows = fetch(rdm, 0, kKinds + kNumberRange).rows.size();
    long before = 0;
    long after = 0;
    for (auto _ : state) {
        before = bench::residentKb();
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(fetch(rdm, 0, kKinds + kNumberRange).rows.data());
        after = bench::residentKb();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["rss_before_kb"] = static_cast<double>(before);
    state.counters["rss_after_kb"] = static_cast<double>(after);
    state.counters["growth_kb"] = static_cast<double>(after - before);
}
BENCHMARK(SlipFetchMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A temporary folder for the demo company, removed at the end of the run.
struct TempFolder {
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarn52-slipbench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("Cannot create a temporary folder for the demo company");
        path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// Both dialects and both transports must answer the same rows, or the figures compare nothing.
void checkSameRows(const std::shared_ptr<rpc::RpcClient>& client)
{
    const DispatchPtr local = connected(CreateOleObject("TARN52S.TARN52RDM"));
    const DispatchPtr remote = remoteModule(client);
    const DataPacket reference = fetch(local, 0, kKinds);
    if (reference.rows.empty() || fetch(local, 1, kKinds).rows != reference.rows
        || fetch(remote, 0, kKinds).rows != reference.rows)
        throw std::runtime_error("The slip statements do not answer the same rows in-process and over the wire");
    benchmark::AddCustomContext("slip_rows", std::to_string(reference.rows.size()));
    // The size of the answer on the wire, against the server's default answer limits.
    rpc::Message reply;
    reply.value = reference.toVariant();
    benchmark::AddCustomContext("slip_answer_bytes", std::to_string(rpc::encodeFrame(reply).size()));
    benchmark::AddCustomContext("slip_range_rows", std::to_string(fetch(local, 0, kKinds + kNumberRange).rows.size()));
}

int run(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const TempFolder folder;
    const std::string url = "sqlite:" + folder.path.string();
    const auto start = std::chrono::steady_clock::now();
    server::initDemo(url, kVouchers, kLines);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    benchmark::AddCustomContext("demo_generation_s", std::to_string(took.count()));
    benchmark::AddCustomContext("demo_size", std::to_string(kVouchers) + " slips, up to " + std::to_string(kLines)
                                                 + " lines each");
    server::registerServerObjects({url, false, ""});
    Server server;
    theServer = &server;
    checkSameRows(rpc::RpcClient::connect("127.0.0.1", server.port, kSecret));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theServer = nullptr;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_slip: %s\n", e.what());
        return 1;
    }
}
