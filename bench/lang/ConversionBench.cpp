// What remembering database texts costs: ConvertDataString converts each text and converts it
// back to see whether it must be remembered, RecoverDataString looks the shown text up first.
// The baselines are the bare character conversions (StrTransCode) of the same texts.
#include "services/CodeConverter.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using vyk::Variant;

// A simplified interface over a traditional database.
const vyk::CodePageSettings kSettings{"950", "936", "950", 4, 1};

// 1,000 supplier names in traditional characters; every fourth one does not survive the round
// trip (范, 台, 沖 go back as 範, 臺, 衝) and is remembered.
std::vector<std::string> storedNames()
{
    const char* stems[] = {"精密五金行", "范氏塑膠", "機械工業", "台中電子"};
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i)
        names.push_back(std::string(stems[i % 4]) + std::to_string(i));
    return names;
}

void BM_ConvertDataString(benchmark::State& state)
{
    const auto names = storedNames();
    for (auto _ : state) {
        vyk::TCodeConverter c(nullptr, kSettings, VYLANGUAGE_PATH);
        for (const std::string& name : names)
            benchmark::DoNotOptimize(c.ConvertDataString(Variant(name)));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}

void BM_ConvertBaseline(benchmark::State& state)
{
    const auto names = storedNames();
    for (auto _ : state) {
        vyk::TCodeConverter c(nullptr, kSettings, VYLANGUAGE_PATH);
        for (const std::string& name : names)
            benchmark::DoNotOptimize(c.StrTransCode(vyk::tdBig5ToGB, Variant(name)));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}

void BM_RecoverDataString(benchmark::State& state)
{
    const auto names = storedNames();
    vyk::TCodeConverter c(nullptr, kSettings, VYLANGUAGE_PATH);
    std::vector<Variant> shown;
    for (const std::string& name : names)
        shown.push_back(c.ConvertDataString(Variant(name)));
    for (auto _ : state)
        for (const Variant& text : shown)
            benchmark::DoNotOptimize(c.RecoverDataString(text));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(shown.size()));
}

void BM_RecoverBaseline(benchmark::State& state)
{
    const auto names = storedNames();
    vyk::TCodeConverter c(nullptr, kSettings, VYLANGUAGE_PATH);
    std::vector<Variant> shown;
    for (const std::string& name : names)
        shown.push_back(c.StrTransCode(vyk::tdBig5ToGB, Variant(name)));
    for (auto _ : state)
        for (const Variant& text : shown)
            benchmark::DoNotOptimize(c.StrTransCode(vyk::tdGBToBig5, text));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(shown.size()));
}

}  // namespace

BENCHMARK(BM_ConvertBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertDataString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecoverBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecoverDataString)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
