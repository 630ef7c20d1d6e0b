#include "lsp/server.h"

#include <exception>

#include "lsp/handlers/handlers.h"
#include "lsp/protocol.h"
#include "session/bounded_json.h"

namespace kivdb_lsp {

Server::Server(const ServerOptions& options, std::function<void(const std::string& body)> send)
    : world_(options), send_(std::move(send)) {
    world_.search_path = options.search_path;
    world_.notify = [this](const std::string& method, nlohmann::json params) {
        SendJson({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
    };
    world_.request = [this](const std::string& id, const std::string& method, nlohmann::json params) {
        SendJson({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}});
    };
}

void Server::SendJson(const nlohmann::json& message) {
    // Texts from the documents may hold bytes that are not UTF-8.
    send_(message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void Server::Error(const nlohmann::json& id, int code, const std::string& message) {
    SendJson({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

void Server::ReportBrokenFrame(const std::string& why) { Error(nullptr, kParseError, why); }

void Server::Receive(std::string_view body, std::int64_t now) { Take(std::string(body), now); }

void Server::Take(std::string&& body, std::int64_t now) {
    world_.now = now;
    nlohmann::json message;
    std::string why;
    const bool parsed = kivdb_session::ParseBoundedJson(body, message, why);
    // Read: the body is not needed while the message is handled.
    std::string().swap(body);
    if (!parsed) return Error(nullptr, kParseError, "message is " + why);
    Handle(message);
}

void Server::Handle(nlohmann::json& message) {
    if (!message.is_object() || !message.contains("method") || !message["method"].is_string()) {
        // A response to a request of ours (we send none) or garbage.
        if (message.is_object() && message.contains("id") && !message.contains("result") && !message.contains("error"))
            Error(message["id"], kInvalidRequest, "message has no method");
        else if (!message.is_object())
            Error(nullptr, kInvalidRequest, "message is not an object");
        return;
    }
    const std::string& name = message["method"].get_ref<const std::string&>();
    bool is_request = message.contains("id");
    nlohmann::json id = is_request ? message["id"] : nlohmann::json();
    if (is_request && !id.is_string() && !id.is_number_integer()) return Error(nullptr, kInvalidRequest, "bad id");
    nlohmann::json params = message.contains("params") ? std::move(message["params"]) : nlohmann::json::object();

    const Method* method = FindMethod(name);
    if (!method || (is_request ? !method->request : !method->notification)) {
        // Unknown notifications, "$/" ones included, are dropped.
        if (is_request) Error(id, kMethodNotFound, "unknown method " + name);
        return;
    }
    if (world_.phase == Phase::Starting && !method->before_initialize) {
        if (is_request) Error(id, kServerNotInitialized, "initialize first");
        return;
    }
    if (world_.phase == Phase::ShuttingDown && name != "exit") {
        if (is_request) Error(id, kInvalidRequest, "the server is shutting down");
        return;
    }
    try {
        if (is_request) {
            nlohmann::json result = method->request(world_, params);
            SendJson({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
        } else {
            method->notification(world_, params);
        }
    } catch (const RpcError& e) {
        if (is_request) Error(id, e.code, e.message);
    } catch (const nlohmann::json::exception& e) {
        if (is_request) Error(id, kInvalidParams, e.what());
    } catch (const std::exception& e) {
        if (is_request) Error(id, kInternalError, e.what());
    }
}

void Server::Tick(std::int64_t now, bool wait) {
    world_.now = now;
    world_.diagnostics.Run(world_, wait);
}

}  // namespace kivdb_lsp
