// The six outputs of the generator, on a tree loaded with its catalogs (so
// the catalog texts have something to write). One generator per size serves
// every iteration of every output, as in a designer that saves after each
// edit.
#include <map>
#include <memory>

#include "bench/bench_registry.h"
#include "bench/bench_support.h"
#include "bench/tree_loader.h"
#include "generator/resource_generator.h"

namespace kivdb_bench {
namespace {

// One tree per size, loaded on first use and kept for the other outputs.
KivDBDialog* SharedTree(int widgets) {
    static std::map<int, Tree> trees;
    Tree& tree = trees[widgets];
    if (!tree) tree = LoadTree(DialogOf(widgets), KivDBResourceParser::KivDBParserWithCatalogs);
    return tree.get();
}

using Output = const char* (KivDBResourceGenerator::*)(KivDBDialog*);

void Generate(benchmark::State& state, Output output) {
    int n = static_cast<int>(state.range(0));
    KivDBDialog* root = SharedTree(n);
    if (!root) {
        state.SkipWithError("the description does not load");
        return;
    }
    // Kept across the runs the harness makes of this function too (its
    // warm-up and its estimates each call it anew): a fresh generator's
    // first text is pages never touched, which at 100 000 widgets costs more
    // than the writing on a busy machine, and a designer's generator lives
    // as long as the designer.
    static std::map<int, std::unique_ptr<KivDBResourceGenerator>> generators;
    std::unique_ptr<KivDBResourceGenerator>& kept = generators[n];
    if (!kept) kept = std::make_unique<KivDBResourceGenerator>();
    KivDBResourceGenerator& generator = *kept;
    Stopwatch watch;
    std::size_t written = 0;
    for (auto _ : state) {
        watch.Start();
        const char* text = (generator.*output)(root);
        watch.Stop(state);
        written = text ? std::char_traits<char>::length(text) : 0;
    }
    Report(state, watch);
    state.counters["output_bytes"] = static_cast<double>(written);
}

}  // namespace

void RegisterGeneratorBenchmarks() {
    struct Entry {
        const char* name;
        Output output;
    };
    static const Entry entries[] = {
        {"GenerateCode", &KivDBResourceGenerator::GenerateCode},
        {"GenerateHeader", &KivDBResourceGenerator::GenerateHeader},
        {"GenerateDestructor", &KivDBResourceGenerator::GenerateDestructor},
        {"GenerateNLSResource", &KivDBResourceGenerator::GenerateNLSResource},
        {"GenerateRSCResource", &KivDBResourceGenerator::GenerateRSCResource},
        {"GenerateSaveFormat", &KivDBResourceGenerator::GenerateSaveFormat},
    };
    for (const Entry& e : entries) AtEverySize(benchmark::RegisterBenchmark(e.name, Generate, e.output));
}

}  // namespace kivdb_bench
