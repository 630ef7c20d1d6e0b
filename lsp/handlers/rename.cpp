// textDocument/rename: a node's name, every FATHER value naming it, and the
// catalog keys of it and its descendants in the catalogs on the search path,
// as one workspace edit.
#include <set>

#include "host/catalog_text.h"
#include "lsp/handlers/handlers.h"
#include "lsp/handlers/node_reference.h"
#include "lsp/protocol.h"
#include "lsp/world.h"
#include "session/catalog_names.h"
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

// The edits of one catalog text: every key that starts with the old prefix.
nlohmann::json CatalogEdits(const std::string& text, const std::string& old_prefix, const std::string& new_prefix,
                            PositionEncoding encoding) {
    nlohmann::json edits = nlohmann::json::array();
    PositionMap map(text);
    auto entry = [&](const KivCatalogEntry& entry) {
        if (entry.key.compare(0, old_prefix.size(), old_prefix) != 0) return;
        std::size_t at = static_cast<std::size_t>(entry.key.data() - text.data());
        edits.push_back({{"range",
                          {{"start", PositionJson(map.At(at, encoding))},
                           {"end", PositionJson(map.At(at + old_prefix.size(), encoding))}}},
                         {"newText", new_prefix}});
    };
    KivScanCatalogText(text, entry, [](int) {});
    return edits;
}

// Each directory once: a catalog found twice would get its edits twice.
std::vector<std::string> Directories(const std::string& path) {
    std::vector<std::string> directories;
    std::set<std::string> seen;
    for (std::string& directory : kivdb_session::SplitSearchPath(path))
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
    if (block >= 0) spans.push_back(SpanOf(outline.BlockOf(block).name_span));
    for (Span span : FatherValuesNaming(outline, reference->name)) spans.push_back(span);
    for (Span span : spans) own.push_back({{"range", RangeJson(document, span, world.encoding)}, {"newText", new_name}});

    // A root's keys carry no name of its own.
    std::string old_prefix = block >= 0 ? outline.KeyPrefix(block) : std::string();
    if (old_prefix.empty() || !world.options.catalogs) return {{"changes", changes}};
    std::string new_prefix = old_prefix.substr(0, old_prefix.size() - reference->name.size() - 1) + new_name + ".";
    for (const std::string& directory : Directories(CatalogSearchPath(world, document))) {
        for (kivdb_session::Catalog catalog : kivdb_session::kCatalogs) {
            std::string path = directory + "/" + kivdb_session::CatalogFileName(document.Name(), catalog);
            std::string uri = FileUri(path);
            std::string text;
            // An open catalog is edited as the editor holds it.
            if (const Document* open = world.Find(uri)) text = open->Text();
            else if (!kivdb_session::ReadFile(path, text)) continue;
            nlohmann::json edits = CatalogEdits(text, old_prefix, new_prefix, world.encoding);
            if (!edits.empty()) changes[uri] = std::move(edits);
        }
    }
    return {{"changes", changes}};
}

}  // namespace kivdb_lsp
