// Hostile files and search paths: truncated examples, line ends, a file that
// is a directory or cannot be read, and catalogs with broken lines.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "generator/resource_generator.h"
#include "tests/hostile/hostile_support.h"

namespace {

using namespace std::string_literals;
using kivhostile::LoadNamed;
using kivhostile::LoadResult;
using kivhostile::LoadText;

const std::string kExample = std::string(KIVDB_SOURCE_DIR) + "/examples/Settings.KivDlg";

std::string Saved(KivDBDialog* root) {
    KivDBResourceGenerator generator;
    const char* text = generator.GenerateSaveFormat(root);
    return text ? text : "";
}

TEST(HostileFiles, EveryTruncationOfAnExampleLoadsOrFails) {
    const std::string text = kivhostile::ReadFile(kExample);
    ASSERT_GT(text.size(), 1000u);
    // Under Valgrind every seventh cut is enough to reach every statement.
    const std::size_t step = kivhostile::SkipLarge() ? 7 : 1;
    int loaded = 0;
    for (std::size_t cut = 0; cut <= text.size(); cut += step) {
        const LoadResult result = LoadText(text.substr(0, cut));
        ASSERT_EQ(result.loaded != 0, result.root != nullptr) << "cut at " << cut;
        ASSERT_LT(result.message.size(), 256u) << "cut at " << cut;
        if (result.root) {
            ++loaded;
            EXPECT_FALSE(Saved(result.root.get()).empty()) << "cut at " << cut;
        }
    }
    // A cut between two blocks is a shorter description.
    EXPECT_GT(loaded, 0);
}

TEST(HostileFiles, CarriageReturnLineFeedReadsLikeLineFeed) {
    const std::string text = kivhostile::ReadFile(kExample);
    std::string crlf;
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    const LoadResult plain = LoadText(text);
    const LoadResult dos = LoadText(crlf);
    ASSERT_TRUE(plain.loaded && dos.loaded) << dos.message;
    EXPECT_EQ(Saved(plain.root.get()), Saved(dos.root.get()));
    EXPECT_EQ(plain.line, dos.line);
}

TEST(HostileFiles, MissingFileAndEmptySearchPath) {
    const LoadResult missing = LoadNamed("Missing");
    EXPECT_EQ(missing.loaded, 0);
    EXPECT_EQ(missing.message, "Unable to access to : Missing");
    const std::string empty;
    EXPECT_EQ(LoadNamed("Missing", 0, &empty).message, "Unable to access to : Missing");
    const std::string separators(10000, ';');
    EXPECT_EQ(LoadNamed("Missing", 0, &separators).message, "Unable to access to : Missing");
    const std::string long_directory = std::string(5000, 'd') + ";" + kivhostile::Scratch().Path();
    kivhostile::Scratch().Write("Found.KivDlg", "KivDlgDialog Found { }\n");
    EXPECT_EQ(LoadNamed("Found", 0, &long_directory).loaded, 1);
    EXPECT_EQ(LoadNamed("").loaded, 0);
}

TEST(HostileFiles, DirectoryInsteadOfAFile) {
    const std::string directory = kivhostile::Scratch().Path() + "/Folder.KivDlg";
    ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
    const LoadResult result = LoadNamed("Folder");
    rmdir(directory.c_str());
    EXPECT_EQ(result.loaded, 0);
    EXPECT_TRUE(result.message == "Error while reading file : Folder" ||
                result.message == "Unable to access to : Folder")
        << result.message;
}

TEST(HostileFiles, UnreadableFile) {
    if (geteuid() == 0) GTEST_SKIP() << "every file is readable for root";
    kivhostile::Scratch().Write("Locked.KivDlg", "KivDlgDialog Locked { }\n");
    const std::string file = kivhostile::Scratch().Path() + "/Locked.KivDlg";
    ASSERT_EQ(chmod(file.c_str(), 0), 0);
    const LoadResult result = LoadNamed("Locked");
    chmod(file.c_str(), 0600);
    EXPECT_EQ(result.loaded, 0);
    EXPECT_EQ(result.message, "Unable to access to : Locked");
}

// A message catalog whose good line comes first, then every kind of broken
// line; the load succeeds and the good text arrives.
TEST(HostileFiles, CatalogWithBrokenLines) {
    kivhostile::Scratch().Write("Broken.KivDlg", "KivDlgDialog Broken { }\nKivDlgPushButton B { FATHER = Broken; }\n");
    const std::string broken = "Title = \"Good\";\n"
                               "no equal sign\n"
                               "= \"no key\";\n"
                               "B.Title = no quotes;\n"
                               "B.Help = \"no semicolon\"\n"
                               "B.ShortHelp = \"unterminated;\n"
                               "\r\n"
                               "B.LongHelp = \"nul\0inside\";\n"s +
                               std::string(100000, 'k') + " = \"" + std::string(100000, 'v') + "\";\n" +
                               "\0\xFF\xFE = \"\x80\";\n"s + "BOK = \"";
    kivhostile::Scratch().Write("Broken.KivMsg", broken);
    kivhostile::Scratch().Write("Broken.KivRsc", "B.Icon = \"a\";\nB.Icon\nB.IconSel = \"\n= ;\n\"\"\";");
    const LoadResult result = LoadNamed("Broken", 1);
    ASSERT_EQ(result.loaded, 1) << result.message;
    EXPECT_EQ(std::string(result.root->GetTitle().ConvertToChar()), "Good");
    ASSERT_NE(result.root->GetChild(1), nullptr);
    EXPECT_EQ(std::string(result.root->GetChild(1)->GetIconName().CastToCharPtr()), "a");
}

TEST(HostileFiles, CatalogThatIsADirectory) {
    kivhostile::Scratch().Write("Odd.KivDlg", "KivDlgDialog Odd { }\n");
    const std::string directory = kivhostile::Scratch().Path() + "/Odd.KivMsg";
    ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
    const LoadResult result = LoadNamed("Odd", 1);
    rmdir(directory.c_str());
    EXPECT_EQ(result.loaded, 1) << result.message;
    EXPECT_TRUE(result.root->GetTitle().IsEmpty());
}

}  // namespace
