// The studio's save, `kivdb fmt` and `kivdb layout --clean` refuse the same
// rewrites for the same reasons, over every description of the fuzz
// corpora: the losses each front names are compared as "LINE: WORDS".
// (The studio's save is made to rewrite the description by an edit of the
// root's width, which no loss depends on.)
#include <stdio.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "model/kinds.h"
#include "reader/resource_parser.h"
#include "session/description_load.h"
#include "studio/document.h"
#include "studio_fixture.h"

using nlohmann::json;

namespace {

namespace fs = std::filesystem;
using Losses = std::multiset<std::string>;

// The descriptions of the corpora whose inputs are descriptions (the first
// part of those that also carry catalogs).
std::vector<fs::path> CorpusFiles() {
    std::vector<fs::path> files;
    for (const char* corpus : {"reader", "reader_catalogs", "rewrite", "roundtrip"})
        for (const auto& entry : fs::directory_iterator(fs::path(KIVDB_SOURCE_DIR) / "fuzz" / "corpus" / corpus))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string DescriptionPart(const std::string& input) { return input.substr(0, input.find("\n====\n")); }

// What the command prints on stderr for `arguments`, and its exit status.
int RunCommand(const std::string& arguments, std::string& errors) {
    errors.clear();
    FILE* pipe = popen((std::string(KIVDB_TOOL) + " " + arguments + " 2>&1 >/dev/null").c_str(), "r");
    if (!pipe) return -1;
    char chunk[4096];
    for (std::size_t got; (got = fread(chunk, 1, sizeof chunk, pipe)) > 0;) errors.append(chunk, got);
    return pclose(pipe);
}

// "FILE:LINE: error: WORDS" lines, as "LINE: WORDS".
Losses CommandLosses(const std::string& errors, const std::string& file) {
    Losses losses;
    const std::string head = file + ":", error = ": error: ";
    for (std::size_t at = 0; at < errors.size();) {
        std::size_t end = errors.find('\n', at);
        std::string line = errors.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? errors.size() : end + 1;
        std::size_t words = line.find(error);
        if (line.compare(0, head.size(), head) == 0 && words != std::string::npos)
            losses.insert(line.substr(head.size(), words - head.size()) + ": " + line.substr(words + error.size()));
    }
    return losses;
}

// "FILE: line LINE: WORDS; line LINE: WORDS", as "LINE: WORDS" each.
Losses StudioLosses(const std::string& refusal, const std::string& file) {
    Losses losses;
    std::size_t at = refusal.find(file + ": ");
    if (at == std::string::npos) return losses;
    std::string rest = refusal.substr(at + file.size() + 2);
    rest = rest.substr(0, rest.find('\n'));
    for (std::size_t start = 0; start < rest.size();) {
        std::size_t end = rest.find("; line ", start);
        std::string one = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (one.compare(0, 5, "line ") == 0) one = one.substr(5);
        losses.insert(one);
        start = end == std::string::npos ? rest.size() : end + 2;
    }
    return losses;
}

}  // namespace

TEST(RewriteVerdict, StudioFmtAndLayoutCleanAgreeOverTheCorpora) {
#ifndef KIVDB_TOOL
    GTEST_SKIP() << "the kivdb command is not built";
#else
    // Every description in one served directory, and fmt over all of them at once.
    TempDir dir;
    std::vector<std::string> files;
    std::string fmt_arguments = "fmt";
    for (const fs::path& input : CorpusFiles()) {
        const std::string name = "V" + std::to_string(files.size());
        files.push_back(dir.Path() + "/" + name + ".KivDlg");
        dir.Write(name + ".KivDlg", DescriptionPart(studio_test::Content(input.string())));
        fmt_arguments += " " + files.back();
    }
    std::string fmt_errors;
    RunCommand(fmt_arguments, fmt_errors);
    std::vector<std::string> refused_paths;
    kivdb_studio::ServedDirectories served({dir.Path()}, refused_paths);
    int compared = 0, refused = 0, cleaned = 0;
    for (const kivdb_studio::DescriptionFile& listed : served.List()) {
        const std::string& file = listed.file;
        SCOPED_TRACE(file);
        std::string error;
        auto document = kivdb_studio::Document::Open(listed, served.Languages(listed), error);
        if (!document) {
            EXPECT_FALSE(CommandLosses(fmt_errors, file).empty()) << "the studio does not open it, fmt rewrites it";
            continue;
        }
        // An edit of the root, so that the save rewrites the description.
        const json root = document->State(0)["nodes"][0];
        json edit = {{"op", "set"}, {"node", root["name"]}, {"key", "width"}, {"value", 777}};
        if (document->Apply({{"ops", json::array({edit})}}).status != 200) continue;
        kivdb_studio::Reply saved = document->Save(json::object());
        const Losses studio = saved.status == 422 ? StudioLosses(saved.body["error"], file) : Losses{};
        EXPECT_EQ(studio, CommandLosses(fmt_errors, file)) << saved.body.dump();
        // layout --clean on the first frame: the rest of the tree is
        // rewritten as fmt rewrites it.
        const json nodes = document->State(0)["nodes"];
        for (std::size_t i = 1; i < nodes.size(); ++i)
            if (const json& node = nodes[i]; node["kind"] == kKivKindFrame) {
                std::string layout_errors;
                RunCommand("layout --clean " + file + " " + node["name"].get<std::string>(), layout_errors);
                EXPECT_EQ(studio, CommandLosses(layout_errors, file)) << layout_errors;
                ++cleaned;
                break;
            }
        ++compared;
        refused += !studio.empty();
    }
    EXPECT_EQ(files.size(), served.List().size());
    // The corpora hold rewrites that lose something and rewrites that lose nothing.
    EXPECT_GT(compared, 20);
    EXPECT_GT(refused, 2);
    EXPECT_GT(cleaned, 10);
#endif
}
