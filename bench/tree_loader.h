// Loaded trees for the benchmarks that start from one.
#pragma once

#include <memory>

#include "bench/bench_support.h"
#include "model/dialog_node.h"
#include "reader/resource_parser.h"
#include "session/tree_ptr.h"

namespace kivdb_bench {

using Tree = kivdb_session::TreePtr;

// The dialog of that size, loaded in that mode; null when it does not load.
Tree LoadTree(const SizedDialog& dialog, KivDBResourceParser::KivDBParserMode mode);

}  // namespace kivdb_bench
