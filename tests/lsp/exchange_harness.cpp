#include "exchange_harness.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <tuple>

#include "lsp/server.h"

namespace kivdb_lsp_test {

using nlohmann::json;
using kivdb_lsp::PositionEncoding;

Fixture ParseFixture(const std::string& marked) {
    Fixture fixture;
    for (std::size_t i = 0; i < marked.size(); ++i) {
        if (marked[i] == '|' && i + 2 < marked.size() && marked[i + 1] >= 'a' && marked[i + 1] <= 'z') {
            std::size_t close = marked[i + 2] >= '0' && marked[i + 2] <= '9' ? i + 3 : i + 2;
            if (close < marked.size() && marked[close] == '|') {
                fixture.markers[marked.substr(i + 1, close - i - 1)] = fixture.text.size();
                i = close;
                continue;
            }
        }
        fixture.text += marked[i];
    }
    return fixture;
}

namespace {

bool Holds(const json& actual, const json& expected) {
    if (expected.is_object()) {
        if (!actual.is_object()) return false;
        for (auto it = expected.begin(); it != expected.end(); ++it)
            if (!actual.contains(it.key()) || !Holds(actual[it.key()], it.value())) return false;
        return true;
    }
    if (expected.is_array()) {
        // A last element "..." lets the actual array go on.
        bool open = !expected.empty() && expected.back() == "...";
        std::size_t count = open ? expected.size() - 1 : expected.size();
        if (!actual.is_array() || (open ? actual.size() < count : actual.size() != count)) return false;
        for (std::size_t i = 0; i < count; ++i)
            if (!Holds(actual[i], expected[i])) return false;
        return true;
    }
    return actual == expected;
}

struct Run {
    std::string fixtures_dir;
    Fixture fixture;
    std::string uri = "file:///work/Sample.KivDlg";
    PositionEncoding encoding = PositionEncoding::Utf16;
    kivdb_lsp::PositionMap map;

    // "m" or "m+N": the marker, or N units further on its line.
    json Position(const std::string& marker) {
        std::size_t plus = marker.find('+');
        auto it = fixture.markers.find(marker.substr(0, plus));
        if (it == fixture.markers.end()) throw std::runtime_error("no marker |" + marker + "|");
        kivdb_lsp::Position p = map.At(it->second, encoding);
        if (plus != std::string::npos) p.character += std::stoi(marker.substr(plus + 1));
        return {{"line", p.line}, {"character", p.character}};
    }
    std::string WithDirectory(std::string text) {
        for (std::size_t at; (at = text.find("$DIR")) != std::string::npos;) text.replace(at, 4, fixtures_dir);
        return text;
    }
    // Replaces the "$TEXT", "$URI" and "@..." strings anywhere in a value.
    void Substitute(json& value) {
        if (value.is_object()) {
            json renamed = json::object();
            for (auto it = value.begin(); it != value.end(); ++it) {
                renamed[WithDirectory(it.key())] = it.value();
                Substitute(renamed[WithDirectory(it.key())]);
            }
            value = std::move(renamed);
            return;
        }
        if (value.is_array()) {
            for (auto& item : value) Substitute(item);
            return;
        }
        if (!value.is_string()) return;
        std::string text = WithDirectory(value.get<std::string>());
        value = text;
        if (text == "$TEXT") value = fixture.text;
        else if (text == "$URI") value = uri;
        else if (text.size() > 1 && text[0] == '@') {
            std::size_t dots = text.find("..");
            if (dots == std::string::npos) value = Position(text.substr(1));
            else value = {{"start", Position(text.substr(1, dots - 1))}, {"end", Position(text.substr(dots + 2))}};
        }
    }
};

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file) throw std::runtime_error("cannot write " + path);
}

// A copy of the fixtures the exchange may change, removed with it.
struct WorkDirectory {
    std::string path;
    ~WorkDirectory() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

// The client's buffers: the texts it holds, the versions of those it tells
// the server about.
struct Buffers {
    std::map<std::string, std::string> texts;
    std::map<std::string, int> synced;  // uri to its last version

    std::string& Of(const std::string& uri) {
        auto it = texts.find(uri);
        if (it != texts.end()) return it->second;
        const std::string scheme = "file://";
        return texts[uri] = ReadAll(uri.substr(scheme.size()));
    }
    // Applies one file's edits, all on the text as it was.
    void Apply(const std::string& uri, const json& edits, PositionEncoding encoding) {
        std::string& text = Of(uri);
        kivdb_lsp::PositionMap map(text);
        std::vector<std::tuple<std::size_t, std::size_t, std::string>> cuts;
        for (const json& edit : edits) {
            auto at = [&](const json& p) {
                return map.Offset({p["line"].get<int>(), p["character"].get<int>()}, encoding);
            };
            cuts.emplace_back(at(edit["range"]["start"]), at(edit["range"]["end"]), edit["newText"].get<std::string>());
        }
        std::sort(cuts.begin(), cuts.end(), [](const auto& a, const auto& b) { return std::get<0>(a) > std::get<0>(b); });
        for (const auto& [from, to, replacement] : cuts) text.replace(from, to - from, replacement);
    }
};

}  // namespace

std::string RunExchange(const std::string& path, const std::string& fixtures_dir) {
    std::ifstream in(path);
    if (!in) return "cannot read " + path;
    Run run;
    run.fixtures_dir = fixtures_dir;  // the copy's, after "workdir"
    std::deque<json> received;
    std::int64_t now = 1000;
    kivdb_lsp::ServerOptions options;
    options.search_path = fixtures_dir;
    options.path_given = true;
    // Made at the first message, so that the file can change the options.
    std::unique_ptr<kivdb_lsp::Server> made;
    auto server = [&]() -> kivdb_lsp::Server& {
        if (!made)
            made = std::make_unique<kivdb_lsp::Server>(
                options, [&](const std::string& body) { received.push_back(json::parse(body)); });
        return *made;
    };
    WorkDirectory work;
    Buffers buffers;
    json last;  // the last message checked
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& what) { return path + ":" + std::to_string(number) + ": " + what; };
    try {
        while (std::getline(in, line)) {
            ++number;
            if (line.empty() || line[0] == '#') continue;

            std::string word = line.substr(0, line.find(' '));
            std::string rest = line.size() > word.size() ? line.substr(word.size() + 1) : std::string();
            if (word == "fixture") {
                std::ifstream file(fixtures_dir + "/" + rest, std::ios::binary);
                if (!file) return fail("no fixture " + rest);
                std::stringstream content;
                content << file.rdbuf();
                run.fixture = ParseFixture(content.str());
                run.map.Reset(run.fixture.text);
                run.uri = "file://" + run.fixtures_dir + "/" + rest;
                // The client shows the fixture as its file holds it.
                if (!work.path.empty()) WriteAll(run.fixtures_dir + "/" + rest, run.fixture.text);
                buffers.texts[run.uri] = run.fixture.text;
                buffers.synced[run.uri] = 1;
            } else if (word == "workdir") {
                std::string pattern = (std::filesystem::temp_directory_path() / "kivdb-lsp-XXXXXX").string();
                if (!mkdtemp(pattern.data())) return fail("cannot make a directory");
                work.path = pattern;
                std::filesystem::copy(fixtures_dir, work.path, std::filesystem::copy_options::recursive);
                run.fixtures_dir = work.path;
                options.search_path = work.path;
            } else if (word == "open") {
                std::string uri = "file://" + run.fixtures_dir + "/" + rest;
                buffers.synced[uri] = 1;
                json open = {{"jsonrpc", "2.0"},
                             {"method", "textDocument/didOpen"},
                             {"params",
                              {{"textDocument",
                                {{"uri", uri}, {"languageId", "kivcat"}, {"version", 1}, {"text", buffers.Of(uri)}}}}}};
                server().Receive(open.dump(), now);
            } else if (word == "apply") {
                if (!last.contains("result") || !last["result"].contains("changes")) return fail("no edit to apply");
                for (const auto& [uri, edits] : last["result"]["changes"].items()) {
                    buffers.Apply(uri, edits, run.encoding);
                    auto synced = buffers.synced.find(uri);
                    if (synced == buffers.synced.end()) continue;
                    json change = {{"jsonrpc", "2.0"},
                                   {"method", "textDocument/didChange"},
                                   {"params",
                                    {{"textDocument", {{"uri", uri}, {"version", ++synced->second}}},
                                     {"contentChanges", {{{"text", buffers.texts[uri]}}}}}}};
                    server().Receive(change.dump(), now);
                }
            } else if (word == "save") {
                for (const auto& [uri, text] : buffers.texts) WriteAll(uri.substr(std::string("file://").size()), text);
            } else if (word == "write") {
                std::string name = rest.substr(0, rest.find(' '));
                WriteAll(run.fixtures_dir + "/" + name, json::parse(rest.substr(name.size() + 1)).get<std::string>());
            } else if (word == "file") {
                std::string name = rest.substr(0, rest.find(' '));
                json expected = json::parse(rest.substr(name.size() + 1));
                std::string actual = ReadAll(run.fixtures_dir + "/" + name);
                if (actual != expected.get<std::string>())
                    return fail(name + " holds " + json(actual).dump() + ", not " + expected.dump());
            } else if (word == "no-path") {
                options.search_path.clear();
                options.path_given = false;
            } else if (word == "fit-limit") {
                options.fit_text_limit = std::stoull(rest);
            } else if (word == "encoding") {
                run.encoding = rest == "utf-8" ? PositionEncoding::Utf8
                             : rest == "utf-32" ? PositionEncoding::Utf32 : PositionEncoding::Utf16;
            } else if (word == "-->") {
                json message = json::parse(rest);
                run.Substitute(message);
                server().Receive(message.dump(), now);
            } else if (word == "-->raw") {
                server().Receive(rest, now);
            } else if (word == "...") {
                now += std::stoll(rest);
                server().Tick(now, true);
            } else if (word == "start") {
                now += std::stoll(rest);
                server().Tick(now, false);
            } else if (word == "<--" || word == "<~~") {
                json expected = json::parse(rest);
                run.Substitute(expected);
                if (received.empty()) return fail("expected " + expected.dump() + ", the server sent nothing");
                json actual = received.front();
                received.pop_front();
                if (!expected.contains("jsonrpc")) actual.erase("jsonrpc");
                bool same = word == "<--" ? actual == expected : Holds(actual, expected);
                last = actual;
                if (!same) return fail("expected " + expected.dump() + "\n  got " + actual.dump());
            } else {
                return fail("unknown line: " + line);
            }
        }
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    if (!received.empty()) return path + ": unexpected message at the end: " + received.front().dump();
    return {};
}

}  // namespace kivdb_lsp_test
