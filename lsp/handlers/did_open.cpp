// textDocument/didOpen: the document's text and version; diagnostics due
// (a catalog's for the descriptions).
#include "lsp/catalog_views.h"
#include "lsp/handlers/handlers.h"
#include "lsp/protocol.h"
#include "lsp/world.h"

namespace kivdb_lsp {

void DidOpen(World& world, const nlohmann::json& params) {
    if (!params.contains("textDocument")) return;
    const nlohmann::json& item = params["textDocument"];
    const std::string& uri = StringMember(item, "uri");
    const std::string& text = StringMember(item, "text");
    int version = item.contains("version") && item["version"].is_number_integer() ? item["version"].get<int>() : 0;
    auto& document = world.documents[uri] = std::make_unique<Document>(uri, version, text);
    DocumentChanged(world, *document);
}

}  // namespace kivdb_lsp
