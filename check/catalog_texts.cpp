// The texts a dialog needs from its message catalog: the title of every
// node whose kind shows one (the ones the reader looks up) and the column
// titles of multi-column lists, under the node's key prefix.
#include <cstdio>
#include <functional>

#include "check/check_private.h"
#include "host/catalogs.h"
#include "host/environment.h"
#include "model/component_node.h"
#include "model/dialog_node.h"
#include "reader/catalog_keys.h"
#include "reader/first_index.h"
#include "session/catalog_names.h"

namespace kivdb_check {

namespace {

bool ReadsTitle(int kind) {
    for (int i = 0; i < KivDBCatalogKeyCount(kind); ++i) {
        KivDBCatalogKey key = KivDBCatalogKeyAt(kind, i);
        if (!key.resource && key.word && std::string_view(key.word) == "Title") return true;
    }
    return false;
}

}  // namespace

void CheckCatalogTexts(const std::vector<BlockInfo>& blocks, int root, const KivDBCheckOptions& options,
                       Problems& problems) {
    if (options.name.empty()) return;
    const BlockInfo& top = blocks[static_cast<std::size_t>(root)];
    std::string path = options.catalog_path;
    if (path.empty()) {
        const char* env = KivGetEnv("KivMsgCatalogPath");
        path = env ? env : "";
    }
    // The catalog file the foundation reads: the first directory that holds it.
    std::string file_name = kivdb_session::CatalogFileName(options.name, kivdb_session::Catalog::kMessages);
    std::string directory;
    std::string file = kivdb_session::FindAlong(kivdb_session::SplitSearchPath(path), file_name, directory);
    if (file.empty()) {
        problems.Add(Say::NoCatalog, top.name_at, file_name, path.empty() ? std::string("(no directory)") : path);
        return;
    }
    KivMsgCatalog catalog;
    if (!catalog.LoadMsgCatalog(options.name.c_str(), directory.c_str())) {
        problems.Add(Say::CatalogUnreadable, top.name_at, file);
        return;
    }

    const std::hash<const KivDBDialog*> hash;
    KivDBFirstIndex block_of;
    block_of.Reset(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i)
        block_of.Add(hash(blocks[i].node), static_cast<std::uint32_t>(i),
                     [&](std::uint32_t other) { return blocks[other].node == blocks[i].node; });
    // What each kind reads, worked out at its first node.
    struct KindReads {
        bool known = false;
        bool title = false;
        bool column_titles = false;
    };
    std::vector<KindReads> reads(256);
    auto reads_of = [&](int kind) {
        KindReads local;
        KindReads& r = kind >= 0 && kind < static_cast<int>(reads.size()) ? reads[static_cast<std::size_t>(kind)] : local;
        if (!r.known) r = {true, ReadsTitle(kind), KivDBReadsColumnTitles(kind)};
        return r;
    };
    // The walk mostly meets the blocks in text order: the block after the
    // one found last is tried before the index.
    std::size_t next = static_cast<std::size_t>(root) + 1;
    auto block_at = [&](const KivDBDialog& node) -> const BlockInfo* {
        if (next < blocks.size() && blocks[next].node == &node) return &blocks[next++];
        const long found = block_of.Find(hash(&node), [&](std::uint32_t b) { return blocks[b].node == &node; });
        if (found < 0) return nullptr;
        next = static_cast<std::size_t>(found) + 1;
        return &blocks[static_cast<std::size_t>(found)];
    };
    std::string prefix;  // the key prefix of the node visited; the root's name is no part of it
    std::string key;
    auto visit = [&](const KivDBDialog& node, const BlockInfo* block) {
        Offsets at = block ? block->name_at : top.name_at;
        auto need = [&](std::string_view word) {
            key.assign(prefix).append(word);
            std::string_view text;
            if (!catalog.FindText(key, text))
                problems.Add(Say::TextMissing, at, key, file);
            else if (text.empty())
                problems.Add(Say::TextEmpty, at, key, file);
        };
        const KindReads r = reads_of(node.GetKind());
        if (r.title) need("Title");
        if (r.column_titles)
            if (auto* list = dynamic_cast<const KivDBComponent*>(&node))
                for (int i = 1; i <= list->GetColumnCount(); ++i) need("ColumnTitle" + std::to_string(i));
    };
    // Pre-order with an explicit stack: any depth is safe.
    struct Frame {
        const KivDBDialog* node;
        int next;            // 1-based position of the next child
        std::size_t prefix;  // length of the node's prefix
    };
    visit(*top.node, &top);
    std::vector<Frame> stack{{top.node, 1, 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next > f.node->GetChildCount()) {
            stack.pop_back();
            continue;
        }
        const KivDBDialog* child = f.node->GetChild(f.next++);
        if (!child) continue;
        prefix.resize(f.prefix);
        const BlockInfo* block = block_at(*child);
        if (block)
            prefix.append(block->name);
        else
            prefix.append(child->GetName().View());
        prefix.push_back('.');
        visit(*child, block);
        stack.push_back({child, 1, prefix.size()});  // f is not used after this
    }
}

}  // namespace kivdb_check
