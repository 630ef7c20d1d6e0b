// textDocument/hover: the block under the cursor (or the one a FATHER value
// names): its kind and class, its catalog keys with their texts from the
// catalogs on the search path, and its style bits by name; a style or
// justification name on its own. In markdown, or plain text for a client
// that takes only that.
#include "host/catalog_names.h"
#include "host/catalogs.h"
#include "lsp/handlers/handlers.h"
#include "lsp/handlers/node_reference.h"
#include "lsp/protocol.h"
#include "lsp/vocabulary.h"
#include "lsp/world.h"
#include "reader/catalog_keys.h"

namespace kivdb_lsp {

namespace {

char Hex(unsigned value) { return "0123456789abcdef"[value & 15]; }

std::string HexNumber(std::uint64_t value) {
    std::string digits;
    do digits.insert(digits.begin(), Hex(static_cast<unsigned>(value & 15)));
    while (value >>= 4);
    return "0x" + digits;
}

// The hover's text in the format the client shows: markdown, or plain text
// for a client that takes only that.
struct Writer {
    bool markdown = true;
    std::string Code(std::string_view text) const {
        return markdown ? "`" + std::string(text) + "`" : std::string(text);
    }
    std::string Strong(std::string_view text) const {
        return markdown ? "**" + std::string(text) + "**" : std::string(text);
    }
    std::string Note(std::string_view text) const {
        return markdown ? "*" + std::string(text) + "*" : std::string(text);
    }
    // A catalog text on one line (of a table cell).
    std::string Line(std::string_view text) const {
        std::string out;
        for (char c : text) {
            if (c == '\n') out += "\\n";
            else if (c == '|' && markdown) out += "\\|";
            else out += c;
        }
        return out;
    }
};

struct Catalogs {
    KivMsgCatalog messages;
    KivRscCatalog resources;
    bool have_messages = false;
    bool have_resources = false;
};

void KeyRow(std::string& out, const Writer& writer, const Catalogs& catalogs, const std::string& key, bool resource) {
    std::string_view text;
    bool found = resource ? catalogs.have_resources && catalogs.resources.FindText(key, text)
                          : catalogs.have_messages && catalogs.messages.FindText(key, text);
    std::string shown = found ? writer.Line(text) : writer.Note("(missing)");
    const char* catalog = resource ? "resource" : "message";
    if (writer.markdown) out += "| `" + key + "` | " + catalog + " | " + shown + " |\n";
    else out += "  " + key + " (" + catalog + "): " + shown + "\n";
}

bool IsWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The style or justification name under the cursor in a STYLE or GRID
// value, explained on its own; empty elsewhere.
std::string NameInValue(const Document& document, const Outline& outline, const Place& place, std::size_t offset,
                        const Writer& writer, Span& word) {
    if (place.role != Role::Value) return {};
    const std::string_view keyword = outline.StatementOf(place).keyword;
    if (keyword != "STYLE" && keyword != "GRID") return {};
    const std::string& text = document.Text();
    word = {offset, offset};
    while (word.begin > 0 && IsWordByte(text[word.begin - 1])) --word.begin;
    while (word.end < text.size() && IsWordByte(text[word.end])) ++word.end;
    std::string name = text.substr(word.begin, word.end - word.begin);
    if (name.empty()) return {};
    int kind = outline.Kind(place.block);
    if (keyword == "GRID") {
        for (const auto& [justification, value] : JustificationNames())
            if (justification == name) return writer.Code(name) + ": justification " + std::to_string(value) + "\n";
        return {};
    }
    for (const KivStyleName& style : StyleNames(kind))
        if (name == style.name)
            return writer.Code(name) + ": style bit " + HexNumber(style.value) + " of " + KindDescription(kind) + "\n";
    return writer.Code(name) + " is no style name of " + KindDescription(kind) + ": it adds nothing\n";
}

// A block: its kind, its catalog keys with their texts, its style bits.
std::string BlockDescription(World& world, Document& document, const Outline& outline, int index,
                             const Writer& writer) {
    const Block block = outline.BlockOf(index);
    int kind = outline.Kind(index);
    std::string out = writer.Strong(block.name.empty() ? std::string("(unnamed)") : std::string(block.name)) + ": " +
                      KindDescription(kind) + "\n\n";

    Catalogs catalogs;
    std::string path = CatalogSearchPath(world, document);
    if (world.options.catalogs) {
        // A held catalog saved or changed on disk since is read from disk.
        world.catalogs.Refresh();
        catalogs.have_messages = catalogs.messages.LoadMsgCatalog(document.Name().c_str(), path.c_str()) != 0;
        catalogs.have_resources = catalogs.resources.LoadRscCatalog(document.Name().c_str(), path.c_str()) != 0;
    }
    std::string prefix = outline.KeyPrefix(index);
    std::string keys;
    for (int i = 0; i < KivDBCatalogKeyCount(kind); ++i) {
        KivDBCatalogKey key = KivDBCatalogKeyAt(kind, i);
        KeyRow(keys, writer, catalogs, prefix + key.word, key.resource);
    }
    if (KivDBReadsColumnTitles(kind)) {
        int columns = 0;
        if (std::optional<Statement> count = outline.StatementNamed(index, "CC"))
            for (char c : TextOf(document, count->value))
                if (c >= '0' && c <= '9' && columns < 1000) columns = columns * 10 + (c - '0');
        for (int i = 1; i <= columns && i <= 64; ++i)
            KeyRow(keys, writer, catalogs, prefix + "ColumnTitle" + std::to_string(i), false);
    }
    if (!keys.empty()) {
        out += (writer.markdown ? "| Key | Catalog | Text |\n|---|---|---|\n" : "Catalog keys:\n") + keys + "\n";
        if (!world.options.catalogs) out += writer.Note("Catalogs are not read (--no-catalogs).") + "\n\n";
        else if (!catalogs.have_messages)
            out += writer.Note("No message catalog " +
                               kiv_catalog_names::CatalogFileName(document.Name(), kiv_catalog_names::Catalog::kMessages) +
                               " on the search path.") +
                   "\n\n";
    }

    if (std::optional<Statement> statement = outline.StatementNamed(index, "STYLE")) {
        std::uint64_t style = StyleOfText(kind, TextOf(document, statement->value));
        out += "Style " + HexNumber(style);
        std::vector<KivStyleName> names = StyleBitNames(kind, style);
        for (std::size_t i = 0; i < names.size(); ++i)
            out += std::string(i == 0 ? ": " : ", ") + writer.Code(names[i].name) + " (" + HexNumber(names[i].value) + ")";
        out += "\n";
    }
    return out;
}

}  // namespace

nlohmann::json Hover(World& world, const nlohmann::json& params) {
    Document& document = RequestDocument(world, params);
    const Analysis& analysis = AnalysisOf(world, document);
    const Outline& outline = analysis.outline;
    std::size_t offset = RequestOffset(world, document, params);
    Place place = outline.At(offset);
    if (place.block < 0) return nullptr;
    const Writer writer{world.hover_markdown};
    auto answer = [&](const std::string& value, const Span* range) {
        nlohmann::json hover = {{"contents", {{"kind", writer.markdown ? "markdown" : "plaintext"}, {"value", value}}}};
        if (range) hover["range"] = RangeJson(document, *range, world.encoding);
        return hover;
    };
    Span word;
    std::string name = NameInValue(document, outline, place, offset, writer, word);
    if (!name.empty()) return answer(name, &word);
    // A FATHER value stands for the block it names.
    if (std::optional<NodeReference> reference = NodeReferenceAt(document, outline, offset);
        reference && reference->is_father) {
        int named = outline.Find(reference->name);
        if (named >= 0) return answer(BlockDescription(world, document, outline, named, writer), &reference->span);
    }
    const Block block = outline.BlockOf(place.block);
    std::string out = BlockDescription(world, document, outline, place.block, writer);
    Span range;
    if (place.role == Role::NodeName) range = block.name_span;
    if (place.role == Role::ClassName) range = block.class_span;
    bool ranged = place.role == Role::NodeName || place.role == Role::ClassName;
    return answer(out, ranged ? &range : nullptr);
}

}  // namespace kivdb_lsp
