#include "lsp/analysis.h"

#include "check/checker.h"

namespace kivdb_lsp {

int DiagnosticSeverity(KivDBSeverity severity) { return severity == KivDBSeverity::Error ? 1 : 2; }

namespace {

Span SpanOfPlaces(const KivDBTextSpan& span) { return {span.begin.offset, span.end.offset}; }

Problem FromChecker(const KivDBProblem& found) {
    Problem problem;
    problem.span = SpanOfPlaces(found.span);
    problem.severity = DiagnosticSeverity(found.severity);
    problem.code = found.code;
    problem.message = found.message;
    if (found.fixit) {
        const std::string& replacement = found.fixit->replacement;
        std::string title = replacement.empty() ? "Remove it" : "Write " + replacement;
        problem.fixes.push_back({title, SpanOfPlaces(found.fixit->span), replacement});
    }
    for (const KivDBRelatedPlace& place : found.related)
        problem.related.push_back({SpanOfPlaces(place.span), place.message});
    return problem;
}

}  // namespace

std::vector<Problem> Diagnose(std::string text, const std::string& name, const std::string& search_path,
                              bool catalogs) {
    KivDBCheckOptions options;
    options.file = name;
    options.name = name;
    options.catalogs = catalogs;
    options.catalog_path = search_path;
    options.keep_map = false;  // positions come from the analysis, not from this pass
    KivDBCheckReport report = KivDBCheckText(std::move(text), options);
    std::vector<Problem> problems;
    problems.reserve(report.problems.size());
    for (const KivDBProblem& found : report.problems) problems.push_back(FromChecker(found));
    return problems;
}

Analysis Analyze(const std::string& text, const std::string& name, const std::string& search_path) {
    Analysis analysis;
    Analyze(text, name, search_path, analysis);
    return analysis;
}

void Analyze(const std::string& text, const std::string& name, const std::string& search_path, Analysis& analysis) {
    // The checker goes on after an error, so its map holds every block.
    KivDBCheckOptions options;
    options.name = name;
    options.catalog_path = search_path;
    KivDBCheckReport report;
    report.map = std::move(analysis.outline.Map());
    KivDBCheckText(text.data(), text.size(), options, report);
    analysis.outline.Map() = std::move(report.map);
    analysis.outline.Build();
}

}  // namespace kivdb_lsp
