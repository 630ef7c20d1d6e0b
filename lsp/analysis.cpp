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

}  // namespace

Analysis Analyze(const std::string& text, const std::string& name, const std::string& search_path) {
    Analysis analysis;
    LoadedText loaded = LoadText(text, name, search_path, false, &analysis.outline.Map());
    analysis.outline.Build();
    analysis.root = std::move(loaded.root);
    if (!analysis.root) {
        Problem problem;
        problem.span = loaded.line >= 0 ? LineSpan(text, loaded.line) : Span{0, 0};
        problem.message = loaded.message;
        analysis.problems.push_back(std::move(problem));
    }
    return analysis;
}

}  // namespace kivdb_lsp
