// Catalog files: the line format, the search list and the shared cache.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "host/catalogs.h"
#include "tests/support/temp_dir.h"

namespace {

std::string Message(const KivMsgCatalog& c, const char* key) { return c.GetCatalogMsg(key).BuildMessage().ConvertToChar(); }

TEST(Catalogs, LineFormat) {
    TempDir dir;
    dir.Write("N.KivMsg",
              "// Commented = \"no\";\n"
              "Title = \"Settings\";\n"
              "   Indented   =   \"blank\" ;  \r\n"
              "Quote = \"say \"hi\"\";\n"
              "Help = \"two\\nlines \\t kept\";\n"
              "Slashes = \"a\\\\nb\\\";\n"
              "Long = \"first\n"
              "second\";\n"
              "Empty = \"\";\n"
              "broken line\n"
              "NoQuote = value;\n"
              "= \"no key\";\n"
              "Same = \"one\";\n"
              "Same = \"two\";\n"
              "Unclosed = \"runs to the end\n");
    KivMsgCatalog c;
    ASSERT_NE(c.LoadMsgCatalog("N", dir.Path().c_str()), 0);
    EXPECT_EQ(Message(c, "Title"), "Settings");
    EXPECT_EQ(Message(c, "Indented"), "blank");
    EXPECT_EQ(Message(c, "Quote"), "say \"hi\"");
    EXPECT_EQ(Message(c, "Help"), "two\nlines \\t kept");
    EXPECT_EQ(Message(c, "Slashes"), "a\\\nb\\");
    EXPECT_EQ(Message(c, "Long"), "first\nsecond");
    EXPECT_EQ(Message(c, "Empty"), "");
    EXPECT_EQ(Message(c, "NoQuote"), "");
    EXPECT_EQ(Message(c, "Same"), "two");
    EXPECT_EQ(Message(c, "Unclosed"), "");
    EXPECT_EQ(Message(c, "Missing"), "");
    EXPECT_EQ(Message(c, "Commented"), "");
}

// The reader names the last word of each key it looks up; both lookups
// must agree, for words the catalog uses and words it never uses.
TEST(Catalogs, LookupByKeyAndLastWordAgree) {
    TempDir dir;
    dir.Write("N.KivMsg", "Title = \"Top\";\nA.B.Title = \"Nested\";\nA.Help = \"Helps\";\n");
    dir.Write("N.KivRsc", "A.B.Icon = \"icon\";\n");
    KivMsgCatalog messages;
    KivRscCatalog resources;
    ASSERT_NE(messages.LoadMsgCatalog("N", dir.Path().c_str()), 0);
    ASSERT_NE(resources.LoadRscCatalog("N", dir.Path().c_str()), 0);
    const struct {
        const char* key;
        const char* word;
        const char* text;  // null: absent
    } rows[] = {
        {"Title", "Title", "Top"},  {"A.B.Title", "Title", "Nested"}, {"A.Help", "Help", "Helps"},
        {"A.Title", "Title", nullptr}, {"A.B.LongHelp", "LongHelp", nullptr}, {"A.B.Icon", "Icon", "icon"},
    };
    for (const auto& row : rows) {
        const bool resource = std::string_view(row.word) == "Icon";
        std::string_view by_key, by_word;
        const bool found = resource ? resources.FindText(row.key, by_key) : messages.FindText(row.key, by_key);
        const std::string_view key(row.key);
        const std::string_view prefix = key.substr(0, key.size() - std::string_view(row.word).size());
        KivCatalogKeyHash prefix_hash;
        prefix_hash.Append(prefix);
        const bool found_by_word = resource ? resources.FindText(prefix, prefix_hash, row.word, by_word)
                                            : messages.FindText(prefix, prefix_hash, row.word, by_word);
        // The same lookup split: the word's bit, then the whole key's hash.
        KivCatalogKeyHash key_hash = prefix_hash;
        key_hash.Append(row.word);
        const std::size_t bit = KivCatalogWordBit(row.word);
        std::string_view hashed;
        const bool found_hashed =
            resource ? resources.UsesWordBit(bit) && resources.FindHashed(prefix, row.word, key_hash.Value(), hashed)
                     : messages.UsesWordBit(bit) && messages.FindHashed(prefix, row.word, key_hash.Value(), hashed);
        EXPECT_EQ(found, row.text != nullptr) << row.key;
        EXPECT_EQ(found_by_word, found) << row.key;
        EXPECT_EQ(found_hashed, found) << row.key;
        if (row.text) {
            EXPECT_EQ(by_key, row.text) << row.key;
            EXPECT_EQ(by_word, row.text) << row.key;
            EXPECT_EQ(hashed, row.text) << row.key;
        }
    }
}

// Forgetting the kept parses leaves the catalogs in use answering, and the
// next load finds the file again.
TEST(Catalogs, ForgottenParsesStayWithTheirUsers) {
    TempDir dir;
    dir.Write("N.KivMsg", "Title = \"Kept\";\n");
    KivMsgCatalog before;
    ASSERT_NE(before.LoadMsgCatalog("N", dir.Path().c_str()), 0);
    KivForgetParsedCatalogs();
    EXPECT_EQ(Message(before, "Title"), "Kept");
    KivMsgCatalog after;
    ASSERT_NE(after.LoadMsgCatalog("N", dir.Path().c_str()), 0);
    EXPECT_EQ(Message(after, "Title"), "Kept");
}

// A key's hash formed piece by piece, cut anywhere, is the hash of the
// whole key: a walk that extends its parent's prefix finds the same keys.
TEST(Catalogs, KeyHashIsTheSameWhereverTheKeyIsCut) {
    const std::string key = "Options.General.Identity.NameLabel.Title";
    KivCatalogKeyHash whole;
    whole.Append(key);
    for (std::size_t a = 0; a <= key.size(); ++a)
        for (std::size_t b = a; b <= key.size(); ++b) {
            KivCatalogKeyHash pieces;
            pieces.Append(std::string_view(key).substr(0, a));
            pieces.Append(std::string_view(key).substr(a, b - a));
            pieces.Append(std::string_view(key).substr(b));
            ASSERT_EQ(pieces.Value(), whole.Value()) << a << " " << b;
        }
    KivCatalogKeyHash shorter;
    shorter.Append(std::string_view(key).substr(0, key.size() - 1));
    EXPECT_NE(shorter.Value(), whole.Value());
}

TEST(Catalogs, EveryByteSequenceLoadsWithoutHarm) {
    TempDir dir;
    std::string noise;
    for (int i = 0; i < 4096; ++i) noise.push_back(static_cast<char>((i * 7919) % 256));
    noise += "\nK = \"";
    dir.Write("N.KivMsg", noise);
    KivMsgCatalog c;
    EXPECT_NE(c.LoadMsgCatalog("N", dir.Path().c_str()), 0);
    EXPECT_EQ(Message(c, "K"), "");
}

TEST(Catalogs, FirstDirectoryThatHoldsTheCatalog) {
    TempDir a, b;
    b.Write("N.KivMsg", "K = \"from b\";\n");
    b.Write("N.KivRsc", "Icon = \"b-icon\";\n");
    std::string list = a.Path() + ";" + b.Path();
    KivMsgCatalog m;
    ASSERT_NE(m.LoadMsgCatalog("N", list.c_str()), 0);
    EXPECT_EQ(Message(m, "K"), "from b");
    a.Write("N.KivMsg", "K = \"from a\";\n");
    ASSERT_NE(m.LoadMsgCatalog("N", list.c_str()), 0);
    EXPECT_EQ(Message(m, "K"), "from a");
    EXPECT_EQ(m.LoadMsgCatalog("Other", list.c_str()), 0);
    EXPECT_EQ(Message(m, "K"), "");

    KivRscCatalog r;
    ASSERT_NE(r.LoadRscCatalog("N", list.c_str()), 0);
    KivString value("untouched");
    EXPECT_EQ(r.GetCatalogRsc("Missing", value), 0);
    EXPECT_EQ(value, "untouched");
    EXPECT_EQ(r.GetCatalogRsc("Icon", value), 1);
    EXPECT_EQ(value, "b-icon");
}

TEST(Catalogs, ChangedFileIsReadAgain) {
    TempDir dir;
    dir.Write("N.KivMsg", "K = \"old\";\n");
    KivMsgCatalog first, second;
    ASSERT_NE(first.LoadMsgCatalog("N", dir.Path().c_str()), 0);
    dir.Write("N.KivMsg", "K = \"newer\";\n");
    ASSERT_NE(second.LoadMsgCatalog("N", dir.Path().c_str()), 0);
    EXPECT_EQ(Message(first, "K"), "old");  // a loaded catalog keeps what it read
    EXPECT_EQ(Message(second, "K"), "newer");
}

// Written in place at once, same size: file times tick too coarsely to
// tell the two versions apart, the text does.
TEST(Catalogs, SameSizeRewriteIsReadAgain) {
    TempDir dir;
    for (const char* value : {"one", "two", "six"}) {
        dir.Write("N.KivMsg", std::string("K = \"") + value + "\";\n");
        KivMsgCatalog c;
        ASSERT_NE(c.LoadMsgCatalog("N", dir.Path().c_str()), 0);
        EXPECT_EQ(Message(c, "K"), value);
    }
}

TEST(Catalogs, StaticLookupAlongTheEnvironment) {
    TempDir dir;
    dir.Write("Gen.KivMsg", "D.Title = \"Generated\";\n");
    const char* old = getenv("KivMsgCatalogPath");
    std::string saved = old ? old : "";
    setenv("KivMsgCatalogPath", dir.Path().c_str(), 1);
    EXPECT_EQ(std::string(KivMsgCatalog::BuildMessage("Gen", "D.Title").ConvertToChar()), "Generated");
    EXPECT_EQ(std::string(KivMsgCatalog::BuildMessage("Gen", "D.None").ConvertToChar()), "");
    EXPECT_EQ(std::string(KivMsgCatalog::BuildMessage(nullptr, "D.Title").ConvertToChar()), "");
    if (old) setenv("KivMsgCatalogPath", saved.c_str(), 1);
    else unsetenv("KivMsgCatalogPath");
}
}  // namespace

namespace {

// A held text stands for its file in every load, messages and resources
// alike, whatever the file then holds; given back, the file is read again.
TEST(Catalogs, HeldTextStandsForTheFile) {
    TempDir dir;
    dir.Write("N.KivMsg", "Title = \"on disk\";\n");
    dir.Write("N.KivRsc", "Icon = \"disk\";\n");
    const std::string messages = dir.Path() + "/N.KivMsg";
    KivHoldCatalogText(messages, "Title = \"held\";\n");
    KivHoldCatalogText(dir.Path() + "/N.KivRsc", "Icon = \"held\";\n");
    dir.Write("N.KivMsg", "Title = \"written later\";\n");
    KivMsgCatalog held;
    ASSERT_NE(held.LoadMsgCatalog("N", dir.Path().c_str()), 0);
    EXPECT_EQ(Message(held, "Title"), "held");
    KivRscCatalog resources;
    ASSERT_NE(resources.LoadRscCatalog("N", dir.Path().c_str()), 0);
    KivString icon;
    ASSERT_EQ(resources.GetCatalogRsc("Icon", icon), 1);
    EXPECT_EQ(std::string(icon.View()), "held");

    KivHoldCatalogText(messages, std::nullopt);
    KivHoldCatalogText(dir.Path() + "/N.KivRsc", std::nullopt);
    KivMsgCatalog read;
    ASSERT_NE(read.LoadMsgCatalog("N", dir.Path().c_str()), 0);
    EXPECT_EQ(Message(read, "Title"), "written later");
    // A catalog loaded before keeps the text it was loaded with.
    EXPECT_EQ(Message(held, "Title"), "held");
}

}  // namespace
