// The runtime road: a dialog fills itself from its description through the
// builder facade, then finds every widget by name.
#include "bench/bench_registry.h"
#include "bench/bench_support.h"
#include "bench/built_dialog.h"
#include "builder/dialog_builder.h"
#include "builder/name_table_private.h"

#include <algorithm>
#include <map>
#include <random>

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

// The widget generator's name lookups alone, up to 1 000 000 names of the
// benchmark dialogs (numbered names, on which the placement hash collides
// most), each looked up once in the order it was registered, as
// BuildAndFind does, or (FindByNameShuffled) in a fixed random order, the
// table's worst case: every lookup is the bucket walk at a random place.
// The widgets are stand-in pointers: nothing is built.
void Lookups(benchmark::State& state, bool shuffled) {
    const int n = static_cast<int>(state.range(0));
    static std::map<int, std::vector<KivString>> names_of;
    std::vector<KivString>& registered = names_of[n];
    if (registered.empty())
        for (const std::string& name : MakeBenchDialog("Names", n).names) registered.emplace_back(name.c_str());
    KivDBNameTable table;
    for (std::size_t i = 0; i < registered.size(); ++i)
        table.Register(registered[i], reinterpret_cast<KivDialog*>(i + 1));
    std::vector<KivString> names = registered;
    if (shuffled) std::shuffle(names.begin(), names.end(), std::mt19937(12345));
    Stopwatch watch;
    std::size_t found = 0;
    for (auto _ : state) {
        watch.Start();
        for (const KivString& name : names) found += table.Find(name) != nullptr;
        watch.Stop(state);
    }
    if (found != names.size() * static_cast<std::size_t>(state.iterations())) state.SkipWithError("a name is not found");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
    state.counters["names"] = static_cast<double>(names.size());
    if (state.iterations() > 0)
        state.counters["ns_per_lookup"] =
            watch.Total() * 1e9 / static_cast<double>(state.iterations()) / static_cast<double>(names.size());
}

void FindByName(benchmark::State& state) { Lookups(state, false); }
void FindByNameShuffled(benchmark::State& state) { Lookups(state, true); }

}  // namespace

void RegisterBuilderBenchmarks() {
    AtEverySize(benchmark::RegisterBenchmark("BuildAndFind", BuildAndFind));
    for (auto* find : {benchmark::RegisterBenchmark("FindByName", FindByName),
                       benchmark::RegisterBenchmark("FindByNameShuffled", FindByNameShuffled)}) {
        find->UseManualTime()->Unit(benchmark::kMicrosecond);
        for (int n : Sizes())
            if (n >= 1000) find->Arg(n);
        if (Sizes().back() >= 100000) find->Arg(1000000);
        if (Sizes().back() < 1000) find->Arg(Sizes().back());
    }
}

}  // namespace kivdb_bench
