// textDocument/didOpen: the document's text and version; diagnostics due
// (a catalog's for the descriptions).
#include "lsp/catalog_views.h"
#include "lsp/handlers/handlers.h"
#include "lsp/protocol.h"
#include "lsp/world.h"

namespace kivdb_lsp {

void DidOpen(World& world, nlohmann::json& params) {
    if (!params.contains("textDocument")) return;
    nlohmann::json& item = params["textDocument"];
    const std::string& uri = StringMember(item, "uri");
    StringMember(item, "text");
    // The text is taken, not copied: a large document is held once.
    std::string text = std::move(item["text"].get_ref<std::string&>());
    int version = item.contains("version") && item["version"].is_number_integer() ? item["version"].get<int>() : 0;
    auto& document = world.documents[uri] = std::make_unique<Document>(uri, version, std::move(text));
    DocumentChanged(world, *document);
}

}  // namespace kivdb_lsp
