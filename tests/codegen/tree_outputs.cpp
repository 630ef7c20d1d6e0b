// Build-time helper: the member declarations, creation code and destruction
// code of a designer's tree (tests/support/tree_builder.h lines), and the
// class of its root, for trees that no description can hold.
//
//   codegen_tree_outputs TREE OUT_DIR NAME
//
// writes OUT_DIR/NAME.header.inc, .code.inc, .destructor.inc and .root.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "generator/resource_generator.h"
#include "model/kinds.h"
#include "tests/support/tree_builder.h"

namespace {

bool Write(const std::string& path, const char* text) {
    std::ofstream out(path, std::ios::binary);
    out << (text ? text : "");
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: codegen_tree_outputs TREE OUT_DIR NAME\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::ostringstream lines;
    lines << in.rdbuf();
    std::string error;
    kivtest::TreePtr root = kivtest::BuildTree(lines.str(), &error);
    if (!in || !root || !error.empty()) {
        std::cerr << argv[1] << ": " << (error.empty() ? "no tree" : error) << "\n";
        return 1;
    }
    const std::string base = std::string(argv[2]) + "/" + argv[3];
    KivDBResourceGenerator generator;
    const bool written = Write(base + ".header.inc", generator.GenerateHeader(root.get())) &&
                         Write(base + ".code.inc", generator.GenerateCode(root.get())) &&
                         Write(base + ".destructor.inc", generator.GenerateDestructor(root.get())) &&
                         Write(base + ".root", GetDLGString(root->GetKind()).CastToCharPtr());
    if (!written) std::cerr << base << ": not written\n";
    return written ? 0 : 1;
}
