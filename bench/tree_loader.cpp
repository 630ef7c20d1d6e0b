#include "bench/tree_loader.h"

namespace kivdb_bench {

Tree LoadTree(const SizedDialog& dialog, KivDBResourceParser::KivDBParserMode mode) {
    KivDBResourceParser parser;
    parser.SetMode(mode);
    if (!parser.LoadDialogResources(KivString(dialog.name.c_str()), dialog.directory.c_str())) return nullptr;
    return Tree(parser.GetDBDialog());
}

}  // namespace kivdb_bench
