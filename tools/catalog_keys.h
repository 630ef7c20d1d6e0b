// The catalog keys the reader looks up for each kind of node, and the ones
// a complete catalog must hold.
#pragma once

#include <string>
#include <vector>

#include "model/dialog_node.h"

namespace kivdb_tool {

struct NodeKeys {
    std::vector<std::string> messages;   // key words the reader looks up in the message catalog
    std::vector<std::string> resources;  // ... in the resource catalog
    std::vector<std::string> required;   // message key words a complete catalog holds
};

// For a node: every key word its kind reads, with the column titles of a
// multi-column list numbered from 1. The required ones are the title of
// every kind that shows one and the column titles.
NodeKeys KeysOf(const KivDBDialog& node);

}  // namespace kivdb_tool
