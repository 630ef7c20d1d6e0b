// Every method with params of every wrong shape, on documents that do not
// load: each request gets exactly one answer and the server lives on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "lsp/document.h"
#include "lsp/server.h"

namespace {

using nlohmann::json;

const char* const kMethods[] = {
    "textDocument/formatting", "textDocument/documentSymbol", "textDocument/definition", "textDocument/references",
    "textDocument/hover",      "textDocument/completion",     "textDocument/prepareRename", "textDocument/rename",
    "textDocument/codeAction",
};

TEST(Robustness, EveryRequestGetsOneAnswerWhateverItsParams) {
    std::vector<json> sent;
    kivdb_lsp::ServerOptions options;
    kivdb_lsp::Server server(options, [&](const std::string& body) { sent.push_back(json::parse(body)); });
    auto send = [&](json message) { server.Receive(message.dump(-1, ' ', false, json::error_handler_t::replace), 0); };
    send({{"jsonrpc", "2.0"}, {"id", 0}, {"method", "initialize"}, {"params", json::object()}});
    const std::string uri = "file:///tmp/Broken.KivDlg";
    // Texts that stop everywhere a block can stop, and bytes that are no UTF-8.
    const std::string texts[] = {
        "", "KivDlgDialog", "KivDlgDialog D {", "KivDlgDialog D { FATHER = ", "KivDlgDialog D { STYLE = |",
        "KivDlgDialog D { } KivDlgLabel L { FATHER = D; GRID = { 1, 2", "\xff\xfe\xf0\x9f KivDlgDialog D\n{\r\n}",
        "KivDlgDialog A { FATHER = B; } KivDlgDialog B { FATHER = A; }",
    };
    const json positions[] = {
        json(nullptr), json::object(), {{"line", -1}, {"character", 0}}, {{"line", 0}, {"character", 1 << 30}},
        {{"line", 99999999999LL}, {"character", 2}}, {{"line", "0"}, {"character", 0}}, {{"line", 0}, {"character", 3}},
    };
    int id = 1;
    for (const std::string& text : texts) {
        send({{"jsonrpc", "2.0"}, {"method", "textDocument/didOpen"},
              {"params", {{"textDocument", {{"uri", uri}, {"version", 1}, {"text", text}}}}}});
        for (const char* method : kMethods) {
            std::vector<json> params = {json(nullptr), json::array(), json::object(), {{"textDocument", 5}}};
            for (const json& position : positions) {
                json p = {{"textDocument", {{"uri", uri}}}, {"position", position}, {"newName", "X1"},
                          {"range", {{"start", position}, {"end", position}}}, {"context", {{"includeDeclaration", 1}}}};
                params.push_back(p);
            }
            for (const json& p : params) {
                std::size_t before = sent.size();
                send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", p}});
                ASSERT_EQ(sent.size(), before + 1) << method << " " << p.dump();
                EXPECT_EQ(sent.back()["id"], id) << method << " " << p.dump();
                EXPECT_TRUE(sent.back().contains("result") != sent.back().contains("error")) << sent.back().dump();
                ++id;
            }
        }
        // Changes of every wrong shape leave a text the server can still read.
        for (const json& change : {json(nullptr), json({{"text", 5}}), json({{"range", {{"start", 1}}}, {"text", "x"}}),
                                   json({{"range", {{"start", {{"line", 3}, {"character", 0}}},
                                                    {"end", {{"line", 0}, {"character", 0}}}}},
                                         {"text", "x"}})})
            send({{"jsonrpc", "2.0"}, {"method", "textDocument/didChange"},
                  {"params", {{"textDocument", {{"uri", uri}, {"version", 2}}}, {"contentChanges", {change}}}}});
        server.Tick(1000, true);
    }
    // A body that is no UTF-8 is no JSON.
    server.Receive("{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"\xff\"}", 0);
    EXPECT_EQ(sent.back()["error"]["code"], -32700);
    send({{"jsonrpc", "2.0"}, {"id", id}, {"method", "shutdown"}});
    EXPECT_EQ(sent.back()["result"], nullptr);
    send({{"jsonrpc", "2.0"}, {"method", "exit"}});
    EXPECT_TRUE(server.Exited());
    EXPECT_EQ(server.ExitCode(), 0);
}

// Values nested 100,000 deep anywhere in a message (its id, its params) are
// refused as they are read, and the server answers the next request.
TEST(Robustness, DeeplyNestedMessagesAreRefusedAndTheServerServesOn) {
    std::vector<json> sent;
    kivdb_lsp::Server server(kivdb_lsp::ServerOptions{}, [&](const std::string& body) { sent.push_back(json::parse(body)); });
    server.Receive(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{}})", 0);
    constexpr int kDepth = 100000;
    const std::string arrays = std::string(kDepth, '[') + std::string(kDepth, ']');
    std::string objects;
    for (int i = 0; i < kDepth; ++i) objects += "{\"a\":";
    objects += "1" + std::string(kDepth, '}');
    for (const std::string& message : {R"({"jsonrpc":"2.0","id":)" + arrays + R"(,"method":"shutdown"})",
                                       R"({"jsonrpc":"2.0","id":1,"method":"textDocument/hover","params":)" + objects + "}",
                                       arrays}) {
        const std::size_t before = sent.size();
        server.Receive(message, 0);
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back()["error"]["code"], -32700);
        EXPECT_EQ(sent.back()["error"]["message"], "message is JSON nested deeper than 256 levels");
    }
    // As deep as the bound allows is still read.
    const std::string deepest = std::string(255, '[') + std::string(255, ']');
    server.Receive(R"({"jsonrpc":"2.0","id":2,"method":"shutdown","params":)" + deepest + "}", 0);
    EXPECT_EQ(sent.back()["id"], 2);
    EXPECT_EQ(sent.back()["result"], nullptr);
}

// Edits are held to the input limit as files are: the text stays as it was.
TEST(Robustness, EditsCannotGrowATextPastTheInputLimit) {
    ::setenv("KIVDB_INPUT_LIMIT", "64", 1);
    kivdb_lsp::Document document("file:///tmp/D.KivDlg", 1, std::string(40, 'a'));
    const json changes[] = {
        {{"text", std::string(65, 'b')}},
        {{"range", {{"start", {{"line", 0}, {"character", 0}}}, {"end", {{"line", 0}, {"character", 0}}}}},
         {"text", std::string(25, 'c')}},
    };
    for (json change : changes) {
        std::string error;
        EXPECT_FALSE(document.Apply(change, kivdb_lsp::PositionEncoding::Utf16, error)) << change.dump();
        EXPECT_EQ(error, "the text would pass the input limit of 64 bytes");
        EXPECT_EQ(document.Text(), std::string(40, 'a'));
    }
    json fits = {{"text", std::string(64, 'd')}};
    std::string error;
    EXPECT_TRUE(document.Apply(fits, kivdb_lsp::PositionEncoding::Utf16, error));
    ::unsetenv("KIVDB_INPUT_LIMIT");
}

TEST(Robustness, ExitWithoutShutdownIsAFailure) {
    kivdb_lsp::Server server(kivdb_lsp::ServerOptions{}, [](const std::string&) {});
    server.Receive(R"({"jsonrpc":"2.0","method":"exit"})", 0);
    EXPECT_TRUE(server.Exited());
    EXPECT_EQ(server.ExitCode(), 1);
}

}  // namespace
