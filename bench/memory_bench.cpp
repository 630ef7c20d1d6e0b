// Heap held by a loaded tree, and the load's peak beyond it, counted by the
// program's own operator new and delete. One load per size and mode.
#include <memory>

#include "bench/bench_registry.h"
#include "bench/bench_support.h"
#include "bench/counting_allocator.h"
#include "bench/tree_loader.h"
#include "model/node_pool.h"

namespace kivdb_bench {
namespace {

template <KivDBResourceParser::KivDBParserMode mode>
void Memory(benchmark::State& state) {
    const SizedDialog& d = DialogOf(static_cast<int>(state.range(0)));
    double n = d.widgets;
    Stopwatch watch;
    HeapCounts loaded, after_parser, after_release;
    // The host keeps parsed catalogs for the process; one load before
    // counting puts them there, so that the counts are the tree's alone
    // whichever benchmarks ran before.
    if (mode == KivDBResourceParser::KivDBParserWithCatalogs) LoadTree(d, mode);
    std::size_t kept_after_release = 0, slab_bytes = 0, mapped_after_trim = 0;
    for (auto _ : state) {
        // Node slabs kept from earlier trees would hold this tree uncounted.
        // Trees of other benchmarks may still be alive: only what this load
        // adds to the slabs and regions is its own.
        KivDBNodePool::Trim();
        const std::size_t slabs_before = KivDBNodePool::SlabBytes();
        const std::size_t mapped_before = KivDBNodePool::MappedBytes();
        StartCounting();
        watch.Start();
        auto parser = std::make_unique<KivDBResourceParser>();
        parser->SetMode(mode);
        Tree tree;
        if (parser->LoadDialogResources(KivString(d.name.c_str()), d.directory.c_str()))
            tree.reset(parser->GetDBDialog());
        loaded = CurrentCounts();
        // Nodes live in slabs straight from the system, which the counts
        // of operator new do not see; slabs only grow during a load, so
        // those at its end are also those at its peak.
        slab_bytes = KivDBNodePool::SlabBytes() - slabs_before;
        parser.reset();
        watch.Stop(state);
        after_parser = CurrentCounts();
        tree.reset();
        kept_after_release = KivDBNodePool::KeptBytes();
        KivDBNodePool::Trim();
        after_release = CurrentCounts();
        mapped_after_trim = KivDBNodePool::MappedBytes() - mapped_before;
        StopCounting();
        if (!tree && after_parser.live == 0) {
            state.SkipWithError("the description does not load");
            break;
        }
    }
    Report(state, watch);
    double tree_bytes = static_cast<double>(after_parser.live + static_cast<long long>(slab_bytes));
    state.counters["tree_bytes_per_widget"] = tree_bytes / n;
    state.counters["tree_allocations_per_widget"] = static_cast<double>(after_parser.allocations) / n;
    state.counters["tree_node_slab_bytes"] = static_cast<double>(slab_bytes);
    state.counters["peak_beyond_tree_bytes"] = static_cast<double>(loaded.peak) + static_cast<double>(slab_bytes) - tree_bytes;
    state.counters["file_bytes"] = static_cast<double>(d.dialog.description.size());
    state.counters["parser_bytes_at_end"] = static_cast<double>(loaded.live) + static_cast<double>(slab_bytes) - tree_bytes;
    state.counters["bytes_left_after_release"] = static_cast<double>(after_release.live);
    state.counters["mapped_after_trim"] = static_cast<double>(mapped_after_trim);
    state.counters["node_slabs_kept_bytes"] = static_cast<double>(kept_after_release);
}

}  // namespace

void RegisterMemoryBenchmarks() {
    AtEverySize(benchmark::RegisterBenchmark("MemoryStructure", Memory<KivDBResourceParser::KivDBParserStructureOnly>))
        ->Iterations(1);
    AtEverySize(benchmark::RegisterBenchmark("MemoryCatalogs", Memory<KivDBResourceParser::KivDBParserWithCatalogs>))
        ->Iterations(1);
}

}  // namespace kivdb_bench
