// workspace/didChangeConfiguration: a new catalog search path makes every
// document's diagnostics due again.
#include "lsp/handlers/handlers.h"
#include "lsp/handlers/settings.h"
#include "lsp/world.h"

namespace kivdb_lsp {

void ApplySettings(World& world, const nlohmann::json& settings) {
    if (world.options.path_given || !settings.is_object()) return;
    const nlohmann::json& ours = settings.contains("kivdb") ? settings["kivdb"] : settings;
    if (!ours.is_object() || !ours.contains("path") || !ours["path"].is_string()) return;
    world.search_path = ours["path"].get<std::string>();
}

void DidChangeConfiguration(World& world, nlohmann::json& params) {
    std::string before = world.search_path;
    if (params.contains("settings")) ApplySettings(world, params["settings"]);
    if (world.search_path == before) return;
    for (const auto& [uri, document] : world.documents) world.diagnostics.Schedule(uri, world.now);
}

}  // namespace kivdb_lsp
