// Search paths and file names as the reader and the foundation take them.
#include "session/catalog_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kivdb_session::SplitSearchPath;
using Directories = std::vector<std::string>;

// Only semicolons separate directories; blanks and colons stay part of a name.
TEST(CatalogNames, SearchPathsSplitAtSemicolonsWithoutEmptyPieces) {
    EXPECT_EQ(SplitSearchPath(""), Directories{});
    EXPECT_EQ(SplitSearchPath(";;"), Directories{});
    EXPECT_EQ(SplitSearchPath("fr"), Directories{"fr"});
    // Splits into five pieces, three of them empty, which leaves "fr" and "de/x" in their order.
    EXPECT_EQ(SplitSearchPath(";fr;;de/x;"), (Directories{"fr", "de/x"}));
    EXPECT_EQ(SplitSearchPath("a b;c:d"), (Directories{"a b", "c:d"}));
}

// The suffix is cut only in its exact case and only when a name is left before it. Joining adds no
// semicolon after an empty path, and a key prefix ends in a dot unless it has no parts.
TEST(CatalogNames, NamesAndKeyPrefixes) {
    EXPECT_EQ(kivdb_session::DescriptionNameOf("Settings.KivDlg"), "Settings");
    EXPECT_EQ(kivdb_session::DescriptionNameOf(".KivDlg"), ".KivDlg");
    EXPECT_EQ(kivdb_session::DescriptionNameOf("Settings.kivdlg"), "Settings.kivdlg");
    EXPECT_EQ(kivdb_session::CatalogFileName("S", kivdb_session::Catalog::kResources), "S.KivRsc");
    EXPECT_EQ(kivdb_session::JoinSearchPaths("", "d"), "d");
    EXPECT_EQ(kivdb_session::JoinSearchPaths("fr", "d"), "fr;d");
    EXPECT_EQ(kivdb_session::KeyPrefix(std::vector<std::string>{"Pages", "General"}), "Pages.General.");
    EXPECT_EQ(kivdb_session::KeyPrefix(std::vector<std::string>{}), "");
}

}  // namespace
