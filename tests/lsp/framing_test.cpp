#include "lsp/framing.h"

#include <gtest/gtest.h>

namespace {

using kivdb_lsp::MessageReader;

// All the bodies and errors a stream gives, fed in pieces of `step` bytes.
std::vector<std::string> Read(const std::string& stream, std::size_t step) {
    MessageReader reader;
    std::vector<std::string> out;
    for (std::size_t at = 0; at < stream.size(); at += step) {
        reader.Feed(std::string_view(stream).substr(at, step));
        std::string body, error;
        while (reader.Next(body, error)) out.push_back(error.empty() ? body : "error: " + error);
    }
    return out;
}

TEST(Framing, WholeBodiesWhateverTheChunks) {
    std::string stream = kivdb_lsp::Frame("{\"a\":1}") + "content-length:  2\r\nContent-Type: x\r\n\r\n{}";
    for (std::size_t step : {1u, 3u, 1000u})
        EXPECT_EQ(Read(stream, step), (std::vector<std::string>{"{\"a\":1}", "{}"})) << step;
}

// A body of megabytes (a document's text) is handed over whole, whether the
// next message's bytes came with it or after it.
TEST(Framing, ALargeBodyAndTheNextOne) {
    const std::string large = "\"" + std::string(3u << 20, 'x') + "\"";
    const std::string stream = kivdb_lsp::Frame(large) + kivdb_lsp::Frame("{}");
    for (std::size_t step : {std::size_t{65536}, stream.size(), large.size() + 20})
        EXPECT_EQ(Read(stream, step), (std::vector<std::string>{large, "{}"})) << step;
}

TEST(Framing, BrokenHeadersAreReportedAndSkipped) {
    struct Row {
        std::string stream;
        std::vector<std::string> expected;
    } rows[] = {
        {"X: 1\r\n\r\n" + kivdb_lsp::Frame("{}"), {"error: missing Content-Length header", "{}"}},
        {"Content-Length: -4\r\n\r\n" + kivdb_lsp::Frame("{}"), {"error: invalid Content-Length header", "{}"}},
        {"Content-Length: 9999999999999\r\n\r\n" + kivdb_lsp::Frame("{}"), {"error: invalid Content-Length header", "{}"}},
        {"Content-Length: 300000000\r\n\r\nabc", {"error: message too large"}},
        {"Content-Length: 5\r\n\r\nab", {}},
    };
    for (const Row& row : rows) EXPECT_EQ(Read(row.stream, 7), row.expected) << row.stream;
}

TEST(Framing, AnEndlessHeaderIsDropped) {
    EXPECT_EQ(Read(std::string(70000, 'x'), 4096), std::vector<std::string>{"error: header too long"});
}

}  // namespace
