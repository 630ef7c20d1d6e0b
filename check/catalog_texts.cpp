// The texts a dialog needs from its message catalog: the title of every
// node whose kind shows one (the ones the reader looks up) and the column
// titles of multi-column lists, under the node's key prefix.
#include <cstdint>
#include <cstdio>

#include "check/check_private.h"
#include "host/catalog_names.h"
#include "host/catalogs.h"
#include "host/environment.h"
#include "reader/catalog_keys.h"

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
    std::string file_name = kiv_catalog_names::CatalogFileName(options.name, kiv_catalog_names::Catalog::kMessages);
    std::string directory;
    std::string file = kiv_catalog_names::FindAlong(kiv_catalog_names::SplitSearchPath(path), file_name, directory);
    if (file.empty()) {
        problems.Add(Say::NoCatalog, top.name_at, file_name, path.empty() ? std::string("(no directory)") : path);
        return;
    }
    KivMsgCatalog catalog;
    if (!catalog.LoadMsgCatalog(options.name.c_str(), directory.c_str())) {
        problems.Add(Say::CatalogUnreadable, top.name_at, file);
        return;
    }

    // The tree as CheckStructure filed it: each block's children, in text
    // order, in one list.
    std::vector<std::uint32_t> first_child(blocks.size() + 1, 0);
    for (const BlockInfo& b : blocks)
        if (b.parent >= 0) ++first_child[static_cast<std::size_t>(b.parent) + 1];
    for (std::size_t i = 1; i < first_child.size(); ++i) first_child[i] += first_child[i - 1];
    std::vector<std::uint32_t> children(first_child.back());
    {
        std::vector<std::uint32_t> filled(first_child.begin(), first_child.end() - 1);
        for (std::size_t i = 0; i < blocks.size(); ++i)
            if (blocks[i].parent >= 0) children[filled[static_cast<std::size_t>(blocks[i].parent)]++] = static_cast<std::uint32_t>(i);
    }
    // What each kind reads, worked out at its first block.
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
    std::string prefix;  // the key prefix of the block visited; the root's name is no part of it
    std::string key;
    auto visit = [&](const BlockInfo& block) {
        auto need = [&](std::string_view word) {
            key.assign(prefix).append(word);
            std::string_view text;
            if (!catalog.FindText(key, text))
                problems.Add(Say::TextMissing, block.name_at, key, file);
            else if (text.empty())
                problems.Add(Say::TextEmpty, block.name_at, key, file);
        };
        const KindReads r = reads_of(block.kind);
        if (r.title) need("Title");
        if (r.column_titles)
            for (int i = 1; i <= block.columns; ++i) need("ColumnTitle" + std::to_string(i));
    };
    // Pre-order with an explicit stack: any depth is safe.
    struct Frame {
        std::uint32_t block;
        std::uint32_t next;  // index into children of the next child
        std::size_t prefix;  // length of the block's prefix
    };
    visit(top);
    std::vector<Frame> stack{{static_cast<std::uint32_t>(root), first_child[static_cast<std::size_t>(root)], 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next == first_child[f.block + 1]) {
            stack.pop_back();
            continue;
        }
        const std::uint32_t child = children[f.next++];
        const BlockInfo& block = blocks[child];
        prefix.resize(f.prefix);
        prefix.append(block.name);
        prefix.push_back('.');
        visit(block);
        stack.push_back({child, first_child[child], prefix.size()});  // f is not used after this
    }
}

}  // namespace kivdb_check
