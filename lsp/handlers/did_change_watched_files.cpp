// workspace/didChangeWatchedFiles: a catalog changed, appeared or went on
// disk: the text an edit produced for it is no longer held, and every
// description's diagnostics are due again.
#include "lsp/catalog_views.h"
#include "lsp/document.h"
#include "lsp/handlers/handlers.h"
#include "lsp/world.h"

namespace kivdb_lsp {

void DidChangeWatchedFiles(World& world, nlohmann::json& params) {
    if (!params.is_object() || !params.contains("changes") || !params["changes"].is_array()) return;
    for (const nlohmann::json& change : params["changes"])
        if (change.is_object() && change.contains("uri") && change["uri"].is_string())
            world.catalogs.ChangedOnDisk(FilePath(change["uri"].get<std::string>()));
    world.catalogs.Refresh();
    ScheduleDescriptions(world);
}

}  // namespace kivdb_lsp
