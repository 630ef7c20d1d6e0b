// initialize: agree on the position encoding, take the workspace's catalog
// search path, and say what the server offers.
#include "lsp/handlers/handlers.h"
#include "lsp/handlers/settings.h"
#include "lsp/protocol.h"
#include "lsp/world.h"

namespace kivdb_lsp {

namespace {

// The first encoding the client offers that we know; UTF-16 when it offers
// none (the protocol's default, which every client must accept).
PositionEncoding Negotiate(const nlohmann::json& params, const char*& name) {
    name = "utf-16";
    const nlohmann::json* offered = nullptr;
    if (params.contains("capabilities") && params["capabilities"].is_object()) {
        const nlohmann::json& capabilities = params["capabilities"];
        if (capabilities.contains("general") && capabilities["general"].is_object() &&
            capabilities["general"].contains("positionEncodings"))
            offered = &capabilities["general"]["positionEncodings"];
    }
    if (!offered || !offered->is_array()) return PositionEncoding::Utf16;
    for (const nlohmann::json& encoding : *offered) {
        if (encoding == "utf-8") return name = "utf-8", PositionEncoding::Utf8;
        if (encoding == "utf-16") return PositionEncoding::Utf16;
        if (encoding == "utf-32") return name = "utf-32", PositionEncoding::Utf32;
    }
    return PositionEncoding::Utf16;
}

}  // namespace

nlohmann::json Initialize(World& world, const nlohmann::json& params) {
    if (world.phase != Phase::Starting) throw RpcError{kInvalidRequest, "initialize was already received"};
    const char* encoding_name = nullptr;
    world.encoding = Negotiate(params, encoding_name);
    if (params.contains("initializationOptions")) ApplySettings(world, params["initializationOptions"]);
    world.phase = Phase::Running;
    return {
        {"capabilities",
         {
             {"positionEncoding", encoding_name},
             {"textDocumentSync", {{"openClose", true}, {"change", 2}, {"save", false}}},
             {"documentFormattingProvider", true},
             {"documentSymbolProvider", true},
             {"definitionProvider", true},
             {"referencesProvider", true},
             {"hoverProvider", true},
             {"completionProvider", {{"triggerCharacters", {"=", "|", " "}}}},
             {"renameProvider", {{"prepareProvider", true}}},
             {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
         }},
        {"serverInfo", {{"name", "kivdb"}}},
    };
}

void Initialized(World&, const nlohmann::json&) {}

}  // namespace kivdb_lsp
