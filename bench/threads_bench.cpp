// Loads, saves and builds on several threads at once, each thread on
// objects of its own (its parser, tree, generator and window), as an
// application that loads its dialogs on worker threads, or a server that
// handles several documents, does. Each runs on 1, 2, 4 and 8 threads and
// on as many as the machine has cores; the figure is the total number of
// passes per second (items_per_second), which should grow with the threads
// as long as there are free cores for them.
#include <thread>

#include "bench/bench_registry.h"
#include "bench/bench_support.h"
#include "bench/built_dialog.h"
#include "bench/tree_loader.h"
#include "builder/dialog_builder.h"
#include "generator/resource_generator.h"

namespace kivdb_bench {
namespace {

// The dialog of 10 000 widgets, or the largest there is below that.
const SizedDialog& ThreadsDialog() {
    int chosen = Sizes().front();
    for (int n : Sizes())
        if (n <= 10000) chosen = n;
    return DialogOf(chosen);
}

void Counters(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations());
    // Every thread sets them; the report shows them once.
    state.counters["widgets"] = benchmark::Counter(ThreadsDialog().widgets, benchmark::Counter::kAvgThreads);
}

template <KivDBResourceParser::KivDBParserMode mode>
void LoadOnThreads(benchmark::State& state) {
    const SizedDialog& d = ThreadsDialog();
    for (auto _ : state) {
        Tree tree = LoadTree(d, mode);
        if (!tree) {
            state.SkipWithError("the description does not load");
            break;
        }
    }
    Counters(state);
}

void SaveOnThreads(benchmark::State& state) {
    Tree tree = LoadTree(ThreadsDialog(), KivDBResourceParser::KivDBParserWithCatalogs);
    if (!tree) {
        state.SkipWithError("the description does not load");
        return;
    }
    KivDBResourceGenerator generator;
    for (auto _ : state) benchmark::DoNotOptimize(generator.GenerateSaveFormat(tree.get()));
    Counters(state);
}

void BuildOnThreads(benchmark::State& state) {
    const SizedDialog& d = ThreadsDialog();
    for (auto _ : state) {
        KivDlgDialog* window = MakeDialogWindow(d);
        int built = KivDialogBuilder(KivString(d.name.c_str())).Build(window);
        window->Release();
        if (!built) {
            state.SkipWithError("the dialog is not built");
            break;
        }
    }
    Counters(state);
}

benchmark::internal::Benchmark* OnThreads(benchmark::internal::Benchmark* b) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    for (int threads : {1, 2, 4, 8}) b->Threads(threads);
    if (cores > 8) b->Threads(cores);
    return b->UseRealTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

void RegisterThreadsBenchmarks() {
    OnThreads(benchmark::RegisterBenchmark("ThreadsLoadStructure", LoadOnThreads<KivDBResourceParser::KivDBParserStructureOnly>));
    OnThreads(benchmark::RegisterBenchmark("ThreadsLoadCatalogs", LoadOnThreads<KivDBResourceParser::KivDBParserWithCatalogs>));
    OnThreads(benchmark::RegisterBenchmark("ThreadsSave", SaveOnThreads));
    OnThreads(benchmark::RegisterBenchmark("ThreadsBuild", BuildOnThreads));
}

}  // namespace kivdb_bench
