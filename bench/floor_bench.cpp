// The floor itself, so that the table shows it beside the others.
#include "bench/bench_registry.h"
#include "bench/bench_support.h"

namespace kivdb_bench {
namespace {

void Floor(benchmark::State& state) {
    const SizedDialog& d = DialogOf(static_cast<int>(state.range(0)));
    Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        benchmark::DoNotOptimize(ReadAndCountLines(d.file));
        watch.Stop(state);
    }
    Report(state, watch);
}

}  // namespace

void RegisterFloorBenchmarks() { AtEverySize(benchmark::RegisterBenchmark("Floor", Floor)); }

}  // namespace kivdb_bench
