// textDocument/didClose: forget the document and clear its diagnostics.
#include "lsp/catalog_views.h"
#include "lsp/diagnostic_queue.h"
#include "lsp/handlers/handlers.h"
#include "lsp/protocol.h"
#include "lsp/world.h"

namespace kivdb_lsp {

void DidClose(World& world, nlohmann::json& params) {
    if (!params.contains("textDocument")) return;
    const std::string& uri = StringMember(params["textDocument"], "uri");
    if (!world.documents.erase(uri)) return;
    world.diagnostics.Forget(uri);
    DocumentClosed(world, uri);
    if (world.notify) world.notify("textDocument/publishDiagnostics", DiagnosticsParams(uri, nullptr, 0, nullptr, world.encoding));
}

}  // namespace kivdb_lsp
