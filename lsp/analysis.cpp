#include "lsp/analysis.h"

namespace kivdb_lsp {

namespace {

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

// The problems of a load.
std::vector<Problem> Problems(const std::string& text, const LoadedText& loaded) {
    std::vector<Problem> problems;
    if (!loaded.root) {
        Problem problem;
        problem.span = loaded.line >= 0 ? LineSpan(text, loaded.line) : Span{0, 0};
        problem.message = loaded.message;
        problems.push_back(std::move(problem));
    }
    return problems;
}

}  // namespace

std::vector<Problem> Diagnose(const std::string& text, const std::string& name, const std::string& search_path) {
    return Problems(text, LoadText(text, name, search_path, false));
}

Analysis Analyze(const std::string& text, const std::string& name, const std::string& search_path) {
    Analysis analysis;
    LoadedText loaded = LoadText(text, name, search_path, false, &analysis.outline.Map());
    analysis.outline.Build();
    analysis.problems = Problems(text, loaded);
    analysis.root = std::move(loaded.root);
    return analysis;
}

}  // namespace kivdb_lsp
