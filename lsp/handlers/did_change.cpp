// textDocument/didChange: the changes in the order given, each on the text
// the one before left. A change that cannot be applied leaves the text as
// it was before the whole notification, so the text never drifts from the
// client's silently; the client's next full text resets it.
#include "lsp/catalog_views.h"
#include "lsp/handlers/handlers.h"
#include "lsp/protocol.h"
#include "lsp/world.h"

namespace kivdb_lsp {

void DidChange(World& world, nlohmann::json& params) {
    Document* document = nullptr;
    try {
        document = &RequestDocument(world, params);
    } catch (const RpcError&) {
        return;
    }
    if (!params.contains("contentChanges") || !params["contentChanges"].is_array()) return;
    const nlohmann::json& item = params["textDocument"];
    int version = item.contains("version") && item["version"].is_number_integer() ? item["version"].get<int>()
                                                                                  : document->Version() + 1;
    // A change that fails leaves the text alone, so only a notification of
    // several changes needs the text as it was.
    nlohmann::json& changes = params["contentChanges"];
    std::string before = changes.size() > 1 ? document->Text() : std::string();
    std::string error;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (!document->Apply(changes[i], world.encoding, error)) {
            nlohmann::json restore = {{"text", std::move(before)}};
            if (i > 0) document->Apply(restore, world.encoding, error);
            break;
        }
    }
    document->SetVersion(version);
    DocumentChanged(world, *document);
}

}  // namespace kivdb_lsp
