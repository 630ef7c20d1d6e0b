// initialize: agree on the position encoding, take the workspace's catalog
// search path, learn what the client takes, and say what the server offers;
// initialized: watch the catalog files where the client lets us.
#include "host/catalog_names.h"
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

// The member at that path of objects, or null.
const nlohmann::json* Member(const nlohmann::json& object, std::initializer_list<const char*> path) {
    const nlohmann::json* at = &object;
    for (const char* name : path) {
        if (!at->is_object() || !at->contains(name)) return nullptr;
        at = &(*at)[name];
    }
    return at;
}

bool Declares(const nlohmann::json& params, std::initializer_list<const char*> path) {
    const nlohmann::json* flag = Member(params, path);
    return flag && flag->is_boolean() && flag->get<bool>();
}

// Markdown unless the client lists formats without it.
bool TakesMarkdown(const nlohmann::json& params) {
    const nlohmann::json* formats = Member(params, {"capabilities", "textDocument", "hover", "contentFormat"});
    if (!formats || !formats->is_array() || formats->empty()) return true;
    for (const nlohmann::json& format : *formats)
        if (format == "markdown") return true;
    return false;
}

}  // namespace

nlohmann::json Initialize(World& world, const nlohmann::json& params) {
    if (world.phase != Phase::Starting) throw RpcError{kInvalidRequest, "initialize was already received"};
    const char* encoding_name = nullptr;
    world.encoding = Negotiate(params, encoding_name);
    if (params.contains("initializationOptions")) ApplySettings(world, params["initializationOptions"]);
    world.hover_markdown = TakesMarkdown(params);
    world.prepare_rename = Declares(params, {"capabilities", "textDocument", "rename", "prepareSupport"});
    world.watch_files =
        Declares(params, {"capabilities", "workspace", "didChangeWatchedFiles", "dynamicRegistration"});
    world.phase = Phase::Running;
    nlohmann::json rename = world.prepare_rename ? nlohmann::json{{"prepareProvider", true}} : nlohmann::json(true);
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
             {"renameProvider", rename},
             {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
         }},
        {"serverInfo", {{"name", "kivdb"}}},
    };
}

void Initialized(World& world, nlohmann::json&) {
    if (!world.watch_files || !world.request) return;
    nlohmann::json watchers = nlohmann::json::array();
    for (kiv_catalog_names::Catalog catalog : kiv_catalog_names::kCatalogs)
        watchers.push_back({{"globPattern", "**/*" + std::string(kiv_catalog_names::CatalogExtension(catalog))}});
    world.request("kivdb/watch-catalogs", "client/registerCapability",
                  {{"registrations",
                    {{{"id", "kivdb-catalogs"},
                      {"method", "workspace/didChangeWatchedFiles"},
                      {"registerOptions", {{"watchers", watchers}}}}}}});
}

}  // namespace kivdb_lsp
