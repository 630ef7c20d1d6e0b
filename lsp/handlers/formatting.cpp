// textDocument/formatting: the writer's canonical form as one edit of the
// whole text, refused (with fmt's reasons) when it would lose anything.
#include "generator/resource_generator.h"
#include "lsp/handlers/handlers.h"
#include "lsp/protocol.h"
#include "lsp/world.h"
#include "session/description_load.h"
#include "session/rewrite_losses.h"

namespace kivdb_lsp {

nlohmann::json Formatting(World& world, const nlohmann::json& params) {
    Document& document = RequestDocument(world, params);
    kivdb_session::LoadRequest request;
    request.name = document.Name();
    request.search_path = std::string();
    request.with_map = true;
    request.placed_by_checker = false;
    kivdb_session::LoadedDescription loaded = kivdb_session::LoadText(document.Text(), request);
    if (!loaded.ok()) {
        const kivdb_session::LoadProblem& problem = loaded.problem;
        std::string where = problem.line > 0 ? "line " + std::to_string(problem.line) + ": " : "";
        throw RpcError{kRequestFailed, "cannot format: the description does not load (" + where + problem.message + ")"};
    }
    KivDBResourceGenerator writer;
    const char* written = writer.GenerateSaveFormat(loaded.root.get());
    std::string canonical = written ? written : "";
    std::string reasons = kivdb_session::LossesInOneLine(
        kivdb_session::RewriteLosses(*loaded.map, *loaded.root, document.Name(), document.Text(), canonical));
    if (!reasons.empty()) throw RpcError{kRequestFailed, "not formatted: " + reasons};
    if (canonical == document.Text()) return nlohmann::json::array();
    Span whole{0, document.Text().size()};
    return nlohmann::json::array({{{"range", RangeJson(document, whole, world.encoding)}, {"newText", canonical}}});
}

}  // namespace kivdb_lsp
