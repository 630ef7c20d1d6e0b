// The workspace's settings: { "kivdb": { "path": "dir;dir" } } or the same
// without the "kivdb" level. A search path given on the command line wins.
#pragma once

#include <nlohmann/json.hpp>

namespace kivdb_lsp {

struct World;
void ApplySettings(World& world, const nlohmann::json& settings);

}  // namespace kivdb_lsp
