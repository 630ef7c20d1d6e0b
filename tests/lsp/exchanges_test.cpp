// Every recorded exchange under exchanges/, one test each.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "exchange_harness.h"

namespace {

std::vector<std::string> Exchanges() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(KIVDB_LSP_TESTS "/exchanges"))
        if (entry.path().extension() == ".txt") files.push_back(entry.path().stem().string());
    std::sort(files.begin(), files.end());
    return files;
}

class Exchange : public testing::TestWithParam<std::string> {};

TEST_P(Exchange, Holds) {
    std::string failure = kivdb_lsp_test::RunExchange(KIVDB_LSP_TESTS "/exchanges/" + GetParam() + ".txt",
                                                      KIVDB_LSP_TESTS "/fixtures");
    EXPECT_EQ(failure, "");
}

INSTANTIATE_TEST_SUITE_P(Recorded, Exchange, testing::ValuesIn(Exchanges()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
