// Teardown: releasing a loaded tree and destroying a built dialog, each on
// its own (widely used toolkits go quadratic here).
#include "bench/bench_registry.h"
#include "bench/bench_support.h"
#include "bench/built_dialog.h"
#include "bench/tree_loader.h"
#include "builder/dialog_builder.h"

namespace kivdb_bench {
namespace {

void ReleaseTree(benchmark::State& state) {
    const SizedDialog& d = DialogOf(static_cast<int>(state.range(0)));
    Stopwatch watch;
    for (auto _ : state) {
        Tree tree = LoadTree(d, KivDBResourceParser::KivDBParserWithCatalogs);
        if (!tree) {
            state.SkipWithError("the description does not load");
            break;
        }
        watch.Start();
        tree.reset();
        watch.Stop(state);
    }
    Report(state, watch);
}

void DestroyDialog(benchmark::State& state) {
    const SizedDialog& d = DialogOf(static_cast<int>(state.range(0)));
    Stopwatch watch;
    for (auto _ : state) {
        KivDlgDialog* window = MakeDialogWindow(d);
        int built = KivDialogBuilder(KivString(d.name.c_str())).Build(window);
        if (!built || window->GetChildCount() == 0) {
            window->Release();
            state.SkipWithError("the dialog is not built");
            break;
        }
        watch.Start();
        window->Release();
        watch.Stop(state);
    }
    Report(state, watch);
}

}  // namespace

void RegisterTeardownBenchmarks() {
    AtEverySize(benchmark::RegisterBenchmark("ReleaseTree", ReleaseTree));
    AtEverySize(benchmark::RegisterBenchmark("DestroyDialog", DestroyDialog));
}

}  // namespace kivdb_bench
