// textDocument/formatting: the writer's canonical form as one edit of the
// whole text, refused (with fmt's reasons) when it would lose anything.
#include "format/rewrite_losses.h"
#include "generator/resource_generator.h"
#include "lsp/handlers/handlers.h"
#include "lsp/protocol.h"
#include "lsp/text_load.h"
#include "lsp/world.h"
#include "reader/source_map.h"

namespace kivdb_lsp {

nlohmann::json Formatting(World& world, const nlohmann::json& params) {
    Document& document = RequestDocument(world, params);
    KivDBSourceMap map;
    LoadedText loaded = LoadText(document.Text(), document.Name(), std::string(), false, &map);
    if (!loaded.root) {
        std::string where = loaded.line >= 0 ? "line " + std::to_string(loaded.line + 1) + ": " : "";
        throw RpcError{kRequestFailed, "cannot format: the description does not load (" + where + loaded.message + ")"};
    }
    KivDBResourceGenerator writer;
    const char* written = writer.GenerateSaveFormat(loaded.root.get());
    std::string canonical = written ? written : "";
    std::string reasons;
    for (const kivdb_format::RewriteLoss& loss : kivdb_format::RewriteLosses(map, *loaded.root, document.Name(), document.Text(), canonical))
        reasons += (reasons.empty() ? "" : "; ") + std::string("line ") + std::to_string(loss.line) + ": " + loss.message;
    if (!reasons.empty()) throw RpcError{kRequestFailed, "not formatted: " + reasons};
    if (canonical == document.Text()) return nlohmann::json::array();
    Span whole{0, document.Text().size()};
    return nlohmann::json::array({{{"range", RangeJson(document, whole, world.encoding)}, {"newText", canonical}}});
}

}  // namespace kivdb_lsp
