// The tree as the page sees it: a flat list of nodes in pre-order, each
// naming its parent by index, so no depth of tree makes deep JSON.
#pragma once

#include <nlohmann/json.hpp>

class KivDBDialog;

namespace kivdb_studio {

// Each node: name, kind, class, parent (index, -1 for the root), layout
// [row, column, column span, row span, justification], props (every
// property of its kind), style_names (the kind's own); containers also
// grid [columns, rows] and accepts (the kinds a child may have).
nlohmann::json TreeJson(const KivDBDialog& root);

// One node of that list, less its parent's index (which depends on the
// nodes before it, not on the node).
nlohmann::json NodeJson(const KivDBDialog& node);

// Every kind: code, class name, icon name, group, whether it is a container,
// and styles: the styles it writes, each {name, words} (host/style_captions.h).
nlohmann::json KindsJson();

}  // namespace kivdb_studio
