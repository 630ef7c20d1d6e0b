// Every method the server answers, one file each in this folder, listed in
// one table (methods.cpp). A request handler answers the result or raises
// RpcError; a notification handler answers nothing, and may take what it
// keeps (a document's text) out of its params.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace kivdb_lsp {

struct World;

using RequestHandler = nlohmann::json (*)(World& world, const nlohmann::json& params);
using NotificationHandler = void (*)(World& world, nlohmann::json& params);

struct Method {
    std::string_view name;
    RequestHandler request;            // null for a notification
    NotificationHandler notification;  // null for a request
    bool before_initialize = false;    // allowed before initialize
};

// The method of that name, or null.
const Method* FindMethod(std::string_view name);

nlohmann::json Initialize(World& world, const nlohmann::json& params);
void Initialized(World& world, nlohmann::json& params);
nlohmann::json Shutdown(World& world, const nlohmann::json& params);
void Exit(World& world, nlohmann::json& params);
void DidOpen(World& world, nlohmann::json& params);
void DidChange(World& world, nlohmann::json& params);
void DidClose(World& world, nlohmann::json& params);
void DidChangeConfiguration(World& world, nlohmann::json& params);
void DidChangeWatchedFiles(World& world, nlohmann::json& params);
nlohmann::json Formatting(World& world, const nlohmann::json& params);
nlohmann::json DocumentSymbol(World& world, const nlohmann::json& params);
nlohmann::json Definition(World& world, const nlohmann::json& params);
nlohmann::json References(World& world, const nlohmann::json& params);
nlohmann::json Hover(World& world, const nlohmann::json& params);
nlohmann::json Completion(World& world, const nlohmann::json& params);
nlohmann::json PrepareRename(World& world, const nlohmann::json& params);
nlohmann::json Rename(World& world, const nlohmann::json& params);
nlohmann::json CodeAction(World& world, const nlohmann::json& params);

}  // namespace kivdb_lsp
