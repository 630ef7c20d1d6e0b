// Loading a description: the structure only (what the builder facade does at
// start-up) and with its catalogs (what a designer's tool does on every edit).
#include "bench/bench_registry.h"
#include "bench/bench_support.h"
#include "bench/tree_loader.h"

namespace kivdb_bench {
namespace {

template <KivDBResourceParser::KivDBParserMode mode>
void Load(benchmark::State& state) {
    const SizedDialog& d = DialogOf(static_cast<int>(state.range(0)));
    Stopwatch watch;
    for (auto _ : state) {
        KivDBDialog* root = nullptr;
        watch.Start();
        {
            KivDBResourceParser parser;
            parser.SetMode(mode);
            if (parser.LoadDialogResources(KivString(d.name.c_str()), d.directory.c_str())) root = parser.GetDBDialog();
        }
        watch.Stop(state);
        if (!root) {
            state.SkipWithError("the description does not load");
            break;
        }
        root->Release();
    }
    Report(state, watch);
}

}  // namespace

void RegisterReaderBenchmarks() {
    AtEverySize(benchmark::RegisterBenchmark("LoadStructure", Load<KivDBResourceParser::KivDBParserStructureOnly>));
    AtEverySize(benchmark::RegisterBenchmark("LoadCatalogs", Load<KivDBResourceParser::KivDBParserWithCatalogs>));
}

}  // namespace kivdb_bench
