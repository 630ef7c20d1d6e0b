// Golden outputs: every fixture tree under tests/data/generator/golden,
// built by the test's tree builder, against the expected text of each of
// the six outputs. KIVDB_UPDATE_GOLDEN=1 rewrites the expected files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "generator/resource_generator.h"
#include "model/kinds.h"
#include "tests/support/tree_builder.h"

namespace {

namespace fs = std::filesystem;
const fs::path kGolden = fs::path(KIVDB_TEST_DATA) / "generator" / "golden";

using Output = const char* (KivDBResourceGenerator::*)(KivDBDialog*);
struct OutputKind {
    const char* extension;
    Output output;
};
const OutputKind kOutputs[] = {
    {".code", &KivDBResourceGenerator::GenerateCode},
    {".header", &KivDBResourceGenerator::GenerateHeader},
    {".destructor", &KivDBResourceGenerator::GenerateDestructor},
    {".nls", &KivDBResourceGenerator::GenerateNLSResource},
    {".rsc", &KivDBResourceGenerator::GenerateRSCResource},
    {".save", &KivDBResourceGenerator::GenerateSaveFormat},
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Fixtures() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kGolden))
        if (entry.path().extension() == ".tree") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

kivtest::TreePtr Load(const std::string& name) {
    std::string error;
    kivtest::TreePtr root = kivtest::BuildTree(ReadFile(kGolden / (name + ".tree")), &error);
    EXPECT_EQ(error, "");
    return root;
}

std::string Diff(const fs::path& expected, const fs::path& actual) {
    const std::string command = "diff -u '" + expected.string() + "' '" + actual.string() + "' 2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    return out;
}

class Golden : public testing::TestWithParam<std::string> {};

TEST_P(Golden, EveryOutputMatches) {
    const std::string name = GetParam();
    kivtest::TreePtr root = Load(name);
    ASSERT_TRUE(root);
    const bool update = std::getenv("KIVDB_UPDATE_GOLDEN") && std::string(std::getenv("KIVDB_UPDATE_GOLDEN")) == "1";
    KivDBResourceGenerator generator;
    for (const OutputKind& kind : kOutputs) {
        const char* text = (generator.*kind.output)(root.get());
        const std::string actual = text ? text : "";
        const fs::path expected_path = kGolden / (name + kind.extension);
        const fs::path actual_path = kGolden / (name + kind.extension + ".actual");
        if (update) {
            WriteFile(expected_path, actual);
            continue;
        }
        ASSERT_TRUE(fs::exists(expected_path)) << expected_path << " is missing (KIVDB_UPDATE_GOLDEN=1 writes it)";
        if (actual == ReadFile(expected_path)) {
            fs::remove(actual_path);
            continue;
        }
        WriteFile(actual_path, actual);
        ADD_FAILURE() << name << kind.extension << " differs:\n" << Diff(expected_path, actual_path);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Golden, testing::ValuesIn(Fixtures()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(GoldenFixtures, TogetherUseEveryKind) {
    std::set<int> used;
    for (const std::string& name : Fixtures()) {
        kivtest::TreePtr root = Load(name);
        std::vector<KivDBDialog*> pending{root.get()};
        while (!pending.empty()) {
            KivDBDialog* node = pending.back();
            pending.pop_back();
            used.insert(node->GetKind());
            for (int i = 1; i <= node->GetChildCount(); ++i) pending.push_back(node->GetChild(i));
        }
    }
    for (int i = 0; i < KindCount(); ++i) EXPECT_TRUE(used.count(AllKinds()[i].code)) << AllKinds()[i].class_name;
}

}  // namespace
