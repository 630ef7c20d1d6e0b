// textDocument/completion: what may stand at the cursor: a type keyword at
// the start of a block, a statement name of the block's kind, and in a value
// the style names of the kind, the justification names, the default-button
// names or the node names of the file.
#include <cctype>

#include "lsp/handlers/handlers.h"
#include "lsp/protocol.h"
#include "lsp/vocabulary.h"
#include "lsp/world.h"
#include "model/conversions.h"

namespace kivdb_lsp {

namespace {

// Completion item kinds of the protocol.
enum ItemKind { kKeyword = 14, kClass = 7, kProperty = 10, kConstant = 21, kReference = 18 };

bool IsWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

struct Items {
    nlohmann::json list = nlohmann::json::array();
    nlohmann::json range;  // the word being typed, replaced by the item

    void Add(const std::string& label, int kind, const std::string& detail, const std::string& insert = "") {
        nlohmann::json item = {{"label", label}, {"kind", kind}, {"detail", detail}};
        item["textEdit"] = {{"range", range}, {"newText", insert.empty() ? label : insert}};
        list.push_back(std::move(item));
    }
};

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Offsets of the value's words: "KivDlgWndOK | KivDlgW" completes a style
// name after the last "|"; GRID completes only after its fourth ",".
bool InGridJustification(std::string_view value_before_cursor) {
    int commas = 0;
    for (char c : value_before_cursor) commas += c == ',';
    return commas >= 4;
}

}  // namespace

nlohmann::json Completion(World& world, const nlohmann::json& params) {
    Document& document = RequestDocument(world, params);
    const Outline& outline = AnalysisOf(world, document).outline;
    const std::string& text = document.Text();
    std::size_t offset = RequestOffset(world, document, params);
    std::size_t word = offset;
    while (word > 0 && IsWordByte(text[word - 1])) --word;
    Items items;
    items.range = RangeJson(document, {word, offset}, world.encoding);
    if (outline.InComment(offset)) return items.list;

    // The outline describes the text as last analysed; the word being typed
    // is judged on the current text.
    Place place = outline.At(word);
    if (place.block < 0 || place.role == Role::ClassName) {
        for (const TypeKeyword& type : TypeKeywords())
            items.Add(type.class_name, kClass, KindDescription(type.code), std::string(type.class_name) + " ");
        return items.list;
    }
    int kind = outline.Kind(place.block);
    if (place.role == Role::NodeName) return items.list;
    // In a statement's value: what the key takes.
    std::size_t line_start = text.rfind('\n', word == 0 ? 0 : word - 1);
    line_start = line_start == std::string::npos ? 0 : line_start + 1;
    std::string_view before(text.data() + line_start, word - line_start);
    std::size_t equal = before.rfind('=');
    std::size_t semicolon = before.rfind(';');
    if (equal != std::string_view::npos && (semicolon == std::string_view::npos || semicolon < equal)) {
        std::string_view head = before.substr(0, equal);
        while (!head.empty() && (head.back() == ' ' || head.back() == '\t')) head.remove_suffix(1);
        std::size_t key_start = head.size();
        while (key_start > 0 && IsWordByte(head[key_start - 1])) --key_start;
        std::string key(head.substr(key_start));
        if (key == "STYLE") {
            // A kind has many style names; the word typed so far narrows
            // them for clients that do not filter themselves.
            const std::string_view typed(text.data() + word, offset - word);
            for (const KivStyleName& name : StyleNames(kind)) {
                if (!StartsWithIgnoringCase(name.name, typed)) continue;
                char bits[24];
                std::snprintf(bits, sizeof bits, "0x%llx", static_cast<unsigned long long>(name.value));
                items.Add(name.name, kConstant, bits);
            }
        } else if (key == "GRID" && InGridJustification(before.substr(equal))) {
            for (const auto& [name, value] : JustificationNames()) items.Add(name, kConstant, std::to_string(value));
        } else if (key == "FATHER") {
            const std::string_view own = outline.BlockOf(place.block).name;
            for (int b = 0; b < outline.BlockCount(); ++b) {
                const Block block = outline.BlockOf(b);
                if (!block.name.empty() && block.name != own)
                    items.Add(std::string(block.name), kReference, std::string(block.class_name));
            }
        } else if (key == "DEFAULTBUTTON") {
            for (int bit : {0x400, 0x800, 0x1000, 0x2000, 0x10000, 0x800000})
                if (const char* name = DefaultButtonName(bit)) items.Add(name, kConstant, "default button");
        } else if (key == "STATE") {
            items.Add("KivDlgCheck", kConstant, "checked");
            items.Add("KivDlgUncheck", kConstant, "unchecked");
        }
        return items.list;
    }
    for (const std::string& key : StatementKeys(kind)) items.Add(key, kProperty, "statement", key + " = ");
    return items.list;
}

}  // namespace kivdb_lsp
