// The studio's editing core driven by fuzzed sequences of up to 24 actions
// (edits, undo, redo, saves) on the example dialogs, copied into a directory
// of their own. Whatever the actions, the document must never crash, and:
// - after a save that succeeds, the document shows exactly what a fresh
//   open of the files on disk shows, in every language, and is clean;
// - a save that is refused leaves every file as it was.
//
// StudioOpsDifference gives what broke a property, or the empty text; the
// fuzzer aborts on it, the studio's tests report it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_support.h"
#include "model/kinds.h"
#include "session/description_load.h"
#include "studio/document.h"
#include "studio/properties.h"

namespace kivfuzz {

// The example dialogs the actions start from, one per input.
inline constexpr const char* kStudioSeeds[] = {"Settings", "Drawing", "CanvasMenu", "ConfirmDelete", "OpenDrawing"};

// A directory of this process's own, filled anew with the examples for each input.
class StudioPlayground {
public:
    explicit StudioPlayground(std::string examples) : examples_(std::move(examples)) {
        // In memory where the system has it: a save flushes every file it
        // writes, which on a disk costs more than all the rest of a run.
        std::error_code error;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "kivdb_studio_ops_XXXXXX").string();
        if (mkdtemp(pattern.data())) root_ = pattern;
    }
    ~StudioPlayground() {
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }
    StudioPlayground(const StudioPlayground&) = delete;
    StudioPlayground& operator=(const StudioPlayground&) = delete;

    // The examples afresh in the directory; empty when they cannot be copied.
    std::string Fresh() {
        if (root_.empty()) return {};
        std::error_code error;
        const std::string dir = root_ + "/served";
        std::filesystem::remove_all(dir, error);
        std::filesystem::create_directory(dir, error);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(examples_, error)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".KivDlg" && extension != ".KivMsg" && extension != ".KivRsc" && !entry.is_directory()) continue;
            const auto target = dir / std::filesystem::relative(entry.path(), examples_);
            if (entry.is_directory()) std::filesystem::create_directories(target, error);
            else std::filesystem::copy_file(entry.path(), target, error);
            if (error) return {};
        }
        return dir;
    }

private:
    std::string examples_;
    std::string root_;
};

// Everything a page is shown of a document, in one language, less the
// history (which a fresh open has not got).
inline nlohmann::json StudioShown(kivdb_studio::Document& document, std::size_t language) {
    nlohmann::json state = document.State(language);
    for (const char* key : {"version", "can_undo", "can_redo", "undo", "redo"}) state.erase(key);
    return state;
}

// The first place where two shown states differ, in words.
inline std::string StudioShownDifference(const nlohmann::json& shown, const nlohmann::json& loaded) {
    if (shown == loaded) return {};
    const nlohmann::json& a = shown["nodes"];
    const nlohmann::json& b = loaded["nodes"];
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) return "node " + a[i]["name"].dump() + ": shown " + a[i].dump() + ", loaded " + b[i].dump();
    if (a.size() != b.size()) return "shown " + std::to_string(a.size()) + " nodes, loaded " + std::to_string(b.size());
    nlohmann::json patch = nlohmann::json::diff(shown, loaded);
    return "shown and loaded differ: " + patch.dump();
}

class StudioActions {
public:
    StudioActions(FuzzInput& in, kivdb_studio::Document& document) : in_(in), document_(document) {}

    // One user action of one to three operations, drawn on the tree as it is.
    nlohmann::json Action() {
        nodes_ = document_.Nodes(0);
        nlohmann::json ops = nlohmann::json::array();
        const int count = in_.Range(1, 3);
        for (int i = 0; i < count; ++i) ops.push_back(Operation());
        return ops;
    }

private:
    // Mostly operations that may apply (a container where one is needed, a
    // kind its parent accepts, a line of its grid), now and then any.
    nlohmann::json Operation() {
        using nlohmann::json;
        switch (in_.Byte() % 8) {
        case 0: {
            const json& parent = Node(kContainer);
            const json accepts = parent.value("accepts", json::array());
            const int kind = accepts.empty() || Wild() ? Kind() : Pick(accepts).get<int>();
            json op = {{"op", "add"}, {"parent", NameOf(parent)}, {"kind", kind}, {"name", NewName()}};
            if (in_.Byte() % 2) op.update(Cell());
            return op;
        }
        case 1: return {{"op", "remove"}, {"node", NameOf(Node(kChild))}};
        case 2: return {{"op", "rename"}, {"node", NameOf(Node(kAny))}, {"name", in_.Byte() % 4 ? NewName() : NameOf(Node(kAny))}};
        case 3: return Set();
        case 4:
        case 5: {
            const json& container = Node(kContainer);
            const bool columns = in_.Byte() % 2;
            const int lines = container.contains("grid") ? container["grid"][columns ? 0 : 1].get<int>() : 0;
            return {{"op", columns ? "insert_columns" : "insert_rows"}, {"container", NameOf(container)},
                    {"at", Wild() ? in_.Range(0, 4) : in_.Range(0, lines)}, {"count", in_.Range(1, 3)}};
        }
        case 6: return {{"op", "clean"}, {"container", NameOf(Node(kContainer))}};
        default: {
            json op = {{"op", "place"}, {"node", NameOf(Node(kChild))}};
            op.update(Cell());
            return op;
        }
        }
    }

    bool Wild() { return in_.Byte() % 8 == 0; }

    nlohmann::json Cell() {
        nlohmann::json cell = {{"row", in_.Range(0, 4)}, {"column", in_.Range(0, 4)}};
        if (in_.Byte() % 2) cell.update({{"column_span", in_.Range(1, 3)}, {"row_span", in_.Range(1, 3)}});
        return cell;
    }

    const nlohmann::json& Pick(const nlohmann::json& list) {
        return list[static_cast<std::size_t>(in_.Range(0, static_cast<int>(list.size()) - 1))];
    }

    enum Which { kAny, kContainer, kChild };
    // A node of the tree, of the sort asked for unless the input says wild.
    const nlohmann::json& Node(Which which) {
        static const nlohmann::json none = nlohmann::json::object();
        nlohmann::json fitting = nlohmann::json::array();
        if (which != kAny && !Wild())
            for (std::size_t i = 0; i < nodes_.size(); ++i)
                if (which == kContainer ? nodes_[i].contains("grid") : nodes_[i].value("parent", -1) >= 0) fitting.push_back(i);
        if (!fitting.empty()) return nodes_[Pick(fitting).get<std::size_t>()];
        return nodes_.empty() ? none : Pick(nodes_);
    }
    static std::string NameOf(const nlohmann::json& node) { return node.value("name", std::string("Nobody")); }
    std::string NewName() { return "N" + std::to_string(++made_); }
    int Kind() {
        const int pick = in_.Range(0, KindCount());
        return pick < KindCount() ? AllKinds()[pick].code : 5;
    }

    // A setting of a node: a value of the kind the node shows, or now and
    // then one of another kind.
    nlohmann::json Set() {
        using nlohmann::json;
        const json& node = Node(kAny);
        // Mostly a property the node has.
        std::string key;
        const json props = node.value("props", json::object());
        if (props.empty() || Wild()) {
            const auto& properties = kivdb_studio::Properties();
            key = properties[static_cast<std::size_t>(in_.Range(0, static_cast<int>(properties.size()) - 1))].key;
        } else {
            auto it = props.begin();
            std::advance(it, in_.Range(0, static_cast<int>(props.size()) - 1));
            key = it.key();
        }
        json current = props.contains(key) ? props[key] : json(0);
        json value;
        static const char* const kTexts[] = {"", "Open", "Ouvrir…", "a \"b\"", "line\nbreak", "{ x; }", "Inch", "K", "%5.2f", "KivDlgWndOK"};
        if (in_.Byte() % 8 == 0) current = json(in_.Byte() % 2 ? json("x") : json(1));
        if (current.is_boolean()) {
            value = in_.Byte() % 2 == 1;
        } else if (current.is_number_float()) {
            static const double kReals[] = {0.0, 1.5, -2.25, 100.0, 1e6};
            value = kReals[in_.Range(0, 4)];
        } else if (current.is_number()) {
            static const int kNumbers[] = {0, 1, 2, 7, 30, 255, 1000, -1};
            value = kNumbers[in_.Range(0, 7)];
        } else if (current.is_string()) {
            value = kTexts[in_.Range(0, 9)];
        } else if (current.is_array()) {
            value = json::array();
            if (key == "style") {
                for (const nlohmann::json& style : node.value("style_names", json::array()))
                    if (in_.Byte() % 3 == 0) value.push_back(style);
            } else {
                const std::size_t size = current.size() + (in_.Byte() % 6 == 0 ? 1 : 0);
                for (std::size_t i = 0; i < size; ++i) value.push_back(in_.Byte() % 2);
            }
        } else {
            value = kTexts[in_.Range(0, 9)];
        }
        return {{"op", "set"}, {"node", NameOf(node)}, {"key", key}, {"value", value}};
    }

    FuzzInput& in_;
    kivdb_studio::Document& document_;
    nlohmann::json nodes_;
    int made_ = 0;
};

inline std::unique_ptr<kivdb_studio::Document> OpenStudioDocument(const std::string& dir, const std::string& name, std::string& error) {
    std::vector<std::string> refused;
    kivdb_studio::ServedDirectories served({dir}, refused);
    for (const kivdb_studio::DescriptionFile& file : served.List())
        if (file.name == name) return kivdb_studio::Document::Open(file, served.Languages(file), error);
    error = "no description " + name;
    return nullptr;
}

// Every file of the served directory with its content.
inline std::vector<std::pair<std::string, std::string>> StudioFiles(const std::string& dir) {
    std::vector<std::pair<std::string, std::string>> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, error))
        if (entry.is_regular_file()) files.push_back({entry.path().string(), kivdb_session::ReadWhole(entry.path().string()).value_or("")});
    std::sort(files.begin(), files.end());
    return files;
}

// A save, and what it must leave: on success a document that shows what
// the files show; on a refusal the files as they were.
inline std::string StudioSaveDifference(kivdb_studio::Document& document, const std::string& dir, const std::string& name) {
    const auto before = StudioFiles(dir);
    const kivdb_studio::Reply reply = document.Save(nlohmann::json::object());
    if (reply.status != 200) {
        if (StudioFiles(dir) != before) return "a refused save (" + reply.body.dump() + ") changed the files";
        return {};
    }
    std::string error;
    std::unique_ptr<kivdb_studio::Document> fresh = OpenStudioDocument(dir, name, error);
    if (!fresh) return "the saved files do not open: " + error;
    if (document.State(0)["dirty"] != false) return "a document just saved is not clean";
    const std::size_t languages = document.State(0)["languages"].size();
    for (std::size_t language = 0; language < languages; ++language)
        if (std::string why = StudioShownDifference(StudioShown(document, language), StudioShown(*fresh, language)); !why.empty())
            return "after a save (" + reply.body.dump() + "), in language " + std::to_string(language) + ": " + why;
    return {};
}

// A page following the document in one language, as the studio's page
// does: it keeps the nodes it was sent and is then sent only those changed
// since the version it shows. What it shows must be the tree made afresh.
class StudioPageView {
public:
    std::string Follow(kivdb_studio::Document& document, std::size_t language) {
        using nlohmann::json;
        const bool same = shown_ >= 0 && language == language_;
        json state = json::parse(document.StateText(language, same ? std::optional<long>(shown_) : std::nullopt, json::object()));
        if (state.contains("changed_nodes")) {
            if (!same || state["since"] != shown_) return "changes sent since another version than the one shown";
            for (const json& change : state["changed_nodes"]) {
                const std::size_t index = change[0].get<std::size_t>();
                if (index >= nodes_.size()) return "a change sent for node " + std::to_string(index) + " of " + std::to_string(nodes_.size());
                nodes_[index] = change[1];
            }
        } else {
            nodes_ = state["nodes"];
        }
        shown_ = state["version"].get<long>();
        language_ = language;
        const json fresh = document.FreshNodes(language);
        if (nodes_ == fresh) return {};
        return "the page's nodes, kept from the changes it was sent, differ from the tree made afresh: " +
               StudioShownDifference({{"nodes", nodes_}}, {{"nodes", fresh}});
    }

private:
    nlohmann::json nodes_;
    long shown_ = -1;
    std::size_t language_ = 0;
};

inline std::string StudioOpsDifference(StudioPlayground& playground, const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const std::string name = kStudioSeeds[in.Range(0, static_cast<int>(std::size(kStudioSeeds)) - 1)];
    const std::string dir = playground.Fresh();
    if (dir.empty()) return "the examples cannot be copied";
    std::string error;
    std::unique_ptr<kivdb_studio::Document> document = OpenStudioDocument(dir, name, error);
    if (!document) return name + " does not open: " + error;
    StudioActions actions(in, *document);
    StudioPageView page;
    const std::size_t languages = document->State(0)["languages"].size();
    for (int step = 0; step < 24 && !in.Empty(); ++step) {
        // Now and then the page shows another language (and is sent the whole tree);
        // chosen by the step, so that the input's bytes mean what they meant.
        if (std::string why = page.Follow(*document, step % 5 == 4 ? (step / 5) % languages : 0); !why.empty())
            return "before step " + std::to_string(step + 1) + ": " + why;
        const int what = in.Byte() % 16;
        if (what < 11) {
            document->Apply({{"ops", actions.Action()}, {"lang", in.Byte() % 2 && name == "Settings" ? "fr" : ""}});
        } else if (what < 13) {
            document->Undo();
        } else if (what < 15) {
            document->Redo();
        } else if (std::string why = StudioSaveDifference(*document, dir, name); !why.empty()) {
            return why;
        }
    }
    if (std::string why = page.Follow(*document, 0); !why.empty()) return "at the end: " + why;
    return StudioSaveDifference(*document, dir, name);
}

}  // namespace kivfuzz
