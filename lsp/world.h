// The server's whole state: the open documents, what was agreed with the
// client, the catalog search path and the catalogs as the editor holds
// them, the lifecycle and the diagnostics waiting to be computed. Handlers get it explicitly; nothing is global.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "lsp/catalog_views.h"
#include "lsp/diagnostic_queue.h"
#include "lsp/document.h"

namespace kivdb_lsp {

struct ServerOptions {
    std::string search_path;  // ";"-separated directories of catalogs
    bool path_given = false;  // from the command line: the workspace setting does not replace it
    bool catalogs = true;     // read them for hovers and renames
    int debounce_ms = 200;
    std::size_t fit_text_limit = kFitTextLimit;  // bytes of text past which the fit is not worked out
};

enum class Phase { Starting, Running, ShuttingDown, Exited };

struct World {
    explicit World(const ServerOptions& options) : options(options), diagnostics(options.debounce_ms) {}

    ServerOptions options;
    std::map<std::string, std::unique_ptr<Document>> documents;
    PositionEncoding encoding = PositionEncoding::Utf16;
    // What the client said it takes: hovers in markdown (else plain text),
    // a prepareRename request, registering file watchers.
    bool hover_markdown = true;
    bool prepare_rename = false;
    bool watch_files = false;
    std::string search_path;  // in force: the command line's, else the workspace's
    Phase phase = Phase::Starting;
    int exit_code = 1;
    std::int64_t now = 0;  // milliseconds, as the loop last told
    // Destroyed after the diagnostics, whose running jobs may still load
    // the catalogs it holds.
    CatalogViews catalogs;
    DiagnosticQueue diagnostics;
    // Sends a notification to the client.
    std::function<void(const std::string& method, nlohmann::json params)> notify;
    // Sends a request to the client; its answer is not waited for.
    std::function<void(const std::string& id, const std::string& method, nlohmann::json params)> request;

    Document* Find(const std::string& uri) const {
        auto it = documents.find(uri);
        return it == documents.end() ? nullptr : it->second.get();
    }
};

}  // namespace kivdb_lsp
