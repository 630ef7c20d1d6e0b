#include "lsp/analysis.h"

#ifdef KIVDB_LSP_CHECKER
#include "check/checker.h"
#endif

namespace kivdb_lsp {

namespace {

#ifdef KIVDB_LSP_CHECKER

Span SpanOfPlaces(const KivDBTextSpan& span) { return {span.begin.offset, span.end.offset}; }

Problem FromChecker(const KivDBProblem& found) {
    Problem problem;
    problem.span = SpanOfPlaces(found.span);
    problem.severity = found.severity == KivDBSeverity::Error ? 1 : 2;
    problem.code = found.code;
    problem.message = found.message;
    if (found.fixit) {
        const std::string& replacement = found.fixit->replacement;
        std::string title = replacement.empty() ? "Remove it" : "Write " + replacement;
        problem.fixes.push_back({title, SpanOfPlaces(found.fixit->span), replacement});
    }
    for (const KivDBRelatedPlace& place : found.related) problem.related.push_back({SpanOfPlaces(place.span), place.message});
    return problem;
}

#else

// The byte range of a 0-based line counted in line feeds, as the reader counts.
Span LineSpan(const std::string& text, int line) {
    std::size_t at = 0;
    for (int i = 0; i < line && at != std::string::npos; ++i) {
        at = text.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    if (at == std::string::npos) at = text.size();
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (end > at && text[end - 1] == '\r') --end;
    return {at, end};
}

#endif

}  // namespace

std::vector<Problem> Diagnose(const std::string& text, const std::string& name, const std::string& search_path,
                              [[maybe_unused]] bool catalogs) {
    std::vector<Problem> problems;
#ifdef KIVDB_LSP_CHECKER
    KivDBCheckOptions options;
    options.file = name;
    options.name = name;
    options.catalogs = catalogs;
    options.catalog_path = search_path;
    KivDBCheckReport report = KivDBCheckText(text.data(), text.size(), options);
    for (const KivDBProblem& found : report.problems) problems.push_back(FromChecker(found));
#else
    // Without the checker, the reader's one message.
    LoadedText loaded = LoadText(text, name, search_path, false);
    if (!loaded.root) {
        Problem problem;
        problem.span = loaded.line >= 0 ? LineSpan(text, loaded.line) : Span{0, 0};
        problem.message = loaded.message;
        problems.push_back(std::move(problem));
    }
#endif
    return problems;
}

Analysis Analyze(const std::string& text, const std::string& name, const std::string& search_path) {
    Analysis analysis;
#ifdef KIVDB_LSP_CHECKER
    // The checker goes on after an error, so its map holds every block.
    KivDBCheckOptions options;
    options.name = name;
    options.catalog_path = search_path;
    analysis.outline.Map() = std::move(KivDBCheckText(text.data(), text.size(), options).map);
#else
    // The tree goes; the outline keeps only the places.
    LoadText(text, name, search_path, false, &analysis.outline.Map());
#endif
    analysis.outline.Build();
    return analysis;
}

}  // namespace kivdb_lsp
