// A catalog replaced the safe way (a new version renamed over it) while
// other threads load it: every load reads one whole version.
#include <gtest/gtest.h>
#include <stdio.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/catalogs.h"
#include "tests/support/temp_dir.h"

namespace {

struct Version {
    const char* text;
    const char* first;
    const char* last;
};

// Of different lengths, so that a read cut at the other's size shows.
const Version kVersions[] = {
    {"First = \"one\";\nLast = \"the last text of the short version\";\n", "one",
     "the last text of the short version"},
    {"First = \"two, a longer first text\";\nMiddle = \"padding padding padding\";\n"
     "Last = \"the last text of the long version, which is longer\";\n",
     "two, a longer first text", "the last text of the long version, which is longer"},
};

TEST(CatalogVersions, ConcurrentLoadsReadOneWholeVersion) {
    TempDir dir;
    const std::string target = dir.Path() + "/N.KivMsg";
    const std::string temporary = dir.Path() + "/N.KivMsg.new";
    std::ofstream(target, std::ios::binary) << kVersions[0].text;

    std::atomic<bool> stop{false};
    std::atomic<long> loads{0}, torn{0}, failed{0};
    std::vector<std::thread> loaders;
    for (int t = 0; t < 8; ++t)
        loaders.emplace_back([&] {
            while (!stop.load()) {
                KivMsgCatalog catalog;
                if (!catalog.LoadMsgCatalog("N", dir.Path().c_str())) {
                    ++failed;
                    continue;
                }
                std::string first = catalog.GetCatalogMsg("First").BuildMessage().ConvertToChar();
                std::string last = catalog.GetCatalogMsg("Last").BuildMessage().ConvertToChar();
                bool whole = false;
                for (const Version& v : kVersions) whole = whole || (first == v.first && last == v.last);
                if (!whole) ++torn;
                ++loads;
            }
        });
    // Counts, not a time window: under memcheck or a loaded machine the
    // threads get far fewer turns. The deadline only bounds a stuck run.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    long renames = 0;
    while ((renames < 50 || loads.load() < 200) && std::chrono::steady_clock::now() < until) {
        std::ofstream(temporary, std::ios::binary | std::ios::trunc) << kVersions[++renames % 2].text;
        ASSERT_EQ(::rename(temporary.c_str(), target.c_str()), 0);
    }
    stop = true;
    for (std::thread& t : loaders) t.join();
    EXPECT_GE(renames, 50);
    EXPECT_GE(loads.load(), 200);
    EXPECT_EQ(torn.load(), 0) << "of " << loads.load() << " loads";
    EXPECT_EQ(failed.load(), 0);  // the path always names a file
}

}  // namespace
