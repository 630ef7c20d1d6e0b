// textDocument/documentSymbol: the tree of blocks, as the reader would
// assemble it; blocks outside every tree (a FATHER naming no block, a loop)
// are listed beside the roots.
#include "lsp/handlers/handlers.h"
#include "lsp/protocol.h"
#include "lsp/world.h"
#include "model/kinds.h"

namespace kivdb_lsp {

namespace {

// Symbol kinds of the protocol, one per group of kinds.
struct GroupSymbol {
    KivKindGroup group;
    int symbol;
};
constexpr GroupSymbol kGroupSymbols[] = {
    {KivKindGroup::Window, 5},          // Class
    {KivKindGroup::Container, 19},      // Object
    {KivKindGroup::Bar, 19},            // Object
    {KivKindGroup::Menu, 19},           // Object
    {KivKindGroup::Control, 8},         // Field
    {KivKindGroup::PassiveControl, 8},  // Field
    {KivKindGroup::MenuItem, 24},       // Event
};

int SymbolKind(int kind) {
    if (const KivKindInfo* info = FindKind(kind))
        for (const GroupSymbol& g : kGroupSymbols)
            if (g.group == info->group) return g.symbol;
    return 13;  // Variable
}

// Deeper trees are cut: their deeper blocks are listed beside the roots,
// so the answer stays small enough to write out.
constexpr int kDeepest = 64;

struct SymbolMaker {
    const Document& document;
    const Outline& outline;
    PositionEncoding encoding;
    std::vector<char> listed;
    std::vector<int> deeper;

    nlohmann::json Make(int block, int depth) {
        listed[static_cast<std::size_t>(block)] = 1;
        const Block b = outline.BlockOf(block);
        Span whole = b.block;
        Span name = b.name_span;
        nlohmann::json symbol = {
            {"name", b.name.empty() ? std::string("(unnamed)") : std::string(b.name)},
            {"detail", std::string(b.class_name)},
            {"kind", SymbolKind(outline.Kind(block))},
            {"range", RangeJson(document, whole, encoding)},
            {"selectionRange", RangeJson(document, name.end > name.begin ? name : whole, encoding)},
        };
        nlohmann::json children = nlohmann::json::array();
        for (int child : outline.Children(block)) {
            if (listed[static_cast<std::size_t>(child)]) continue;
            if (depth + 1 >= kDeepest) {
                deeper.push_back(child);
                listed[static_cast<std::size_t>(child)] = 1;
            } else {
                children.push_back(Make(child, depth + 1));
            }
        }
        if (!children.empty()) symbol["children"] = std::move(children);
        return symbol;
    }
};

}  // namespace

nlohmann::json DocumentSymbol(World& world, const nlohmann::json& params) {
    Document& document = RequestDocument(world, params);
    const Outline& outline = AnalysisOf(world, document).outline;
    std::size_t count = static_cast<std::size_t>(outline.BlockCount());
    SymbolMaker maker{document, outline, world.encoding, std::vector<char>(count, 0), {}};
    nlohmann::json symbols = nlohmann::json::array();
    for (std::size_t i = 0; i < count; ++i)
        if (outline.Parent(static_cast<int>(i)) < 0) symbols.push_back(maker.Make(static_cast<int>(i), 0));
    for (std::size_t i = 0; i < count; ++i)
        if (!maker.listed[i]) symbols.push_back(maker.Make(static_cast<int>(i), 0));
    while (!maker.deeper.empty()) {
        int block = maker.deeper.back();
        maker.deeper.pop_back();
        symbols.push_back(maker.Make(block, 0));
    }
    return symbols;
}

}  // namespace kivdb_lsp
