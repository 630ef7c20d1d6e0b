// The language server on an arbitrary byte stream, as its standard input
// would bring it: framed messages (and broken frames) in pieces, each body
// handled at once and its diagnostics computed before the next. Every body
// the server writes is a JSON-RPC message, and after the stream the server
// still answers a request (unless the stream made it exit).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_support.h"
#include "lsp/framing.h"
#include "lsp/server.h"

namespace kivfuzz {

inline int FuzzLspMessages(const std::uint8_t* data, std::size_t size) {
    UseNonClassicLocale();
    const std::string_view stream(reinterpret_cast<const char*>(data), size);
    kivdb_lsp::ServerOptions options;
    options.debounce_ms = 0;
    std::string last_id;  // the id of the last response
    kivdb_lsp::Server server(options, [&](const std::string& body) {
        const nlohmann::json message = nlohmann::json::parse(body, nullptr, false);
        Check(message.is_object() && message.value("jsonrpc", "") == "2.0", "the server wrote no JSON-RPC message:",
              body.substr(0, 200).c_str());
        if (message.contains("id") && message["id"].is_string() && !message.contains("method"))
            last_id = message["id"].get<std::string>();
    });
    kivdb_lsp::MessageReader reader;
    std::int64_t now = 0;
    std::string body, error;
    auto take = [&] {
        while (!server.Exited() && reader.Next(body, error)) {
            if (!error.empty()) server.ReportBrokenFrame(error);
            else server.Take(std::move(body), now);
            now += 1000;
            server.Tick(now, true);
        }
    };
    // In pieces of a size the stream's length picks, as a pipe cuts it.
    const std::size_t piece = 1 + size % 97;
    for (std::size_t at = 0; at < size && !server.Exited(); at += piece) {
        reader.Feed(stream.substr(at, piece));
        take();
    }
    if (server.Exited()) return 0;
    // A frame cut short may still wait for its bytes: the request comes
    // after whatever the reader still holds, so only a whole frame counts.
    const std::string probe = R"({"jsonrpc":"2.0","id":"probe","method":"shutdown"})";
    reader = kivdb_lsp::MessageReader();
    reader.Feed(kivdb_lsp::Frame(probe));
    take();
    Check(server.Exited() || last_id == "probe", "the server no longer answers after the stream");
    return 0;
}

}  // namespace kivfuzz
