#include "lsp/handlers/node_reference.h"

#include "lsp/protocol.h"
#include "lsp/world.h"

namespace kivdb_lsp {

std::optional<NodeReference> NodeReferenceAt(const Document& document, const Outline& outline, std::size_t offset) {
    Place place = outline.At(offset);
    if (place.block < 0) return std::nullopt;
    const Block block = outline.BlockOf(place.block);
    NodeReference reference;
    reference.block = place.block;
    if (place.role == Role::NodeName && !block.name.empty()) {
        reference.name = block.name;
        reference.span = block.name_span;
        return reference;
    }
    if (place.role == Role::Value && outline.StatementOf(place).keyword == "FATHER") {
        reference.span = outline.StatementOf(place).value;
        reference.name = std::string(TextOf(document, reference.span));
        reference.is_father = true;
        if (!reference.name.empty()) return reference;
    }
    return std::nullopt;
}

NodeRequest NodeRequestOf(World& world, const nlohmann::json& params) {
    Document& document = RequestDocument(world, params);
    const Outline& outline = AnalysisOf(world, document).outline;
    return {document, outline, NodeReferenceAt(document, outline, RequestOffset(world, document, params))};
}

std::vector<Span> FatherValuesNaming(const Outline& outline, const std::string& name) {
    std::vector<Span> spans;
    for (int block = 0; block < outline.BlockCount(); ++block)
        if (outline.BlockOf(block).father == name)
            if (std::optional<Statement> father = outline.StatementNamed(block, "FATHER")) spans.push_back(father->value);
    return spans;
}

}  // namespace kivdb_lsp
