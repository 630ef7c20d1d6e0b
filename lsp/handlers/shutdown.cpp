// shutdown: from here on only exit is taken.
#include "lsp/handlers/handlers.h"
#include "lsp/world.h"

namespace kivdb_lsp {

nlohmann::json Shutdown(World& world, const nlohmann::json&) {
    world.phase = Phase::ShuttingDown;
    return nullptr;
}

}  // namespace kivdb_lsp
