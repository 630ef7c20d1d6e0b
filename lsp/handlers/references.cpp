// textDocument/references: every FATHER value naming the node under the
// cursor (and its block's name, when the declaration is asked for).
#include "lsp/handlers/handlers.h"
#include "lsp/handlers/node_reference.h"
#include "lsp/protocol.h"
#include "lsp/world.h"

namespace kivdb_lsp {

nlohmann::json References(World& world, const nlohmann::json& params) {
    auto [document, outline, reference] = NodeRequestOf(world, params);
    if (!reference) return nullptr;
    nlohmann::json locations = nlohmann::json::array();
    bool declaration = params.contains("context") && params["context"].is_object() &&
                       params["context"].value("includeDeclaration", false);
    int target = outline.Find(reference->name);
    if (declaration && target >= 0)
        locations.push_back(LocationJson(document, outline.BlockOf(target).name_span, world.encoding));
    for (Span span : FatherValuesNaming(outline, reference->name))
        locations.push_back(LocationJson(document, span, world.encoding));
    return locations;
}

}  // namespace kivdb_lsp
