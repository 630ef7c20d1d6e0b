// Where the generated creation code and the runtime builder are meant to
// build different widgets: each difference once, with its reason, as a
// change that brings the two records of one widget together.
#pragma once

#include <vector>

#include "tests/codegen/widget_record.h"

namespace kivcodegen {

struct Difference {
    std::vector<int> kinds;  // the node kinds it concerns; empty for every kind
    const char* reason;
    void (*reconcile)(WidgetRecord& generated, WidgetRecord& built);
};

const std::vector<Difference>& Differences();

// Applies every difference of its kind to the records of the same name;
// marks in `met` (one flag per difference) those that changed a record.
void Reconcile(std::vector<WidgetRecord>& generated, std::vector<WidgetRecord>& built,
               std::vector<bool>* met = nullptr);

}  // namespace kivcodegen
