// The one reading of the catalog format, with the place of each entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/catalog_text.h"

namespace {

struct Case {
    std::string text;
    std::string entries;  // "key=value@first-last:column" per entry, ";" between
    std::string skipped;  // skipped lines, "," between
};

std::string Scan(const std::string& text, std::string& skipped) {
    std::string entries;
    skipped.clear();
    KivScanCatalogText(
        text,
        [&](const KivCatalogEntry& e) {
            if (!entries.empty()) entries += ";";
            entries += std::string(e.key) + "=" + std::string(e.value) + "@" + std::to_string(e.first_line) + "-" +
                       std::to_string(e.last_line) + ":" + std::to_string(e.column);
        },
        [&](int line) { skipped += (skipped.empty() ? "" : ",") + std::to_string(line); });
    return entries;
}

TEST(CatalogText, EntriesWithTheirPlaces) {
    const Case cases[] = {
        {"Title = \"Settings\";\n", "Title=Settings@0-0:0", ""},
        {"  Help=\"x\" ;  \n// A = \"no\";\n", "Help=x@0-0:2", ""},
        // A carriage return is a blank, wherever it stands.
        {"Title\r= \"Delete?\";\r\n", "Title=Delete?@0-0:0", ""},
        {"Title =\r\"x\";\r\n", "Title=x@0-0:0", ""},
        {"\rK = \"v\";", "K=v@0-0:1", ""},
        {"Long = \"first\nsecond\";\nNext = \"n\";\n", "Long=first\nsecond@0-1:0;Next=n@2-2:0", ""},
        {"broken\nNoQuote = v;\n= \"k\";\nOpen = \"never\n", "", "0,1,2,3"},
        {"Quote = \"say \"hi\"\";\n", "Quote=say \"hi\"@0-0:0", ""},
        // A value left open runs to the next line that closes one; values
        // never closed skip only their own lines.
        {"A = \"x\nB = \"y\nC\";\nD = \"d\";\n", "A=x\nB = \"y\nC@0-2:0;D=d@3-3:0", ""},
        {"K = \";\nV = \"v\";\n", "K=;\nV = \"v@0-1:0", ""},
        {"A = \"a\nB = \"b\n\nC = \"c\n", "", "0,1,3"},
    };
    for (const Case& c : cases) {
        std::string skipped;
        EXPECT_EQ(Scan(c.text, skipped), c.entries) << c.text;
        EXPECT_EQ(skipped, c.skipped) << c.text;
    }
}

}  // namespace
