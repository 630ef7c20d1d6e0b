// The runtime road: a dialog fills itself from its description through the
// builder facade, then finds every widget by name.
#include "bench/bench_registry.h"
#include "bench/bench_support.h"
#include "bench/built_dialog.h"
#include "builder/dialog_builder.h"

namespace kivdb_bench {
namespace {

void BuildAndFind(benchmark::State& state) {
    const SizedDialog& d = DialogOf(static_cast<int>(state.range(0)));
    std::vector<KivString> names = NodeNames(d);
    Stopwatch watch;
    for (auto _ : state) {
        KivDlgDialog* window = MakeDialogWindow(d);
        int built = 0, found = 0;
        watch.Start();
        {
            KivDialogBuilder builder(KivString(d.name.c_str()));
            built = builder.Build(window);
            for (const KivString& name : names) found += builder.GetDialog(name) != nullptr;
        }
        watch.Stop(state);
        window->Release();
        if (!built || found != static_cast<int>(names.size())) {
            state.SkipWithError("the dialog is not built whole");
            break;
        }
    }
    Report(state, watch);
}

}  // namespace

void RegisterBuilderBenchmarks() { AtEverySize(benchmark::RegisterBenchmark("BuildAndFind", BuildAndFind)); }

}  // namespace kivdb_bench
