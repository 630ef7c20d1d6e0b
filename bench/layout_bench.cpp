// The designer's grid on a container of N children: Fill, Clean and the
// container's SetLayoutFromGrid. The children stand on a 16-column grid with
// an empty row below and an empty column right of each one, as a spread-out
// layout looks before Clean; the grid is then 2 x ceil(N / 16) rows by 32
// columns (within the 16-bit row count of the format).
#include <map>

#include "bench/bench_registry.h"
#include "bench/bench_support.h"
#include "layout/layout_grid.h"
#include "model/component_node.h"
#include "model/container_node.h"

namespace kivdb_bench {
namespace {

constexpr int kColumns = 16;

struct SpreadContainer {
    KivDBContainer* container = nullptr;
    int rows = 0;     // grid rows before Clean
    int columns = 0;  // grid columns before Clean
    SpreadContainer() = default;
    SpreadContainer(const SpreadContainer&) = delete;
    SpreadContainer& operator=(const SpreadContainer&) = delete;
    ~SpreadContainer() {
        if (container) container->Release();
    }
};

const SpreadContainer& ContainerOf(int children) {
    static std::map<int, SpreadContainer> containers;
    SpreadContainer& s = containers[children];
    if (s.container) return s;
    s.container = new KivDBContainer;
    s.container->SetKind(15);
    s.container->SetName("Spread");
    for (int i = 0; i < children; ++i) {
        auto* child = new KivDBComponent;
        child->SetKind(122);
        child->SetName(KivString(("Cell" + std::to_string(i + 1)).c_str()));
        child->SetItemLayout(static_cast<short>(2 * (i / kColumns)), static_cast<short>(2 * (i % kColumns)), 1, 1, 2);
        s.container->AddChild(child);
        child->SetParent(s.container);
    }
    s.rows = 2 * ((children + kColumns - 1) / kColumns);
    s.columns = 2 * kColumns;
    return s;
}

void Fill(benchmark::State& state) {
    const SpreadContainer& s = ContainerOf(static_cast<int>(state.range(0)));
    Stopwatch watch;
    for (auto _ : state) {
        KivDBLayoutGrid grid(s.rows, s.columns);
        watch.Start();
        grid.Fill(s.container);
        watch.Stop(state);
        benchmark::DoNotOptimize(grid.GetValue(0, 0));
    }
    Report(state, watch);
}

void Clean(benchmark::State& state) {
    const SpreadContainer& s = ContainerOf(static_cast<int>(state.range(0)));
    KivDBLayoutGrid filled(s.rows, s.columns);
    filled.Fill(s.container);
    KivDBLayoutGrid grid(0, 0);
    Stopwatch watch;
    for (auto _ : state) {
        s.container->SetLayout(s.columns, s.rows);
        grid = filled;
        watch.Start();
        grid.Clean();
        watch.Stop(state);
        if (grid.GetColumnCount() != kColumns && state.range(0) >= kColumns) {
            state.SkipWithError("Clean left the empty columns");
            break;
        }
    }
    Report(state, watch);
}

void SetLayoutFromGrid(benchmark::State& state) {
    const SpreadContainer& s = ContainerOf(static_cast<int>(state.range(0)));
    KivDBLayoutGrid grid(s.rows, s.columns);
    grid.Fill(s.container);
    s.container->SetLayout(s.columns, s.rows);
    grid.Clean();
    Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        s.container->SetLayoutFromGrid(&grid);
        watch.Stop(state);
    }
    // Put the spread layout back for the benchmarks that follow.
    for (int i = 1; i <= s.container->GetChildCount(); ++i)
        s.container->GetChild(i)->SetItemLayout(static_cast<short>(2 * ((i - 1) / kColumns)),
                                                static_cast<short>(2 * ((i - 1) % kColumns)), 1, 1, 2);
    Report(state, watch);
}

}  // namespace

void RegisterLayoutBenchmarks() {
    AtEverySize(benchmark::RegisterBenchmark("GridFill", Fill));
    AtEverySize(benchmark::RegisterBenchmark("GridClean", Clean));
    AtEverySize(benchmark::RegisterBenchmark("SetLayoutFromGrid", SetLayoutFromGrid));
}

}  // namespace kivdb_bench
