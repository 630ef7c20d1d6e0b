// textDocument/definition: from a FATHER value to the block it names; from
// a block's name to its children.
#include "lsp/handlers/handlers.h"
#include "lsp/handlers/node_reference.h"
#include "lsp/protocol.h"
#include "lsp/world.h"

namespace kivdb_lsp {

nlohmann::json Definition(World& world, const nlohmann::json& params) {
    auto [document, outline, reference] = NodeRequestOf(world, params);
    if (!reference) return nullptr;
    nlohmann::json locations = nlohmann::json::array();
    if (reference->is_father) {
        int target = outline.Find(reference->name);
        if (target < 0) return nullptr;
        return LocationJson(document, outline.BlockOf(target).name_span, world.encoding);
    }
    for (int child : outline.Children(reference->block))
        locations.push_back(LocationJson(document, outline.BlockOf(child).name_span, world.encoding));
    if (locations.empty()) return nullptr;
    return locations;
}

}  // namespace kivdb_lsp
