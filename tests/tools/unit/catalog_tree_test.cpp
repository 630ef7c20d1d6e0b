#include "tools/catalog_tree.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reader/resource_parser.h"

namespace kivdb_tool {
namespace {

struct Release {
    void operator()(KivDBDialog* node) const { node->Release(); }
};

const char kText[] =
    "KivDlgDialog D\n{\n}\n"
    "KivDlgFrame A\n{\n  FATHER = D;\n}\n"
    "KivDlgPushButton OK\n{\n  FATHER = A;\n}\n"
    "KivDlgFrame B\n{\n  FATHER = A;\n}\n"
    "KivDlgPushButton Go\n{\n  FATHER = B;\n}\n"
    "KivDlgLabel L\n{\n  FATHER = D;\n}\n";

std::string Shown(const CatalogTree& tree, const CatalogTree::Resolved& r) {
    return std::to_string(r.node) + "/" + std::to_string(r.word) + "/" + std::to_string(r.vanished_parent) + "/" +
           std::string(r.vanished_name) + "/" + std::string(r.word_text) + "/" +
           (r.node >= 0 ? std::string(tree.Node(r.node).GetName().View()) : "");
}

// A key resolves the same whatever keys came before it: the cursor only
// saves work. Keys of found, vanished and deeper missing nodes, in file
// order, reversed and interleaved.
TEST(CatalogTree, ResolveIsTheSameInAnyOrder) {
    KivDBResourceParser reader;
    reader.SetMode(KivDBResourceParser::KivDBParserStructureOnly);
    ASSERT_TRUE(reader.LoadDialogText(kText, sizeof kText - 1, KivString("D"), nullptr));
    std::unique_ptr<KivDBDialog, Release> root(reader.GetDBDialog());
    ASSERT_TRUE(root);
    CatalogTree tree(*root);
    const std::vector<std::string> keys = {
        "Title",      "A.Title", "A.OK.Title", "A.OK.Help", "A.B.Title", "A.B.Go.Title", "A.B.Go.Icon",
        "A.Gone.Title", "A.Gone.X.Title", "L.Help", "L.Title", "A.B.", ".Title", "A..OK.Title", "B.OK.Title",
        "A.OK",       "",        "A.B.Go.Title"};
    std::vector<std::string> expected;
    for (const std::string& key : keys) {
        CatalogTree::ResolveCursor fresh;
        expected.push_back(Shown(tree, tree.Resolve(key, kMessages, fresh)));
    }
    EXPECT_EQ(expected[5], "4/0/-1//Title/Go");
    EXPECT_EQ(expected[7], "-1/-1/1/Gone/Title/");
    EXPECT_EQ(expected[8], "-1/-1/-1///");
    std::vector<std::size_t> order(keys.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (int pass = 0; pass < 3; ++pass) {
        if (pass == 1) std::reverse(order.begin(), order.end());
        if (pass == 2)
            for (std::size_t i = 0; i + 2 < order.size(); i += 3) std::swap(order[i], order[i + 2]);
        CatalogTree::ResolveCursor cursor;
        for (std::size_t i : order) EXPECT_EQ(Shown(tree, tree.Resolve(keys[i], kMessages, cursor)), expected[i]) << keys[i];
    }
}

}  // namespace
}  // namespace kivdb_tool
