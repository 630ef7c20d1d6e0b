#include "lsp/analysis.h"

#include "check/checker.h"

namespace kivdb_lsp {

int DiagnosticSeverity(KivDBSeverity severity) { return severity == KivDBSeverity::Error ? 1 : 2; }

namespace {

Problem FromChecker(const KivDBProblem& found) {
    Problem problem;
    problem.span = SpanOf(found.span);
    problem.severity = DiagnosticSeverity(found.severity);
    problem.code = found.code;
    problem.message = found.message;
    if (found.fixit) {
        const std::string& replacement = found.fixit->replacement;
        std::string title = replacement.empty() ? "Remove it" : "Write " + replacement;
        problem.fixes.push_back({title, SpanOf(found.fixit->span), replacement});
    }
    for (const KivDBRelatedPlace& place : found.related)
        problem.related.push_back({SpanOf(place.span), place.message});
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

Problem FitNotChecked(std::size_t size, std::size_t limit) {
    Problem problem;
    problem.severity = 3;
    problem.code = KivDBCodeRow(KivDBCode::TranslationFit).code;
    problem.message = "the translation fit is not checked: the description has " + std::to_string(size) +
                      " bytes, more than the " + std::to_string(limit) +
                      " up to which the server lays it out (the layout takes many times the text); "
                      "kivdb preview checks it";
    return problem;
}

Analysis Analyze(const std::string& text, const std::string& name, const std::string& search_path) {
    Analysis analysis;
    Analyze(text, name, search_path, analysis);
    return analysis;
}

void Analyze(const std::string& text, const std::string& name, const std::string& search_path, Analysis& analysis) {
    // The checker goes on after an error, so the outline gets every block;
    // its map is not kept, the outline takes what it needs as it reads.
    KivDBCheckOptions options;
    options.name = name;
    options.catalog_path = search_path;
    options.keep_map = false;
    options.listener = &analysis.outline;
    analysis.outline.Start(text);
    KivDBCheckText(text.data(), text.size(), options);
    analysis.outline.Build();
}

}  // namespace kivdb_lsp
