// The subcommands that rewrite files, run in this process as the command
// runs them: `catalogs --update -i`, `fmt -i` and `layout --clean -i` on a
// fuzzed description with fuzzed catalogs (description, message catalog and
// resource catalog, separated by lines "===="). Five properties:
//   1. an update leaves every text the library reads as it was (it may add
//      texts: revived entries, offered translations);
//   2. every original catalog line survives, as it was or commented out
//      (or, for a commented-out entry that is revived, uncommented);
//   3. a second update changes nothing;
//   4. after fmt the tree reloads the same;
//   5. a run that fails leaves the files alone.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/reader_catalogs_target.h"
#include "host/catalogs.h"
#include "reader/resource_parser.h"
#include "tools/catalog_file.h"
#include "tools/catalog_tree.h"
#include "tools/command.h"
#include "tools/tree_text.h"

namespace kivfuzz {

constexpr const char* kRewritten = "Rewritten";

// Sends stdout and stderr to /dev/null while it lives.
class Quiet {
public:
    Quiet() {
        std::fflush(stdout);
        std::fflush(stderr);
        out_ = ::dup(1);
        err_ = ::dup(2);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::close(null);
    }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;
    ~Quiet() {
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(out_, 1);
        ::dup2(err_, 2);
        ::close(out_);
        ::close(err_);
    }

private:
    int out_, err_;
};

inline int RunTool(std::vector<std::string> args) {
    args.insert(args.begin(), "kivdb");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Quiet quiet;
    return kivdb_tool::RunTool(static_cast<int>(args.size()), argv.data());
}

// The rewriting subcommands work on files: each thread gets a directory of
// its own.
inline const CatalogDirectory& Scratch() {
    thread_local CatalogDirectory directory;
    return directory;
}

inline std::string ReadScratch(const std::string& name) {
    std::string text;
    std::FILE* file = std::fopen((Scratch().Path() + "/" + name).c_str(), "rb");
    if (!file) return text;
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, got);
    std::fclose(file);
    return text;
}

struct Files {
    std::string description, messages, resources;
    bool operator==(const Files&) const = default;
};

inline Files ReadFiles() {
    return {ReadScratch(std::string(kRewritten) + ".KivDlg"), ReadScratch(std::string(kRewritten) + ".KivMsg"),
            ReadScratch(std::string(kRewritten) + ".KivRsc")};
}

inline KivDBDialog* LoadStructure() {
    KivDBResourceParser parser;
    parser.SetMode(KivDBResourceParser::KivDBParserStructureOnly);
    return parser.LoadDialogResources(KivString(kRewritten), Scratch().Path().c_str()) ? parser.GetDBDialog() : nullptr;
}

// Every non-empty text the library reads for the tree, by key: each key the
// reader looks up, looked up in the catalogs as they are now.
inline std::map<std::string, std::string> TextsRead(const KivDBDialog& root) {
    KivMsgCatalog messages;
    KivRscCatalog resources;
    const bool have[2] = {messages.LoadMsgCatalog(kRewritten, Scratch().Path().c_str()) != 0,
                          resources.LoadRscCatalog(kRewritten, Scratch().Path().c_str()) != 0};
    std::map<std::string, std::string> texts;
    kivdb_tool::CatalogTree tree(root);
    tree.ForEachWithPrefix([&](int n, std::string_view prefix) {
        for (kivdb_tool::CatalogKind c : {kivdb_tool::kMessages, kivdb_tool::kResources}) {
            if (!have[c]) continue;
            const kivdb_tool::NodeKeyWords& words = tree.Words(n, c);
            for (int w = 0; w < words.Count(); ++w) {
                const std::string key = std::string(prefix) + words.Word(w);
                std::string_view text;
                const bool found = c == kivdb_tool::kMessages ? messages.FindText(key, text) : resources.FindText(key, text);
                if (found && !text.empty()) texts[std::string(c == 0 ? "msg " : "rsc ") + key] = std::string(text);
            }
        }
    });
    return texts;
}

// Property 2: the lines of `before` appear in `after` in order, each as it
// was, commented out, or (a comment) uncommented. A line's end is not part
// of it: a last line without one gets the file's own ("\r\n" in a file
// whose first line ends so) when an entry is written after it.
inline bool LinesSurvive(const std::string& before, const std::string& after) {
    auto lines = [](std::string_view text) {
        std::vector<std::string_view> out;
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            out.push_back(line);
            start = end + 1;
        }
        return out;
    };
    const std::vector<std::string_view> old_lines = lines(before), new_lines = lines(after);
    std::size_t at = 0;
    for (std::string_view line : old_lines) {
        const std::string commented = "// " + std::string(line);
        const std::string_view uncommented = kivdb_tool::Uncommented(line);
        while (at < new_lines.size() && new_lines[at] != line && new_lines[at] != commented &&
               new_lines[at] != uncommented)
            ++at;
        if (at == new_lines.size()) return false;
        ++at;
    }
    return true;
}

inline int FuzzRewrite(const std::uint8_t* data, std::size_t size) {
    UseNonClassicLocale();
    std::string_view parts[3];
    SplitParts(std::string_view(reinterpret_cast<const char*>(data), size), parts, 3);
    const std::string base = Scratch().Path() + "/" + kRewritten;
    Scratch().Write(std::string(kRewritten) + ".KivDlg", parts[0]);
    Scratch().Write(std::string(kRewritten) + ".KivMsg", parts[1]);
    Scratch().Write(std::string(kRewritten) + ".KivRsc", parts[2]);
    const std::string file = base + ".KivDlg";

    KivDBDialog* root = LoadStructure();
    std::map<std::string, std::string> texts_before;
    if (root) texts_before = TextsRead(*root);

    Files before = ReadFiles();
    int status = RunTool({"catalogs", "--update", "-i", file});
    Files updated = ReadFiles();
    if (status != 0) {
        Check(updated == before, "a failed catalogs --update changed a file");
    } else {
        Check(updated.description == before.description, "catalogs --update changed the description");
        Check(LinesSurvive(before.messages, updated.messages), "catalogs --update lost a line of the message catalog");
        Check(LinesSurvive(before.resources, updated.resources), "catalogs --update lost a line of the resource catalog");
        if (root) {
            const std::map<std::string, std::string> texts_after = TextsRead(*root);
            for (const auto& [key, text] : texts_before) {
                auto found = texts_after.find(key);
                if (found == texts_after.end() || found->second != text)
                    Fail("catalogs --update changed the text the library reads for", key.c_str());
            }
            // A text read only now is a revived entry or an offered one.
            std::set<std::string> may_appear;
            for (const std::string* text : {&before.messages, &before.resources}) {
                const char* catalog = text == &before.messages ? "msg " : "rsc ";
                for (const KivCatalogEntry& e : kivdb_tool::ParseCatalog(*text).commented)
                    may_appear.insert(catalog + std::string(e.key));
            }
            for (const std::string* text : {&updated.messages, &updated.resources}) {
                const char* catalog = text == &updated.messages ? "msg " : "rsc ";
                for (const kivdb_tool::CatalogEntry& e : kivdb_tool::ParseCatalog(*text).entries)
                    if (e.fuzzy) may_appear.insert(catalog + std::string(e.key));
            }
            for (const auto& [key, text] : texts_after)
                if (!texts_before.count(key) && !may_appear.count(key))
                    Fail("catalogs --update gave a text to", key.c_str());
        }
        Check(RunTool({"catalogs", "--update", "-i", file}) == 0, "a second catalogs --update failed");
        Check(ReadFiles() == updated, "a second catalogs --update changed the catalogs");
    }

    before = ReadFiles();
    status = RunTool({"fmt", "-i", file});
    Files formatted = ReadFiles();
    if (status != 0) {
        Check(formatted == before, "a failed fmt -i changed a file");
    } else if (root) {
        KivDBDialog* again = LoadStructure();
        Check(again != nullptr, "the description fmt -i wrote does not load");
        Check(kivdb_tool::TreeText(*root, false, true) == kivdb_tool::TreeText(*again, false, true),
              "the tree fmt -i wrote reloads differently");
        again->Release();
    }

    before = ReadFiles();
    status = RunTool({"layout", "--clean", "-i", file, root ? root->GetName().CastToCharPtr() : kRewritten});
    if (status != 0) Check(ReadFiles() == before, "a failed layout --clean -i changed a file");
    if (root) root->Release();
    return 0;
}

}  // namespace kivfuzz
