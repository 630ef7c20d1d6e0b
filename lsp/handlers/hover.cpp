// textDocument/hover: the block under the cursor: its kind and class, its
// catalog keys with their texts from the catalogs on the search path, and
// its style bits by name.
#include "host/catalogs.h"
#include "lsp/handlers/handlers.h"
#include "lsp/protocol.h"
#include "lsp/vocabulary.h"
#include "lsp/world.h"
#include "reader/catalog_keys.h"
#include "session/catalog_names.h"

namespace kivdb_lsp {

namespace {

char Hex(unsigned value) { return "0123456789abcdef"[value & 15]; }

std::string HexNumber(std::uint64_t value) {
    std::string digits;
    do digits.insert(digits.begin(), Hex(static_cast<unsigned>(value & 15)));
    while (value >>= 4);
    return "0x" + digits;
}

// A catalog text on one line of a table cell.
std::string Cell(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '|') out += "\\|";
        else out += c;
    }
    return out;
}

struct Catalogs {
    KivMsgCatalog messages;
    KivRscCatalog resources;
    bool have_messages = false;
    bool have_resources = false;
};

void KeyRow(std::string& out, const Catalogs& catalogs, const std::string& key, bool resource) {
    std::string_view text;
    bool found = resource ? catalogs.have_resources && catalogs.resources.FindText(key, text)
                          : catalogs.have_messages && catalogs.messages.FindText(key, text);
    out += "| `" + key + "` | " + (resource ? "resource" : "message") + " | " +
           (found ? Cell(text) : std::string("*(missing)*")) + " |\n";
}

bool IsWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The style or justification name under the cursor in a STYLE or GRID
// value, explained on its own; empty elsewhere.
std::string NameInValue(const Document& document, const Outline& outline, const Place& place, std::size_t offset,
                        Span& word) {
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
            if (justification == name) return "`" + name + "`: justification " + std::to_string(value) + "\n";
        return {};
    }
    for (const KivStyleName& style : StyleNames(kind))
        if (name == style.name) return "`" + name + "`: style bit " + HexNumber(style.value) + " of " + KindDescription(kind) + "\n";
    return "`" + name + "` is no style name of " + KindDescription(kind) + ": it adds nothing\n";
}

}  // namespace

nlohmann::json Hover(World& world, const nlohmann::json& params) {
    Document& document = RequestDocument(world, params);
    const Analysis& analysis = AnalysisOf(world, document);
    const Outline& outline = analysis.outline;
    std::size_t offset = RequestOffset(world, document, params);
    Place place = outline.At(offset);
    if (place.block < 0) return nullptr;
    const KivDBBlockSpan& block = outline.BlockOf(place.block);
    int kind = outline.Kind(place.block);
    Span word;
    std::string name = NameInValue(document, outline, place, offset, word);
    if (!name.empty())
        return {{"contents", {{"kind", "markdown"}, {"value", name}}}, {"range", RangeJson(document, word, world.encoding)}};

    std::string out = "**" + (block.name.empty() ? std::string("(unnamed)") : std::string(block.name)) + "**: " +
                      KindDescription(kind) + "\n\n";

    Catalogs catalogs;
    std::string path = CatalogSearchPath(world, document);
    if (world.options.catalogs) {
        catalogs.have_messages = catalogs.messages.LoadMsgCatalog(document.Name().c_str(), path.c_str()) != 0;
        catalogs.have_resources = catalogs.resources.LoadRscCatalog(document.Name().c_str(), path.c_str()) != 0;
    }
    std::string prefix = outline.KeyPrefix(place.block);
    std::string keys;
    for (int i = 0; i < KivDBCatalogKeyCount(kind); ++i) {
        KivDBCatalogKey key = KivDBCatalogKeyAt(kind, i);
        KeyRow(keys, catalogs, prefix + key.word, key.resource);
    }
    if (KivDBReadsColumnTitles(kind)) {
        int columns = 0;
        if (const KivDBStatementSpan* count = block.Statement("CC"))
            for (char c : TextOf(document, SpanOf(count->value)))
                if (c >= '0' && c <= '9' && columns < 1000) columns = columns * 10 + (c - '0');
        for (int i = 1; i <= columns && i <= 64; ++i) KeyRow(keys, catalogs, prefix + "ColumnTitle" + std::to_string(i), false);
    }
    if (!keys.empty()) {
        out += "| Key | Catalog | Text |\n|---|---|---|\n" + keys + "\n";
        if (!world.options.catalogs) out += "*Catalogs are not read (--no-catalogs).*\n\n";
        else if (!catalogs.have_messages)
            out += "*No message catalog " + kivdb_session::CatalogFileName(document.Name(), kivdb_session::Catalog::kMessages) +
                   " on the search path.*\n\n";
    }

    if (const KivDBStatementSpan* statement = block.Statement("STYLE")) {
        std::uint64_t style = StyleOfText(kind, TextOf(document, SpanOf(statement->value)));
        out += "Style " + HexNumber(style);
        std::vector<KivStyleName> names = StyleBitNames(kind, style);
        for (std::size_t i = 0; i < names.size(); ++i)
            out += std::string(i == 0 ? ": " : ", ") + "`" + names[i].name + "` (" + HexNumber(names[i].value) + ")";
        out += "\n";
    }
    nlohmann::json hover = {{"contents", {{"kind", "markdown"}, {"value", out}}}};
    if (place.role == Role::NodeName) hover["range"] = RangeJson(document, SpanOf(block.name_span), world.encoding);
    if (place.role == Role::ClassName) hover["range"] = RangeJson(document, SpanOf(block.class_span), world.encoding);
    return hover;
}

}  // namespace kivdb_lsp
