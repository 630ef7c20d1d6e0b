// The node name a request stands on: a block's own name, or the value of a
// FATHER statement. Definition, references and rename all start here.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "lsp/analysis.h"
#include "lsp/document.h"

namespace kivdb_lsp {

struct World;

struct NodeReference {
    std::string name;
    Span span;             // the word under the cursor
    int block = -1;        // the block standing there
    bool is_father = false;  // on a FATHER value rather than on the block's name
};

std::optional<NodeReference> NodeReferenceAt(const Document& document, const Outline& outline, std::size_t offset);

// A request at params.position: its document, the document's outline and
// the node name there, if any.
struct NodeRequest {
    Document& document;
    const Outline& outline;
    std::optional<NodeReference> reference;
};
NodeRequest NodeRequestOf(World& world, const nlohmann::json& params);
// The spans of every FATHER value that names `name`, in text order.
std::vector<Span> FatherValuesNaming(const Outline& outline, const std::string& name);

}  // namespace kivdb_lsp
