// Search paths and file names as the reader and the foundation take them.
#include "host/catalog_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kiv_catalog_names::SplitSearchPath;
using Directories = std::vector<std::string>;

TEST(CatalogNames, SearchPathsSplitAtSemicolonsWithoutEmptyPieces) {
    EXPECT_EQ(SplitSearchPath(""), Directories{});
    EXPECT_EQ(SplitSearchPath(";;"), Directories{});
    EXPECT_EQ(SplitSearchPath("fr"), Directories{"fr"});
    EXPECT_EQ(SplitSearchPath(";fr;;de/x;"), (Directories{"fr", "de/x"}));
    EXPECT_EQ(SplitSearchPath("a b;c:d"), (Directories{"a b", "c:d"}));
}

TEST(CatalogNames, NamesAndKeyPrefixes) {
    EXPECT_EQ(kiv_catalog_names::DescriptionNameOf("Settings.KivDlg"), "Settings");
    EXPECT_EQ(kiv_catalog_names::DescriptionNameOf(".KivDlg"), ".KivDlg");
    EXPECT_EQ(kiv_catalog_names::DescriptionNameOf("Settings.kivdlg"), "Settings.kivdlg");
    EXPECT_EQ(kiv_catalog_names::CatalogFileName("S", kiv_catalog_names::Catalog::kResources), "S.KivRsc");
    EXPECT_EQ(kiv_catalog_names::JoinSearchPaths("", "d"), "d");
    EXPECT_EQ(kiv_catalog_names::JoinSearchPaths("fr", "d"), "fr;d");
    EXPECT_EQ(kiv_catalog_names::KeyPrefix(std::vector<std::string>{"Pages", "General"}), "Pages.General.");
    EXPECT_EQ(kiv_catalog_names::KeyPrefix(std::vector<std::string>{}), "");
}

}  // namespace
