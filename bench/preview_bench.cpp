// What `kivdb preview` does with a dialog of N widgets: load it with its
// catalog texts, lay it out with the preview font, and write the page (the
// embedded font included). PreviewLayout is the layout alone, on a loaded
// tree.
#include "bench/bench_registry.h"

#ifndef KIVDB_BENCH_PREVIEW
namespace kivdb_bench {
void RegisterPreviewBenchmarks() {}
}  // namespace kivdb_bench
#else

#include "bench/bench_support.h"
#include "bench/tree_loader.h"
#include "geometry/geometry.h"
#include "render/html_page.h"

namespace kivdb_bench {
namespace {

const KivGeoFont* PreviewFont() {
    static KivGeoFont font;
    static bool opened = [] {
        std::string error;
        return font.Open(kKivGeoDefaultFontPath, kKivGeoDefaultFontPixels, error);
    }();
    return opened ? &font : nullptr;
}

void Preview(benchmark::State& state) {
    const SizedDialog& d = DialogOf(static_cast<int>(state.range(0)));
    const KivGeoFont* font = PreviewFont();
    if (!font) {
        state.SkipWithError("the preview font cannot be read");
        return;
    }
    KivRenderOptions render;
    render.font_path = font->Path();
    Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        Tree tree = LoadTree(d, KivDBResourceParser::KivDBParserWithCatalogs);
        if (!tree) {
            state.SkipWithError("the dialog does not load");
            break;
        }
        const KivGeoLayout layout = KivGeoLayOut(*tree, *font, {});
        std::string error;
        const std::string html = KivRenderHtml(layout, render, error);
        watch.Stop(state);
        if (html.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(html.data());
    }
    Report(state, watch);
}

void PreviewLayout(benchmark::State& state) {
    const SizedDialog& d = DialogOf(static_cast<int>(state.range(0)));
    const KivGeoFont* font = PreviewFont();
    Tree tree = LoadTree(d, KivDBResourceParser::KivDBParserWithCatalogs);
    if (!font || !tree) {
        state.SkipWithError("no font or no tree");
        return;
    }
    Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        const KivGeoLayout layout = KivGeoLayOut(*tree, *font, {});
        watch.Stop(state);
        benchmark::DoNotOptimize(layout.widgets.data());
    }
    Report(state, watch);
}

}  // namespace

void RegisterPreviewBenchmarks() {
    AtEverySize(benchmark::RegisterBenchmark("Preview", Preview));
    AtEverySize(benchmark::RegisterBenchmark("PreviewLayout", PreviewLayout));
}

}  // namespace kivdb_bench

#endif
