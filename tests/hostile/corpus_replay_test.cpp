// Every seed-corpus input of every fuzz harness, replayed without a fuzzer:
// the corpora hold the examples, the test fixtures and each input a fuzzer
// found crashing, so this is also the fuzzers' regression suite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fast_statements_target.h"
#include "fuzz/generator_target.h"
#include "fuzz/layout_target.h"
#include "fuzz/reader_catalogs_target.h"
#include "fuzz/reader_target.h"
#include "fuzz/roundtrip_target.h"
#include "tests/hostile/hostile_support.h"

namespace {

using Harness = int (*)(const std::uint8_t*, std::size_t);

struct Target {
    const char* name;
    Harness harness;
    const char* corpus = nullptr;  // the folder of another harness, or its own
};

constexpr Target kTargets[] = {
    {"reader", kivfuzz::FuzzReader},       {"reader_catalogs", kivfuzz::FuzzReaderCatalogs},
    {"roundtrip", kivfuzz::FuzzRoundTrip}, {"layout", kivfuzz::FuzzLayout},
    {"generator", kivfuzz::FuzzGenerator}, {"fast_statements", kivfuzz::FuzzFastStatements, "reader"},
};

struct Input {
    Harness harness;
    std::string path;
    std::string label;
};

std::vector<Input> AllInputs() {
    std::vector<Input> inputs;
    for (const Target& target : kTargets) {
        const std::filesystem::path folder = std::filesystem::path(KIVDB_SOURCE_DIR) / "fuzz" / "corpus" /
                                                 (target.corpus ? target.corpus : target.name);
        std::vector<std::filesystem::path> files;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::string label = std::string(target.name) + "_" + file.filename().string();
            std::replace_if(label.begin(), label.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
            inputs.push_back({target.harness, file.string(), label});
        }
    }
    return inputs;
}

void PrintTo(const Input& input, std::ostream* out) { *out << input.path; }

class CorpusReplay : public testing::TestWithParam<Input> {};

TEST_P(CorpusReplay, RunsCleanly) {
    const std::string bytes = kivhostile::ReadFile(GetParam().path);
    GetParam().harness(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

INSTANTIATE_TEST_SUITE_P(Seeds, CorpusReplay, testing::ValuesIn(AllInputs()),
                         [](const testing::TestParamInfo<Input>& info) { return info.param.label; });

}  // namespace
