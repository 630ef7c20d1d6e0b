// A widget hierarchy as a list of records in pre-order, and the first
// difference between two such lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/widgets.h"

class KivDBDialog;

namespace kivcodegen {

struct WidgetRecord {
    std::string class_name;
    std::string name;
    std::string parent;  // the parent's name; empty for the root
    std::uint64_t style = 0;
    int kind = 0;        // of the description's node of that name
    bool root = false;
    bool dropped = false;  // left out of the comparison
    std::vector<KivDlgCall> calls;
};

// The widget and its descendants, each with the kind of the node of its
// name below `tree` (0 when there is none).
std::vector<WidgetRecord> Record(const KivDialog& widget, const KivDBDialog& tree);

// "" when the lists agree (dropped records left out), else the first
// differing widget and what differs about it.
std::string FirstDifference(const std::vector<WidgetRecord>& generated, const std::vector<WidgetRecord>& built);

}  // namespace kivcodegen
