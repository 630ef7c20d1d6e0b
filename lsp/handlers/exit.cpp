// exit: status 0 after a shutdown, 1 without one.
#include "lsp/handlers/handlers.h"
#include "lsp/world.h"

namespace kivdb_lsp {

void Exit(World& world, nlohmann::json&) {
    world.exit_code = world.phase == Phase::ShuttingDown ? 0 : 1;
    world.phase = Phase::Exited;
}

}  // namespace kivdb_lsp
