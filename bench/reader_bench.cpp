// Loading a description: the structure only (what the builder facade does at
// start-up) and with its catalogs (what a designer's tool does on every edit).
// The host keeps parsed catalogs while their files stay unchanged, so a
// reload finds them parsed; the cold variant changes the catalogs' time
// stamps before every load, so that each load parses them again, as the
// first load of a process does.
#include <fcntl.h>
#include <sys/stat.h>

#include <string>

#include "bench/bench_registry.h"
#include "bench/bench_support.h"
#include "bench/tree_loader.h"
#include "host/catalogs.h"

namespace kivdb_bench {
namespace {

// Gives both catalog files a time stamp they have not had before.
void TouchCatalogs(const SizedDialog& d) {
    static long long stamp = 0;
    ++stamp;
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = 1000000000 + stamp / 1000000000;
    times[0].tv_nsec = times[1].tv_nsec = stamp % 1000000000;
    for (const char* extension : {".KivMsg", ".KivRsc"})
        ::utimensat(AT_FDCWD, (d.directory + "/" + d.name + extension).c_str(), times, 0);
}

template <KivDBResourceParser::KivDBParserMode mode, bool cold = false>
void Load(benchmark::State& state) {
    const SizedDialog& d = DialogOf(static_cast<int>(state.range(0)));
    Stopwatch watch;
    for (auto _ : state) {
        // The parse the last load left in the cache, held here so that it
        // is released after this load, not by it: a process's first load
        // has no earlier version to free.
        KivMsgCatalog previous_messages;
        KivRscCatalog previous_resources;
        if (cold) {
            previous_messages.LoadMsgCatalog(d.name.c_str(), d.directory.c_str());
            previous_resources.LoadRscCatalog(d.name.c_str(), d.directory.c_str());
            TouchCatalogs(d);
        }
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
    AtEverySize(
        benchmark::RegisterBenchmark("LoadCatalogsCold", Load<KivDBResourceParser::KivDBParserWithCatalogs, true>));
}

}  // namespace kivdb_bench
