// textDocument/rename: a node's name, every FATHER value naming it, and the
// catalog keys of it and its descendants in the catalogs on the search path
// as the editor holds them, as one workspace edit. The catalog texts the
// edit makes are held once the description's next text shows it applied.
#include <algorithm>
#include <set>

#include "host/catalog_names.h"
#include "host/catalog_text.h"
#include "lsp/catalog_views.h"
#include "lsp/handlers/handlers.h"
#include "lsp/handlers/node_reference.h"
#include "lsp/protocol.h"
#include "lsp/world.h"
#include "session/description_load.h"

namespace kivdb_lsp {

namespace {

bool IsNodeName(const std::string& name) {
    if (name.empty() || name.size() > 255) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

std::string FileUri(const std::string& path) {
    std::string uri = "file://";
    const char* hex = "0123456789ABCDEF";
    for (unsigned char c : path) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) uri += static_cast<char>(c);
        else uri += std::string("%") + hex[c >> 4] + hex[c & 15];
    }
    return uri;
}

// The offsets of the keys of one catalog text that start with the prefix.
std::vector<std::size_t> KeysUnder(const std::string& text, const std::string& prefix) {
    std::vector<std::size_t> starts;
    auto entry = [&](const KivCatalogEntry& entry) {
        if (entry.key.compare(0, prefix.size(), prefix) == 0)
            starts.push_back(static_cast<std::size_t>(entry.key.data() - text.data()));
    };
    KivScanCatalogText(text, entry, [](int) {});
    return starts;
}

// The text with each of the spans (in text order) replaced.
std::string Replaced(const std::string& text, const std::vector<Span>& spans, const std::string& replacement) {
    std::string out;
    std::size_t from = 0;
    for (Span span : spans) {
        out.append(text, from, span.begin - from).append(replacement);
        from = span.end;
    }
    return out.append(text, from, std::string::npos);
}

// Each directory once: a catalog found twice would get its edits twice.
std::vector<std::string> Directories(const std::string& path) {
    std::vector<std::string> directories;
    std::set<std::string> seen;
    for (std::string& directory : kiv_catalog_names::SplitSearchPath(path))
        if (seen.insert(directory).second) directories.push_back(std::move(directory));
    return directories;
}

}  // namespace

nlohmann::json Rename(World& world, const nlohmann::json& params) {
    auto [document, outline, reference] = NodeRequestOf(world, params);
    if (!reference) throw RpcError{kRequestFailed, "no node name here"};
    const std::string& new_name = StringMember(params, "newName");
    if (!IsNodeName(new_name)) throw RpcError{kInvalidParams, "a node name holds only letters and digits"};
    if (new_name == reference->name) return {{"changes", nlohmann::json::object()}};
    if (outline.Find(new_name) >= 0) throw RpcError{kRequestFailed, "a block named " + new_name + " already exists"};

    nlohmann::json changes = nlohmann::json::object();
    nlohmann::json& own = changes[document.Uri()] = nlohmann::json::array();
    int block = outline.Find(reference->name);
    std::vector<Span> spans;
    if (block >= 0) spans.push_back(outline.BlockOf(block).name_span);
    for (Span span : FatherValuesNaming(outline, reference->name)) spans.push_back(span);
    for (Span span : spans) own.push_back({{"range", RangeJson(document, span, world.encoding)}, {"newText", new_name}});
    std::sort(spans.begin(), spans.end(), [](Span a, Span b) { return a.begin < b.begin; });
    PendingRename pending{document.Uri(), document.Text(), spans, reference->name, new_name,
                          Replaced(document.Text(), spans, new_name), {}};

    // A root's keys carry no name of its own.
    std::string old_prefix = block >= 0 ? outline.KeyPrefix(block) : std::string();
    if (!old_prefix.empty() && world.options.catalogs) {
        std::string new_prefix = old_prefix.substr(0, old_prefix.size() - reference->name.size() - 1) + new_name + ".";
        world.catalogs.Refresh();
        for (const std::string& directory : Directories(CatalogSearchPath(world, document))) {
            for (kiv_catalog_names::Catalog catalog : kiv_catalog_names::kCatalogs) {
                std::string path = directory + "/" + kiv_catalog_names::CatalogFileName(document.Name(), catalog);
                std::string uri = FileUri(path);
                std::string text;
                // Edited as the editor holds it: its own view when it sent one,
                // else what our last edit made of it, else the file.
                if (const Document* open = world.Find(uri)) text = open->Text();
                else if (std::optional<std::string> held = world.catalogs.Text(path)) text = std::move(*held);
                else if (!kivdb_session::ReadFile(path, text)) continue;
                std::vector<Span> keys;
                for (std::size_t at : KeysUnder(text, old_prefix)) keys.push_back({at, at + old_prefix.size()});
                if (keys.empty()) continue;
                PositionMap map(text);
                nlohmann::json& edits = changes[uri] = nlohmann::json::array();
                for (Span key : keys)
                    edits.push_back({{"range",
                                      {{"start", PositionJson(map.At(key.begin, world.encoding))},
                                       {"end", PositionJson(map.At(key.end, world.encoding))}}},
                                     {"newText", new_prefix}});
                if (!world.Find(uri)) pending.catalogs[path] = Replaced(text, keys, new_prefix);
            }
        }
    }
    world.catalogs.Expect(std::move(pending));
    return {{"changes", changes}};
}

}  // namespace kivdb_lsp
