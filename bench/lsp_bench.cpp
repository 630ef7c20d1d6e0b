// The language server on a description of each size: a diagnostic pass (the
// checker's problems, catalog texts included, turned into the notification's
// JSON), the analysis that the requests about positions start from (the
// places of every block, worked out again after a change), and one
// keystroke in the middle of the text (the edit and the new position map),
// which the server does on every change.
#include <fstream>
#include <sstream>

#include "bench/bench_registry.h"
#include "bench/bench_support.h"

#ifdef KIVDB_BENCH_LSP
#include "lsp/diagnostic_queue.h"
#include "lsp/document.h"

namespace kivdb_bench {
namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void DiagnosticPass(benchmark::State& state) {
    const SizedDialog& d = DialogOf(static_cast<int>(state.range(0)));
    kivdb_lsp::Document document("file://" + d.file, 1, ReadText(d.file));
    Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        std::vector<kivdb_lsp::Problem> problems =
            kivdb_lsp::Diagnose(document.Text(), document.Name(), d.directory, true);
        nlohmann::json params = kivdb_lsp::DiagnosticsParams(document.Uri(), &problems, 1, &document,
                                                             kivdb_lsp::PositionEncoding::Utf16);
        benchmark::DoNotOptimize(params);
        watch.Stop(state);
        bool errors = false;
        for (const kivdb_lsp::Problem& problem : problems) errors = errors || problem.severity == 1;
        if (errors) {
            state.SkipWithError("the description has errors");
            break;
        }
    }
    Report(state, watch);
}

void PositionAnalysis(benchmark::State& state) {
    const SizedDialog& d = DialogOf(static_cast<int>(state.range(0)));
    std::string text = ReadText(d.file);
    // Into the storage of the analysis before, as the server analyses a
    // document again after each change.
    kivdb_lsp::Analysis analysis;
    kivdb_lsp::Analyze(text, d.name, d.directory, analysis);
    Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        kivdb_lsp::Analyze(text, d.name, d.directory, analysis);
        watch.Stop(state);
        if (analysis.outline.Blocks().size() < static_cast<std::size_t>(d.widgets)) {
            state.SkipWithError("the description's blocks are not all mapped");
            break;
        }
    }
    Report(state, watch);
}

void Keystroke(benchmark::State& state) {
    const SizedDialog& d = DialogOf(static_cast<int>(state.range(0)));
    kivdb_lsp::Document document("file://" + d.file, 1, ReadText(d.file));
    int middle = document.Map().LineCount() / 2;
    nlohmann::json insert = {{"range", {{"start", {{"line", middle}, {"character", 0}}}, {"end", {{"line", middle}, {"character", 0}}}}},
                             {"text", " "}};
    nlohmann::json remove = {{"range", {{"start", {{"line", middle}, {"character", 0}}}, {"end", {{"line", middle}, {"character", 1}}}}},
                             {"text", ""}};
    Stopwatch watch;
    std::string error;
    bool typed = false;
    for (auto _ : state) {
        watch.Start();
        document.Apply(typed ? remove : insert, kivdb_lsp::PositionEncoding::Utf16, error);
        watch.Stop(state);
        typed = !typed;
    }
    Report(state, watch);
}

}  // namespace

void RegisterLspBenchmarks() {
    AtEverySize(benchmark::RegisterBenchmark("LspDiagnosticPass", DiagnosticPass));
    AtEverySize(benchmark::RegisterBenchmark("LspPositionAnalysis", PositionAnalysis));
    AtEverySize(benchmark::RegisterBenchmark("LspKeystroke", Keystroke));
}

}  // namespace kivdb_bench
#else
namespace kivdb_bench {
void RegisterLspBenchmarks() {}
}  // namespace kivdb_bench
#endif  // KIVDB_BENCH_LSP
