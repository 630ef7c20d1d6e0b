// The preview's translation fit as diagnostics: a warning on the block of
// every widget whose text is wider than its box.
#include "lsp/analysis.h"

#ifdef KIVDB_LSP_GEOMETRY
#include "check/checker.h"
#include "geometry/font_metrics.h"
#include "geometry/geometry.h"
#include "geometry/translation_fit.h"
#include "host/catalog_names.h"
#include "reader/source_map.h"
#include "session/fit_code.h"
#endif

namespace kivdb_lsp {

#ifdef KIVDB_LSP_GEOMETRY

bool FitWarningsAvailable() { return true; }

namespace {

// Where the texts measured come from: the first message catalog along the
// path, in the source language's directory or in another language's.
std::string TextsFrom(const std::string& name, const std::string& search_path, const std::string& source_directory) {
    const std::string file_name = kiv_catalog_names::CatalogFileName(name, kiv_catalog_names::Catalog::kMessages);
    std::string directory;
    std::string file = kiv_catalog_names::FindAlong(kiv_catalog_names::SplitSearchPath(search_path), file_name, directory);
    if (file.empty()) return "no catalog " + file_name + " on the search path";
    if (directory == source_directory) return "source language, catalog " + file;
    // A language's directory is named after it.
    std::string_view language = directory;
    while (language.size() > 1 && language.back() == '/') language.remove_suffix(1);
    language.remove_prefix(language.rfind('/') + 1);  // npos + 1: from the start
    return "language " + std::string(language) + ", catalog " + file;
}

}  // namespace

std::vector<Problem> FitWarnings(const std::string& text, const std::string& name, const std::string& search_path,
                                 const std::string& source_directory, const std::atomic<bool>* stop) {
    std::vector<Problem> warnings;
    auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    KivGeoFont font;
    std::string error;
    if (stopped() || !font.Open(kKivGeoDefaultFontPath, kKivGeoDefaultFontPixels, error)) return warnings;
    kivdb_session::LoadRequest request;
    request.name = name;
    request.search_path = search_path;
    request.with_catalogs = true;
    request.placed_by_checker = false;
    // The places of the blocks are needed only for the misfits: most texts
    // have none, and the map costs several times the text.
    kivdb_session::LoadedDescription loaded = kivdb_session::LoadText(text, request);
    if (!loaded.ok() || stopped()) return warnings;
    KivGeoLayout layout = KivGeoLayOut(*loaded.root, font, KivGeoOptions{});
    if (layout.misfits.empty() || stopped()) return warnings;
    layout = KivGeoLayout{};
    loaded = kivdb_session::LoadedDescription{};
    request.with_map = true;
    loaded = kivdb_session::LoadText(text, request);
    if (!loaded.ok() || stopped()) return warnings;
    layout = KivGeoLayOut(*loaded.root, font, KivGeoOptions{});
    const std::string from = layout.misfits.empty() ? std::string() : " (" + TextsFrom(name, search_path, source_directory) + ")";
    for (const KivGeoMisfit& misfit : layout.misfits) {
        const KivDBBlockSpan* block = loaded.map->BlockOf(layout.widgets[static_cast<std::size_t>(misfit.widget)].node);
        if (!block) continue;
        Problem warning;
        warning.span = SpanOf(block->name_span);
        const KivDBProblemCode& fit = kivdb_session::FitCode(misfit);
        warning.severity = DiagnosticSeverity(fit.severity);
        warning.code = fit.code;
        warning.message = KivGeoDescribeMisfit(layout, misfit) + from;
        warnings.push_back(std::move(warning));
    }
    return warnings;
}

#else

bool FitWarningsAvailable() { return false; }

std::vector<Problem> FitWarnings(const std::string&, const std::string&, const std::string&, const std::string&,
                                 const std::atomic<bool>*) {
    return {};
}

#endif

}  // namespace kivdb_lsp
