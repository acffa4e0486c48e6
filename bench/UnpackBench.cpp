#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "platform/net/Pack.h"
#include "support/TestRun.h"

namespace {

template <class Work>
double secondsFor(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return platform::Seconds(std::chrono::steady_clock::now() - start).count();
}

/// Unpacking the global pack with every check, against `unzip` followed by `sync`.
void unpackGlobalPack(benchmark::State& state) {
    const auto pack = test::builtPublishFolder() / "global.zip";
    double ours = 0;
    double floor = 0;
    for ([[maybe_unused]] auto _ : state) {
        const test::TempFolder folder;
        const std::string command = fmt::format("unzip -q '{}' -d '{}' && sync", pack.c_str(), (folder / "a").c_str());
        ::sync();
        floor += secondsFor([&] { benchmark::DoNotOptimize(std::system(command.c_str())); });
        const double seconds = secondsFor([&] { platform::unpack(pack, folder / "b", {.freeBytes = UINT64_MAX}); });
        state.SetIterationTime(seconds);
        ours += seconds;
    }
    state.counters["timesUnzipAndSync"] = ours / floor;
}

BENCHMARK(unpackGlobalPack)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
