// textDocument/codeAction: the checker's fix-its for the problems in the
// range asked about, as quick fixes.
#include "lsp/handlers/handlers.h"
#include "lsp/protocol.h"
#include "lsp/world.h"

namespace kivdb_lsp {

nlohmann::json CodeAction(World& world, const nlohmann::json& params) {
    Document& document = RequestDocument(world, params);
    // The problems the client was shown, else those of the text as it is.
    std::vector<Problem> found;
    const std::vector<Problem>* problems = document.Published();
    if (!problems) {
        found = Diagnose(document.Text(), document.Name(), CatalogSearchPath(world, document), world.options.catalogs);
        problems = &found;
    }
    if (!params.contains("range") || !params["range"].is_object()) throw RpcError{kInvalidParams, "missing range"};
    std::size_t begin = RequestOffset(world, document, {{"position", params["range"]["start"]}});
    std::size_t end = RequestOffset(world, document, {{"position", params["range"]["end"]}});
    nlohmann::json actions = nlohmann::json::array();
    for (const Problem& problem : *problems) {
        if (problem.span.end < begin || problem.span.begin > end) continue;
        nlohmann::json diagnostic = DiagnosticJson(document, problem, world.encoding);
        for (const Fix& fix : problem.fixes) {
            nlohmann::json edit = {{"range", RangeJson(document, fix.span, world.encoding)}, {"newText", fix.replacement}};
            actions.push_back({{"title", fix.title},
                               {"kind", "quickfix"},
                               {"diagnostics", nlohmann::json::array({diagnostic})},
                               {"isPreferred", problem.fixes.size() == 1},
                               {"edit", {{"changes", {{document.Uri(), nlohmann::json::array({edit})}}}}}});
        }
    }
    return actions;
}

}  // namespace kivdb_lsp
