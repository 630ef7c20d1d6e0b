#include "lsp/handlers/handlers.h"
#include "lsp/protocol.h"
#include "lsp/world.h"

namespace kivdb_lsp {

nlohmann::json Completion(World& world, const nlohmann::json& params) {
    RequestDocument(world, params);
    return nullptr;
}

}  // namespace kivdb_lsp
