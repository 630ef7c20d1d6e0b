// Catalog texts and icon names in mode 1, none in mode 0.
#include <string>
#include <vector>

#include "model/component_node.h"
#include "model/container_node.h"
#include "reader_support.h"

namespace {
const char* kDescription =
    "KivDlgDialog D { }\n"
    "KivDlgFrame F1 { FATHER = D; }\n"
    "KivDlgPushButton B1 { FATHER = F1; }\n"
    "KivDlgMultiList L { FATHER = D; CC = 3; }\n"
    "KivDlgPushItem I { FATHER = D; }\n"
    "KivDlgLabel Lab { FATHER = D; }\n"
    "KivDlgCustomComponent C { FATHER = D; }\n"
    "KivDlgContextualMenu M { FATHER = D; }\n";

const char* kMessages =
    "// the settings dialog\n"
    "Title = \"Settings\";\n"
    "BOK = \"Fine\";\n"
    "BCancel = \"No\";\n"
    "BHelp = \"Help!\";\n"
    "BApply = \"Apply\";\n"
    "BFilter = \"Filter\";\n"
    "F1.Title = \"Frame\";\n"
    "F1.B1.Title = \"Press\";\n"
    "F1.B1.Help = \"two\\nlines\";\n"
    "L.ColumnTitle1 = \"One\";\n"
    " L.ColumnTitle2 = \"\";\n"
    " L.ColumnTitle3 = \"Three\";\n"
    "I.Title = \"Item\";\n"
    "I.Mnemonic = \"I\";\n"
    "Lab.Title = \"Label\";\n"
    "C.Help = \"Custom\";\n"
    "C.LongHelp = \"More\";\n"
    "M.Title = \"never\";\n";

const char* kResources =
    "F1.B1.Icon = \"press\";\n"
    "F1.B1.IconType = \"Creation\";\n"
    "I.Icon = \"item\";\n"
    "I.IconFocus = \"itemfocus\";\n"
    "I.IconType = \"General\";\n"
    "Lab.Icon = \"lab\";\n"
    "Lab.IconSel = \"labsel\";\n"
    "Lab.IconType = \"Analysis\";\n";

class Localisation : public testing::Test {
protected:
    void Load(KivDBResourceParser::KivDBParserMode mode, bool with_catalogs = true) {
        dir_.Write("D.KivDlg", kDescription);
        if (with_catalogs) {
            dir_.Write("D.KivMsg", kMessages);
            dir_.Write("D.KivRsc", kResources);
        }
        KivDBResourceParser parser;
        parser.SetMode(mode);
        loaded_.From(parser, parser.LoadDialogResources("D", dir_.Path().c_str()));
        ASSERT_EQ(loaded_.ok, 1) << loaded_.error;
    }
    KivDBDialog* N(const char* name) { return FindNode(loaded_.root, name); }
    std::vector<std::string> Titles(const char* name) {
        std::vector<KivUnicodeString> titles(3);
        static_cast<KivDBComponent*>(N(name))->GetColumnTitles(titles.data());
        return {titles[0].ConvertToChar(), titles[1].ConvertToChar(), titles[2].ConvertToChar()};
    }
    TempDir dir_;
    Loaded loaded_;
};

TEST_F(Localisation, CatalogModeFillsTextsUnderKeyPrefixes) {
    Load(KivDBResourceParser::KivDBParserWithCatalogs);
    auto* root = static_cast<KivDBContainer*>(loaded_.root);
    EXPECT_EQ(root->GetTitle(), "Settings");
    EXPECT_EQ(root->GetOKTitle(), "Fine");
    EXPECT_EQ(root->GetCANCELTitle(), "No");
    EXPECT_EQ(root->GetHELPTitle(), "Help!");
    EXPECT_EQ(root->GetAPPLYTitle(), "Apply");
    EXPECT_EQ(root->GetBFilter(), "Filter");
    EXPECT_EQ(N("F1")->GetTitle(), "Frame");
    EXPECT_EQ(N("B1")->GetTitle(), "Press");
    EXPECT_EQ(N("B1")->GetHelp(), "two\nlines");
    EXPECT_EQ(N("B1")->GetIconName(), "press");
    EXPECT_EQ(Titles("L"), (std::vector<std::string>{"One", "", "Three"}));
    EXPECT_EQ(N("M")->GetTitle(), "");
}

// Keys the description writer emits load back.
TEST_F(Localisation, WrittenKeysLoadBack) {
    Load(KivDBResourceParser::KivDBParserWithCatalogs);
    EXPECT_EQ(N("I")->GetTitle(), "Item");
    EXPECT_EQ(N("I")->GetMnemonic(), "I");
    EXPECT_EQ(N("I")->GetIconName(), "item");
    EXPECT_EQ(N("I")->GetIconFocusName(), "itemfocus");
    EXPECT_EQ(N("I")->GetIconType(), 1);
    EXPECT_EQ(N("B1")->GetIconType(), 2);
    EXPECT_EQ(N("Lab")->GetTitle(), "Label");
    EXPECT_EQ(N("Lab")->GetIconName(), "lab");
    EXPECT_EQ(N("Lab")->GetIconSelName(), "labsel");
    EXPECT_EQ(N("Lab")->GetIconType(), 4);
    EXPECT_EQ(N("C")->GetHelp(), "Custom");
    EXPECT_EQ(N("C")->GetLongHelp(), "More");
}

TEST_F(Localisation, StructureModeOpensNoCatalog) {
    Load(KivDBResourceParser::KivDBParserStructureOnly);
    EXPECT_EQ(loaded_.root->GetTitle(), "");
    EXPECT_EQ(N("B1")->GetTitle(), "");
    EXPECT_EQ(N("B1")->GetIconName(), "");
}

TEST_F(Localisation, MissingCatalogsLeaveTextsEmpty) {
    Load(KivDBResourceParser::KivDBParserWithCatalogs, false);
    EXPECT_EQ(loaded_.root->GetTitle(), "");
    EXPECT_EQ(N("B1")->GetIconName(), "");
    EXPECT_EQ(Titles("L"), (std::vector<std::string>{"", "", ""}));
}
// Keys of nested nodes are formed as the walk goes down and back up: every
// frame of a deep chain (names of every length, so that keys are cut at
// every byte of a word) and of a second branch beside it finds its own
// title, and only its own.
TEST(LocalisationDepth, DeepAndSideBranchesFindTheirOwnKeys) {
    std::string description = "KivDlgDialog D { }\n", messages, prefix;
    std::vector<std::pair<std::string, std::string>> expected;  // name, title
    std::string father = "D";
    for (int i = 0; i < 300; ++i) {
        const std::string name = std::string(1 + i % 11, 'a' + i % 26) + std::to_string(i);
        description += "KivDlgFrame " + name + " { FATHER = " + father + "; }\n";
        prefix += name + ".";
        const std::string title = i % 7 == 0 ? "T" + std::to_string(i) : "";
        if (!title.empty()) messages += prefix + "Title = \"" + title + "\";\n";
        expected.emplace_back(name, title);
        father = name;
        if (i == 150) {  // a side branch, after which the chain goes on
            description += "KivDlgFrame Side { FATHER = " + name + "; }\n";
            messages += prefix + "Side.Title = \"side\";\n";
            expected.emplace_back("Side", "side");
        }
    }
    TempDir dir;
    dir.Write("D.KivDlg", description);
    dir.Write("D.KivMsg", messages);
    KivDBResourceParser parser;
    Loaded loaded;
    loaded.From(parser, parser.LoadDialogResources("D", dir.Path().c_str()));
    ASSERT_EQ(loaded.ok, 1) << loaded.error;
    for (const auto& [name, title] : expected) {
        KivDBDialog* node = FindNode(loaded.root, name.c_str());
        ASSERT_NE(node, nullptr) << name;
        EXPECT_EQ(node->GetTitle(), title.c_str()) << name;
    }
}
}  // namespace

namespace {
// Every node's name, parent, title, help and icon, in pre-order.
std::string Texts(const KivDBDialog* node) {
    if (!node) return "-";
    std::string text = std::string(node->GetName().CastToCharPtr()) + "<" +
                       (node->GetParent() ? node->GetParent()->GetName().CastToCharPtr() : "") + ">" +
                       node->GetTitle().ConvertToChar() + "|" + node->GetHelp().ConvertToChar() + "|" +
                       node->GetIconName().CastToCharPtr() + "\n";
    for (int i = 1; i <= node->GetChildCount(); ++i) text += Texts(node->GetChild(i));
    return text;
}
}  // namespace

// A parser that lets its text go early (on both roads that hand it over,
// and on the one that copies it, twice in a row on the same parser) gives
// the same trees with the same texts as one that keeps it; the names of
// blocks outside the tree (a FATHER that names no block) are read too.
TEST_F(Localisation, TextLetGoBeforeTheCatalogsGivesTheSameTree) {
    const std::string description = std::string(kDescription) + "KivDlgLabel Lost { FATHER = Nowhere; }\n";
    dir_.Write("D.KivDlg", description);
    dir_.Write("D.KivMsg", kMessages);
    dir_.Write("D.KivRsc", kResources);
    KivDBResourceParser kept;
    Loaded expected;
    expected.From(kept, kept.LoadDialogResources("D", dir_.Path().c_str()));
    ASSERT_EQ(expected.ok, 1) << expected.error;
    const std::string want = Texts(expected.root);
    ASSERT_NE(want.find("Press|two\nlines|press"), std::string::npos);

    KivDBResourceParser parser;
    parser.SetTextKept(false);
    for (int pass = 0; pass < 2; ++pass) {
        Loaded file, moved, copied;
        file.From(parser, parser.LoadDialogResources("D", dir_.Path().c_str()));
        EXPECT_EQ(Texts(file.root), want);
        moved.From(parser, parser.LoadDialogText(std::string(description), "D", dir_.Path().c_str()));
        EXPECT_EQ(Texts(moved.root), want);
        copied.From(parser, parser.LoadDialogText(description.data(), description.size(), "D", dir_.Path().c_str()));
        EXPECT_EQ(Texts(copied.root), want);
    }
    // A failed load after them still names its place.
    Loaded failed;
    failed.From(parser, parser.LoadDialogText(std::string("KivDlgDialog D\n{\n  WIDTH 3;\n}\n"), "D", dir_.Path().c_str()));
    EXPECT_EQ(failed.ok, 0);
    EXPECT_EQ(failed.words_line, 2);
}
