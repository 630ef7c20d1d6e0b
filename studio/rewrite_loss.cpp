#include "studio/rewrite_loss.h"

#include "model/dialog_node.h"
#include "reader/resource_parser.h"
#include "reader/source_map.h"
#include "studio/tree_json.h"

namespace kivdb_studio {

namespace {

struct Loaded {
    KivDBDialog* root = nullptr;
    ReadBack result;
    ~Loaded() {
        if (root) root->Release();
    }
};

void Load(const std::string& name, const std::string& text, KivDBSourceMap* map, Loaded& loaded) {
    KivDBResourceParser reader;
    reader.SetMode(KivDBResourceParser::KivDBParserStructureOnly);
    KivDBSourceMap own;
    reader.SetSourceMap(map ? map : &own);
    if (reader.LoadDialogText(text.data(), text.size(), KivString(name.c_str()), "") && reader.GetDBDialog()) {
        loaded.root = reader.GetDBDialog();
        loaded.result.ok = true;
        return;
    }
    KivString message;
    loaded.result.line = reader.GetError(message) + 1;
    loaded.result.error = WithoutLinePrefix(message.CastToCharPtr());
    if (loaded.result.error.empty()) loaded.result.error = "the description holds no dialog";
    const KivDBSourceMap& used = map ? *map : own;
    if (!used.Blocks().empty()) loaded.result.node = used.Blocks().back().name;
}

}  // namespace

std::string WithoutLinePrefix(const std::string& message) {
    if (message.compare(0, 5, "Line ") != 0) return message;
    std::size_t colon = message.find(" : ");
    return colon == std::string::npos ? message : message.substr(colon + 3);
}

ReadBack ReadText(const std::string& name, const std::string& text) {
    Loaded loaded;
    Load(name, text, nullptr, loaded);
    return loaded.result;
}

std::string WhatRewritingLoses(const std::string& name, const std::string& original, const std::string& canonical) {
    if (original == canonical) return {};
    KivDBSourceMap map;
    Loaded before;
    Load(name, original, &map, before);
    if (!before.root) return "it does not load";
    std::string losses;
    auto lose = [&losses](int line, const std::string& what) {
        losses += (losses.empty() ? "" : "; ") + ("line " + std::to_string(line) + ": " + what);
    };
    if (!map.Comments().empty()) lose(map.Comments().front().begin.line, "a comment would be lost");
    for (const KivDBBlockSpan& block : map.Blocks())
        if (!block.node)
            lose(block.block.begin.line, "block " + std::string(block.name) + " belongs to no tree and would be lost");
    Loaded after;
    Load(name, canonical, nullptr, after);
    if (!after.root) {
        lose(after.result.line, "the writer's form would not load (" + after.result.error + ")");
    } else if (TreeJson(*before.root) != TreeJson(*after.root)) {
        lose(1, "settings would not read back the same from the writer's form");
    }
    return losses;
}

}  // namespace kivdb_studio
