// textDocument/prepareRename: only a node name, or a FATHER value, can be
// renamed.
#include "lsp/handlers/handlers.h"
#include "lsp/handlers/node_reference.h"
#include "lsp/protocol.h"
#include "lsp/world.h"

namespace kivdb_lsp {

nlohmann::json PrepareRename(World& world, const nlohmann::json& params) {
    auto [document, outline, reference] = NodeRequestOf(world, params);
    if (!reference) return nullptr;
    return {{"range", RangeJson(document, reference->span, world.encoding)}, {"placeholder", reference->name}};
}

}  // namespace kivdb_lsp
